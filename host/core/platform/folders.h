// Part of the stand-in host's platform/: every call to the operating system, one file a concern.
//
// Making the folders an output goes into, and the current folder that
// relative paths start from.
#ifndef STANDIN_PLATFORM_FOLDERS_H
#define STANDIN_PLATFORM_FOLDERS_H

#include <string>

// Makes the folder and every missing folder above it; false with the
// system's reason in *error when one cannot be made.
bool makeFolders(const std::string &folder, std::string *error);

// The path from the root, with "." and ".." resolved as text (links are not
// followed), in UTF-8 with forward slashes.
std::string absolutePath(const std::string &path);

#endif
