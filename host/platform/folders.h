// Part of the stand-in host's platform/: every call to the operating system, one file a concern.
//
// Folders made on the way to a path, and what the system makes of a path:
// its absolute form, and whether two paths name one file.
#ifndef STANDIN_PLATFORM_FOLDERS_H
#define STANDIN_PLATFORM_FOLDERS_H

#include <string>

// Makes the folder and those above it that are missing; false, with the
// system's reason in *error, when it is still no folder.
bool makeFolders(const std::string &path, std::string *error);

// The path from the root, with "." and ".." resolved as text (links are not
// followed), in UTF-8 with forward slashes; the path itself, so written,
// when the system cannot say.
std::string absolutePath(const std::string &path);

// Whether both paths exist and name the same file (through links too).
bool sameFile(const std::string &first, const std::string &second);

#endif
