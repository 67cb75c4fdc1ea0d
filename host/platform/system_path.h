// Paths are UTF-8 text everywhere in the host; the system gets them in its
// own form here, so that on Windows a name outside the code page is never
// mapped to another (best-fit) name.
#ifndef STANDIN_PLATFORM_SYSTEM_PATH_H
#define STANDIN_PLATFORM_SYSTEM_PATH_H

#include <filesystem>
#include <string>

// On Windows a path too long for the system's old limit comes back absolute
// with the \\?\ prefix, which lifts that limit.
std::filesystem::path systemPath(const std::string &utf8);
// The path as UTF-8 text again, without that prefix.
std::string pathText(const std::filesystem::path &path);

#endif
