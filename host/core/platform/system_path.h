// Paths are UTF-8 text everywhere in the host; the system gets them in its
// own form here, so that on Windows a name outside the code page is never
// mapped to another (best-fit) name.
#ifndef STANDIN_PLATFORM_SYSTEM_PATH_H
#define STANDIN_PLATFORM_SYSTEM_PATH_H

#include <filesystem>
#include <string>

std::filesystem::path systemPath(const std::string &utf8);
// The path as UTF-8 text again.
std::string pathText(const std::filesystem::path &path);

#endif
