// Part of the stand-in host's platform/: every call to the operating system, one file a concern.
#include "platform/folders.h"

#include <filesystem>

#include "platform/system_path.h"

bool makeFolders(const std::string &folder, std::string *error) {
    std::error_code code;
    std::filesystem::create_directories(systemPath(folder), code);
    if (!code) return true;
    *error = code.message();
    return false;
}

std::string absolutePath(const std::string &path) {
    std::error_code code;
    std::filesystem::path full = std::filesystem::absolute(systemPath(path), code);
    std::string text = pathText((code ? systemPath(path) : full).lexically_normal());
    for (char &character : text) {
        if (character == '\\') character = '/';
    }
    return text;
}
