/*
 * Converts paths both ways between UTF-8 text and std::filesystem::path; off Windows the bytes
 * pass unchecked and unchanged.
 */
#include "platform/system_path.h"

std::filesystem::path systemPath(const std::string &utf8) {
#ifdef _WIN32
    return std::filesystem::u8path(utf8);
#else
    return std::filesystem::path(utf8);
#endif
}

std::string pathText(const std::filesystem::path &path) {
#ifdef _WIN32
    return path.u8string();
#else
    return path.string();
#endif
}
