// Part of the stand-in host's module/: loading the plug-in's module file and calling into it.
// The one platform-specific part of the stand-in: opening a library file,
// finding a symbol in it and closing it, and where the program lives.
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

// The folder of the running program's file; "." when the system cannot say.
std::string programFolder();
// The running program's file name ("standin" or "standin.exe"), for messages.
std::string programFileName();

// What a path names, found without opening it for reading: opening a fifo
// would wait for a writer, and a device never ends.
enum class FileKind { Missing, Regular, Folder, Special };
FileKind fileKind(const std::string &path);

// From now on a crash (the module's, most likely) ends the program at once
// with a line on the error stream and exit code 3: on Windows no dialog and
// no debugger, whatever the system's settings. Elsewhere the system's own
// report (or the sanitizer's) already does that.
void reportCrashes();

#endif
