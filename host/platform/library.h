// Part of the stand-in host's platform/: every call to the operating system, one file a concern.
//
// Libraries: opening a module file, finding a symbol in it and closing it,
// the loaded image an address lies in, and what modules are on this system.
#ifndef STANDIN_PLATFORM_LIBRARY_H
#define STANDIN_PLATFORM_LIBRARY_H

#include <cstdint>
#include <string>

// Opens the library at path; null on failure, with the system's reason in
// *error.
void *openLibrary(const std::string &path, std::string *error);
void *findLibrarySymbol(void *library, const char *name);
void closeLibrary(void *library);

// The address range [*begin, *end) of the loaded library or program that
// holds the address; false when none does.
bool loadedImageRange(const void *address, uintptr_t *begin, uintptr_t *end);

// The extension of a module file on this platform: ".so" or ".p".
const char *moduleFileExtension();

// Whether this platform's modules are Windows (PE) files; else ELF files.
bool modulesAreWindowsFiles();

#endif
