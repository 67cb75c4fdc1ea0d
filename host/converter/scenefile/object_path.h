// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
//
// Where the object file a scene names is looked for. Paths in scenes are
// data: they are only ever opened for reading, and only regular files. They
// are bytes of the writer's 8-bit character set; the candidates are UTF-8,
// as the folders they are joined to.
#ifndef STANDIN_SCENEFILE_OBJECT_PATH_H
#define STANDIN_SCENEFILE_OBJECT_PATH_H

#include <string>
#include <unordered_map>
#include <vector>

// `disk:path/file` and paths from the root are absolute; `path/file` is
// relative to the content folder (tried first, when given) and to the
// scene's own folder. Backslashes separate folders as slashes do.
std::vector<std::string> objectPathCandidates(const std::string &scenePath, const std::string &sceneFolder,
                                              const std::string &contentFolder);

// The first candidate that is a regular file; empty when none is, and then
// *unseen (when given) says which candidate could not be looked at and why,
// or is "".
std::string findObjectFile(const std::string &scenePath, const std::string &sceneFolder,
                           const std::string &contentFolder, std::string *unseen = nullptr);

// findObjectFile for the paths of one scene, each distinct path asked of the
// file system once: a scene whose million objects load one file costs one
// look-up, not a million.
class ObjectFileFinder {
public:
    ObjectFileFinder(const std::string &sceneFolder, const std::string &contentFolder)
        : sceneFolder_(sceneFolder), contentFolder_(contentFolder) {}

    // The answer is the first, even when the file system changes since;
    // valid as long as the finder.
    const std::string &find(const std::string &scenePath);
    // Where find gave "": why no candidate could be looked at, or "".
    const std::string &unseen(const std::string &scenePath) { return unseen_[scenePath]; }

private:
    std::string sceneFolder_;
    std::string contentFolder_;
    std::unordered_map<std::string, std::string> found_;   // by the path as the scene writes it
    std::unordered_map<std::string, std::string> unseen_;  // the same
};

#endif
