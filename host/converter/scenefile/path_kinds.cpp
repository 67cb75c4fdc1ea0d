// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
#include "scenefile/path_kinds.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;

fs::file_type typeOf(const std::string &path) {
    std::error_code error;
    return fs::status(path, error).type();
}

std::string missingFolder(const std::string &path) {
    // The first folder on the way that is not there is the one to name.
    fs::path folder = fs::path(path).parent_path();
    std::string missing;
    while (!folder.empty() && typeOf(folder.string()) == fs::file_type::not_found) {
        missing = folder.string();
        if (folder == folder.parent_path()) break;
        folder = folder.parent_path();
    }
    return missing;
}

}  // namespace

std::string folderOfFile(const std::string &path) {
    std::string folder = fs::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

std::string fileProblem(const std::string &path) {
    switch (typeOf(path)) {
    case fs::file_type::regular: return "";
    case fs::file_type::directory: return "is a folder, not a file";
    case fs::file_type::not_found: {
        std::string folder = missingFolder(path);
        return folder.empty() ? "no such file" : "no such file: the folder " + folder + " does not exist";
    }
    default: return "is not a regular file (a fifo, a device or a socket)";
    }
}

std::string folderProblem(const std::string &path) {
    switch (typeOf(path)) {
    case fs::file_type::directory: return "";
    case fs::file_type::not_found: return "no such folder";
    default: return "is a file, not a folder";
    }
}

std::string inFolder(const std::string &folder, const std::string &name) {
    bool ends = !folder.empty() && (folder.back() == '/' || folder.back() == '\\');
    return folder + (ends ? "" : "/") + name;
}
