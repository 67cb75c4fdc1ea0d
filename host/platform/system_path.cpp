/*
 * Turns the host's UTF-8 path text into std::filesystem::path and back, going through UTF-16 on
 * Windows and using the text directly elsewhere.
 */
#include "platform/system_path.h"

#ifdef _WIN32
#include "platform/windows_text.h"
#endif

std::filesystem::path systemPath(const std::string &utf8) {
#ifdef _WIN32
    return std::filesystem::path(widePath(utf8));
#else
    return std::filesystem::path(utf8);
#endif
}

std::string pathText(const std::filesystem::path &path) {
#ifdef _WIN32
    return utf8Text(withoutLongPrefix(path.native()));
#else
    return path.string();
#endif
}
