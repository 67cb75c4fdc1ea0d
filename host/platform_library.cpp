/*
 * Loads a library at run time and finds its symbols by name, through the Windows loader or through
 * dlopen, chosen when the host is built. The handle that openLibrary returns goes to
 * findLibrarySymbol and finally to closeLibrary; pointers found through it must not be used after
 * that. A failed load gives null and a reason in *error, which a successful one leaves untouched.
 * The program's own folder comes from the system, not from the current folder.
 */
#include "platform_library.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#include <unistd.h>
#endif

namespace {

// A path without a folder would make the system search its library path.
std::string explicitPath(const std::string &path) {
#ifdef _WIN32
    // A colon counts as a folder too, so C:tool.p stays as it is, while tool.p becomes .\tool.p.
    if (path.find_first_of("/\\:") == std::string::npos) return ".\\" + path;
#else
    if (path.find('/') == std::string::npos) return "./" + path;
#endif
    return path;
}

std::string folderOf(const std::string &path) {
    std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

}  // namespace

#ifdef _WIN32

void *openLibrary(const std::string &path, std::string *error) {
    // No dialog box when the file is not a library.
    UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE library = LoadLibraryA(explicitPath(path).c_str());
    // Taken before the error mode is restored, which could change it; it has a meaning only when
    // the load failed.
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

std::string programFolder() {
    char path[MAX_PATH] = "";
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    // An unknown or cut-off path gives the current folder.
    return length == 0 || length == sizeof path ? "." : folderOf(std::string(path, length));
}

#else

void *openLibrary(const std::string &path, std::string *error) {
    // RTLD_NOW resolves every function at load time, so a missing one is reported here and not in
    // the middle of a run. RTLD_LOCAL keeps the library's symbols from satisfying those of
    // libraries loaded later.
    void *library = dlopen(explicitPath(path).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        // dlerror clears the message as it returns it, so it is called once and kept.
        const char *reason = dlerror();
        *error = reason ? reason : "unknown reason";
    }
    return library;
}

void *findLibrarySymbol(void *library, const char *name) { return dlsym(library, name); }

void closeLibrary(void *library) { dlclose(library); }

const char *moduleFileExtension() { return ".so"; }

std::string programFolder() {
    char path[4096];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    return length <= 0 || length == static_cast<ssize_t>(sizeof path) ? "." : folderOf(std::string(path, length));
}

#endif
