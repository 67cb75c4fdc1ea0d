// Part of the stand-in host's scenario/: scenario files, their parsing, running and comparing.
#include "scenario/file_replacement.h"

#include "platform/file_ownership.h"
#include "platform/files.h"
#include "platform/path_parts.h"

namespace {

// A new file beside path, never one that stands there already.
bool createTemporary(const std::string &path, SystemFile *file, std::string *temporary, std::string *error) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        *temporary = path + "." + unpredictableName() + ".vacuize-tmp";
        CreateResult result = createNewFile(*temporary, file, error);
        if (result != CreateResult::Exists) return result == CreateResult::Created;
    }
    *error = "no new temporary name could be had";
    return false;
}

}  // namespace

bool replaceFileContent(const std::string &path, const std::string &content, std::string *error) {
    SystemFile file;
    std::string temporary;
    if (!createTemporary(path, &file, &temporary, error)) return false;
    std::string refused;
    keepOwnership(path, file, &refused);
    if (!refused.empty()) *error = "cannot set its permissions: " + refused;
    bool written = refused.empty() && file.write(content.data(), content.size(), error) && file.flushToDisk(error);
    // Closed before the rename: Windows renames no file that is open.
    file.close();
    if (!written || !replaceEntry(temporary, path, error)) {
        removeEntry(temporary);
        return false;
    }
    flushFolder(folderOfFile(path));
    return true;
}
