// Part of the stand-in host's module/: loading the plug-in's module file and calling into it.
#include "module/platform_library.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

// A path without a folder would make the system search its library path.
std::string explicitPath(const std::string &path) {
#ifdef _WIN32
    if (path.find_first_of("/\\:") == std::string::npos) return ".\\" + path;
#else
    if (path.find('/') == std::string::npos) return "./" + path;
#endif
    return path;
}

}  // namespace

#ifdef _WIN32

void *openLibrary(const std::string &path, std::string *error) {
    // No dialog box when the file is not a library.
    UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE library = LoadLibraryA(explicitPath(path).c_str());
    DWORD code = GetLastError();
    SetErrorMode(oldMode);
    if (!library) {
        char text[512] = "";
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                       text, sizeof text, nullptr);
        std::string reason = text;
        while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r')) reason.pop_back();
        *error = "error " + std::to_string(code) + (reason.empty() ? "" : ": " + reason);
    }
    return reinterpret_cast<void *>(library);
}

void *findLibrarySymbol(void *library, const char *name) {
    return reinterpret_cast<void *>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void closeLibrary(void *library) { FreeLibrary(static_cast<HMODULE>(library)); }

const char *moduleFileExtension() { return ".p"; }

#else

void *openLibrary(const std::string &path, std::string *error) {
    void *library = dlopen(explicitPath(path).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char *reason = dlerror();
        *error = reason ? reason : "unknown reason";
    }
    return library;
}

void *findLibrarySymbol(void *library, const char *name) { return dlsym(library, name); }

void closeLibrary(void *library) { dlclose(library); }

const char *moduleFileExtension() { return ".so"; }

#endif
