// Part of the stand-in host's platform/: every call to the operating system, one file a concern.
#include "platform/path_parts.h"

#include "platform/files.h"

namespace {

bool isSeparator(char c) { return c == '/' || (c == '\\' && pathsHaveDrives()); }

size_t lastSeparator(const std::string &path) {
    for (size_t at = path.size(); at > 0; --at) {
        if (isSeparator(path[at - 1])) return at - 1;
    }
    return std::string::npos;
}

// "C:" of "C:\a" or "C:a", where paths have drives; 0 elsewhere.
size_t driveLength(const std::string &path) {
    return pathsHaveDrives() && path.size() >= 2 && path[1] == ':' ? 2 : 0;
}

}  // namespace

std::string folderPart(const std::string &path) {
    size_t at = lastSeparator(path);
    if (at == std::string::npos) return path.substr(0, driveLength(path));
    size_t end = at;
    while (end > driveLength(path) && isSeparator(path[end - 1])) --end;
    // The root keeps its separator: the folder of "/a" is "/".
    if (end == driveLength(path)) return path.substr(0, end + 1);
    return path.substr(0, end);
}

std::string folderOfFile(const std::string &path) {
    std::string folder = folderPart(path);
    return folder.empty() ? "." : folder;
}

std::string lastPathPart(const std::string &path) {
    size_t at = lastSeparator(path);
    if (at == std::string::npos) return path.substr(driveLength(path));
    return path.substr(at + 1);
}

std::string besidePath(const std::string &path, const std::string &name) {
    return path.substr(0, path.size() - lastPathPart(path).size()) + name;
}

std::string joinPath(const std::string &folder, const std::string &name) {
    bool ends = !folder.empty() && (folder.back() == '/' || folder.back() == '\\');
    return folder + (ends ? "" : "/") + name;
}
