// Part of the stand-in host's platform/: every call to the operating system, one file a concern.
#include "platform/library.h"

#include <algorithm>

#include "platform/call_faults.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/system_reason.h"
#include "platform/windows_text.h"
#else
#include <dlfcn.h>
#include <link.h>

#include "platform/system_reason.h"
#endif

namespace {

// A path without a folder would make the system search its library path.
std::string explicitPath(const std::string &path) {
#ifdef _WIN32
    // A drive prefix counts as a folder too: "a.p" becomes ".\a.p", while "C:a.p" stays as it is.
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
    HMODULE library = callFails(SystemCall::OpenLibrary) ? nullptr : LoadLibraryW(widePath(explicitPath(path)).c_str());
    DWORD code = GetLastError();
    SetErrorMode(oldMode);
    if (!library) {
        std::string reason = systemMessage(code);
        *error = "error " + std::to_string(code) + (reason.empty() ? "" : ": " + reason);
    }
    return reinterpret_cast<void *>(library);
}

void *findLibrarySymbol(void *library, const char *name) {
    return reinterpret_cast<void *>(GetProcAddress(static_cast<HMODULE>(library), name));
}

// Libraries are counted by reference: this gives back one successful open, and the image stays
// loaded while others remain.
void closeLibrary(void *library) { FreeLibrary(static_cast<HMODULE>(library)); }

bool loadedImageRange(const void *address, uintptr_t *begin, uintptr_t *end) {
    HMODULE module = nullptr;
    // The first flag makes the second argument an address inside the module instead of a name. The
    // second leaves the reference count alone, so no FreeLibrary is owed.
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<const char *>(address), &module)) {
        return false;
    }
    // The image's size stands in its own PE header.
    const unsigned char *base = reinterpret_cast<const unsigned char *>(module);
    // A module handle is the address where the image is mapped, so its headers can be read from
    // there; e_lfanew is the offset of the NT headers from that base.
    const IMAGE_DOS_HEADER *dos = reinterpret_cast<const IMAGE_DOS_HEADER *>(base);
    const IMAGE_NT_HEADERS *nt = reinterpret_cast<const IMAGE_NT_HEADERS *>(base + dos->e_lfanew);
    *begin = reinterpret_cast<uintptr_t>(base);
    *end = *begin + nt->OptionalHeader.SizeOfImage;
    return true;
}

const char *moduleFileExtension() { return ".p"; }

bool modulesAreWindowsFiles() { return true; }

#else

void *openLibrary(const std::string &path, std::string *error) {
    bool refused = callFails(SystemCall::OpenLibrary);
    void *library = refused ? nullptr : dlopen(explicitPath(path).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (refused) {
        failWithReason(error);
    } else if (!library) {
        const char *reason = dlerror();
        *error = reason ? reason : "unknown reason";
    }
    return library;
}

void *findLibrarySymbol(void *library, const char *name) { return dlsym(library, name); }

void closeLibrary(void *library) { dlclose(library); }

namespace {

struct ImageSearch {
    uintptr_t address;
    uintptr_t begin;
    uintptr_t end;
    bool found;
};

// Called by dl_iterate_phdr for one loaded image after another; 0 asks for the next and 1 ends the
// search. The range runs from the lowest to the highest loadable segment, gaps included: an image
// at 0x7000 with segments at 0 (size 0x800) and 0x1000 (size 0x500) covers 0x7000 up to, not
// including, 0x8500.
int findImage(struct dl_phdr_info *info, size_t, void *data) {
    ImageSearch *search = static_cast<ImageSearch *>(data);
    // Starting values for an empty range: an image without loadable segments matches no address.
    uintptr_t low = UINTPTR_MAX, high = 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr) &segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD) continue;
        uintptr_t start = info->dlpi_addr + segment.p_vaddr;
        low = std::min(low, start);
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
    // When no image matched, both ends have been set to 0.
    return search.found;
}

const char *moduleFileExtension() { return ".so"; }

bool modulesAreWindowsFiles() { return false; }

#endif
