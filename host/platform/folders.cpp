// Part of the stand-in host's platform/: every call to the operating system, one file a concern.
#include "platform/folders.h"

#include <cerrno>
#include <system_error>

#include "platform/call_faults.h"
#include "platform/system_path.h"

namespace fs = std::filesystem;

bool makeFolders(const std::string &path, std::string *error) {
    std::error_code made, looked;
    if (callFails(SystemCall::MakeFolder)) {
        made = std::error_code(errno, std::generic_category());
    } else {
        fs::create_directories(systemPath(path), made);
    }
    if (fs::is_directory(systemPath(path), looked)) return true;
    *error = made ? made.message() : "not a folder";
    return false;
}

std::string absolutePath(const std::string &path) {
    std::error_code code;
    fs::path full = fs::absolute(systemPath(path), code);
    std::string text = pathText((code ? systemPath(path) : full).lexically_normal());
    for (char &character : text) {
        if (character == '\\') character = '/';
    }
    return text;
}

bool sameFile(const std::string &first, const std::string &second) {
    std::error_code code;
    return fs::equivalent(systemPath(first), systemPath(second), code) && !code;
}
