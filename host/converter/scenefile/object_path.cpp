// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
#include "scenefile/object_path.h"

#include "platform/files.h"
#include "platform/host_charset.h"

namespace {

// The colon needs text before it and must come before any separator: "disk:a/b" and "disk:file"
// qualify, "a/b:c" and ":a" do not.
bool hasDiskPrefix(const std::string &path) {
    size_t colon = path.find(':');
    return colon != std::string::npos && colon > 0 && path.find_first_of("/\\") > colon;
}

std::string joined(const std::string &folder, const std::string &path) {
    if (folder.empty()) return path;
    char last = folder.back();
    return folder + (last == '/' || last == '\\' ? "" : "/") + path;
}

}  // namespace

std::vector<std::string> objectPathCandidates(const std::string &scenePath, const std::string &sceneFolder,
                                              const std::string &contentFolder) {
    std::string path = pathFromHostCharset(scenePath);
    // By now the text is UTF-8, where the byte of a backslash is never part of a longer character.
    for (char &c : path) {
        if (c == '\\') c = '/';
    }
    if (path.empty()) return {};
    if (hasDiskPrefix(path)) {
        // A drive or volume name means nothing where paths have none.
        if (!pathsHaveDrives()) return {};
        return {path};
    }
    // Tested after the replacement, so a leading backslash makes a path absolute too.
    if (path[0] == '/') return {path};
    std::vector<std::string> candidates;
    if (!contentFolder.empty()) candidates.push_back(joined(contentFolder, path));
    candidates.push_back(joined(sceneFolder.empty() ? "." : sceneFolder, path));
    return candidates;
}

std::string findObjectFile(const std::string &scenePath, const std::string &sceneFolder,
                           const std::string &contentFolder, std::string *unseen) {
    std::string firstUnseen;
    for (const std::string &candidate : objectPathCandidates(scenePath, sceneFolder, contentFolder)) {
        std::string reason;
        EntryKind kind = entryKind(candidate, Links::Followed, &reason);
        if (kind == EntryKind::File) return candidate;
        // Only the first such reason is kept and the search goes on: a later candidate that is a
        // file still wins, and *unseen is then left as it was.
        if (kind == EntryKind::Unknown && firstUnseen.empty()) firstUnseen = "cannot look at " + candidate + ": " + reason;
    }
    if (unseen) *unseen = firstUnseen;
    return "";
}

const std::string &ObjectFileFinder::find(const std::string &scenePath) {
    auto known = found_.find(scenePath);
    if (known != found_.end()) return known->second;
    // A failed search is remembered too, as an empty string. References to values in an
    // unordered_map survive later insertions, so the one returned stays good while other paths are
    // looked up.
    std::string found = findObjectFile(scenePath, sceneFolder_, contentFolder_, &unseen_[scenePath]);
    return found_.emplace(scenePath, found).first->second;
}
