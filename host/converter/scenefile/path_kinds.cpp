// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
#include "scenefile/path_kinds.h"

#include "platform/files.h"
#include "platform/path_parts.h"


namespace {

EntryKind kindOf(const std::string &path) { return entryKind(path, Links::Followed); }

std::string missingFolder(const std::string &path) {
    // The first folder on the way that is not there is the one to name.
    std::string folder = folderPart(path);
    std::string missing;
    while (!folder.empty() && kindOf(folder) == EntryKind::Missing) {
        missing = folder;
        if (folder == folderPart(folder)) break;
        folder = folderPart(folder);
    }
    return missing;
}

}  // namespace

std::string fileProblem(const std::string &path) {
    switch (kindOf(path)) {
    case EntryKind::File: return "";
    case EntryKind::Folder: return "is a folder, not a file";
    case EntryKind::Missing: {
        std::string folder = missingFolder(path);
        return folder.empty() ? "no such file" : "no such file: the folder " + folder + " does not exist";
    }
    // What the system would not describe is opened next, which says why
    // it fails or checks the kind of what it opened.
    case EntryKind::Unknown: return "";
    default: return "is not a regular file (a fifo, a device or a socket)";
    }
}

std::string folderProblem(const std::string &path) {
    switch (kindOf(path)) {
    case EntryKind::Folder: return "";
    case EntryKind::Missing: return "no such folder";
    case EntryKind::Unknown: return "";  // the files made in it say why they cannot be
    default: return "is a file, not a folder";
    }
}

