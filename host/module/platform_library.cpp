// Part of the stand-in host's module/: loading the plug-in's module file and calling into it.
#include "module/platform_library.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// A path without a folder would make the system search its library path.
std::string explicitPath(const std::string &path) {
#ifdef _WIN32
    // A colon counts as well, so "C:mod.p" is left alone, while plain "mod.p" becomes ".\mod.p".
    if (path.find_first_of("/\\:") == std::string::npos) return ".\\" + path;
#else
    if (path.find('/') == std::string::npos) return "./" + path;
#endif
    return path;
}

// The running program's path; empty when the system cannot say.
std::string programPath();

}  // namespace

std::string programFolder() {
    std::string path = programPath();
    std::size_t slash = path.find_last_of("/\\");
    // An unknown program path is empty and has no slash, so it ends up as "." too.
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::string programFileName() {
    std::string path = programPath();
    std::size_t slash = path.find_last_of("/\\");
    return path.empty() ? "standin" : path.substr(slash == std::string::npos ? 0 : slash + 1);
}

#ifdef _WIN32

void *openLibrary(const std::string &path, std::string *error) {
    // No dialog box when the file is not a library.
    UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE library = LoadLibraryA(explicitPath(path).c_str());
    // Read before SetErrorMode is called again, since a later system call may replace the load's
    // error code.
    DWORD code = GetLastError();
    SetErrorMode(oldMode);
    if (!library) {
        char text[512] = "";
        // The flag keeps placeholders such as %1 in the message as they are, for there are no
        // arguments to fill them. If no message is found, text stays empty and the reason is just
        // the number, as in "error 126".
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

bool loadedImageRange(const void *address, uintptr_t *begin, uintptr_t *end) {
    HMODULE module = nullptr;
    // The first flag makes the call take the pointer as an address inside a module instead of a
    // name. The second leaves the reference count alone, so no FreeLibrary is owed for this
    // handle.
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<const char *>(address), &module)) {
        return false;
    }
    // The image's size stands in its own PE header.
    const unsigned char *base = reinterpret_cast<const unsigned char *>(module);
    // A module handle is the address the image was loaded at, and e_lfanew is the offset from
    // there to the NT headers.
    const IMAGE_DOS_HEADER *dos = reinterpret_cast<const IMAGE_DOS_HEADER *>(base);
    const IMAGE_NT_HEADERS *nt = reinterpret_cast<const IMAGE_NT_HEADERS *>(base + dos->e_lfanew);
    *begin = reinterpret_cast<uintptr_t>(base);
    *end = *begin + nt->OptionalHeader.SizeOfImage;
    return true;
}

const char *moduleFileExtension() { return ".p"; }

namespace {

LONG WINAPI endOnCrash(EXCEPTION_POINTERS *crash) {
    std::fprintf(stderr, "standin: crashed with exception 0x%08lx\n",
                 static_cast<unsigned long>(crash->ExceptionRecord->ExceptionCode));
    // TerminateProcess does not flush the C streams, so the line has to be pushed out first.
    std::fflush(stderr);
    // Ends the process without running destructors or exit handlers, which could fail again in a
    // crashed program.
    TerminateProcess(GetCurrentProcess(), 3);
    return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

void reportCrashes() {
    // openLibrary changes this mode for the length of a load and then puts it back.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    SetUnhandledExceptionFilter(endOnCrash);
}

FileKind fileKind(const std::string &path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    // Folders are settled first, because CreateFileA without backup semantics cannot open one and
    // the failure would pass for Special.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return FileKind::Folder;
    // Opened without access, only to ask for its type: this never waits,
    // not even on a pipe or a device.
    HANDLE file = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        DWORD code = GetLastError();
        // Other errors, such as denied access, do not show that the path is missing, so they count
        // as Special.
        return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ? FileKind::Missing : FileKind::Special;
    }
    DWORD type = GetFileType(file);
    CloseHandle(file);
    return type == FILE_TYPE_DISK ? FileKind::Regular : FileKind::Special;
}

namespace {

std::string programPath() {
    char path[MAX_PATH] = "";
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    // A result as long as the buffer means the path was cut, and a cut path is treated as unknown.
    return length == 0 || length == sizeof path ? "" : std::string(path, length);
}

}  // namespace

#else

void *openLibrary(const std::string &path, std::string *error) {
    // RTLD_NOW resolves the functions the module needs at once, so a missing one fails here with a
    // reason and not at its first call. RTLD_LOCAL keeps the module's symbols from serving
    // libraries loaded later.
    void *library = dlopen(explicitPath(path).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        // dlerror clears the error as it returns it, so it is called once and the result kept.
        const char *reason = dlerror();
        *error = reason ? reason : "unknown reason";
    }
    return library;
}

void *findLibrarySymbol(void *library, const char *name) { return dlsym(library, name); }

void closeLibrary(void *library) { dlclose(library); }

namespace {

// Carries the question to findImage and its answer back, through the one data pointer that
// dl_iterate_phdr passes on.
struct ImageSearch {
    uintptr_t address;
    uintptr_t begin;
    uintptr_t end;
    bool found;
};

// Called once for each loaded object until it returns nonzero. The range runs from the lowest
// loaded segment to the end of the highest, gaps included: with a base of 0x10000 and segments at
// 0 (size 0x800) and 0x2000 (size 0x500) it is 0x10000 to 0x12500.
int findImage(struct dl_phdr_info *info, size_t, void *data) {
    ImageSearch *search = static_cast<ImageSearch *>(data);
    // With these start values an object without a loadable segment has an empty range, which holds
    // no address.
    uintptr_t low = UINTPTR_MAX, high = 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr) &segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD) continue;
        uintptr_t start = info->dlpi_addr + segment.p_vaddr;
        low = std::min(low, start);
        // The size in memory is used, not the size in the file, so zero-filled data at a segment's
        // end counts as inside.
        high = std::max(high, static_cast<uintptr_t>(start + segment.p_memsz));
    }
    if (search->address < low || search->address >= high) return 0;
    search->begin = low;
    search->end = high;
    search->found = true;
    return 1;
}

}  // namespace

bool loadedImageRange(const void *address, uintptr_t *begin, uintptr_t *end) {
    ImageSearch search = {reinterpret_cast<uintptr_t>(address), 0, 0, false};
    dl_iterate_phdr(findImage, &search);
    *begin = search.begin;
    *end = search.end;
    return search.found;
}

const char *moduleFileExtension() { return ".so"; }

void reportCrashes() {}

FileKind fileKind(const std::string &path) {
    struct stat status;
    // ENOTDIR means that a folder in the path is really a file, so the named file cannot exist.
    // Other failures, such as denied access, count as Special.
    if (stat(path.c_str(), &status) != 0) return errno == ENOENT || errno == ENOTDIR ? FileKind::Missing : FileKind::Special;
    if (S_ISDIR(status.st_mode)) return FileKind::Folder;
    return S_ISREG(status.st_mode) ? FileKind::Regular : FileKind::Special;
}

namespace {

std::string programPath() {
    char path[4096];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    // readlink adds no terminating zero, so the string is built from the length. A full buffer may
    // hold a cut path and is treated as unknown.
    return length <= 0 || length == static_cast<ssize_t>(sizeof path) ? "" : std::string(path, length);
}

}  // namespace

#endif
