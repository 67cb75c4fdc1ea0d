// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
#include "scenefile/output_names.h"

#include "platform/files.h"
#include "scenefile/sha256.h"

namespace {

const char temporaryEnd[] = ".vacuize-tmp";
const char journalEnd[] = ".vacuize-journal";
const char setAsideEnd[] = ".set-aside";
const size_t randomDigits = 16;

// At most room bytes of name, cut where a UTF-8 character starts.
std::string fitted(const std::string &name, size_t room) {
    if (name.size() <= room) return name;
    size_t cut = room;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xc0) == 0x80) --cut;
    return name.substr(0, cut);
}

std::string withRandomPart(const std::string &base, const std::string &random, const std::string &end) {
    return fitted(base, longestName - 1 - random.size() - end.size()) + "." + random + end;
}

bool isRandomPart(const std::string &text) {
    if (text.size() != randomDigits) return false;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

// The name starts after the last separator; the folder keeps its own
// separators, so that messages name the paths as they were given.
size_t nameStart(const std::string &path) {
    size_t cut = path.find_last_of(pathsHaveDrives() ? "/\\:" : "/");
    return cut == std::string::npos ? 0 : cut + 1;
}

}  // namespace

std::string nameOf(const std::string &path) { return path.substr(nameStart(path)); }

std::string besideOf(const std::string &path, const std::string &name) {
    return path.substr(0, nameStart(path)) + name;
}

std::string temporaryName(const std::string &destinationName, const std::string &random) {
    return withRandomPart(destinationName, random, temporaryEnd);
}

bool isTemporaryName(const std::string &name, const std::string &destinationName) {
    const size_t end = sizeof temporaryEnd - 1;
    if (name.size() < randomDigits + end + 2) return false;
    std::string random = name.substr(name.size() - end - randomDigits, randomDigits);
    return isRandomPart(random) && name == temporaryName(destinationName, random);
}

std::string journalName(const std::string &sceneName) {
    const size_t end = sizeof journalEnd - 1;
    if (sceneName.size() + end <= longestName) return sceneName + journalEnd;
    Sha256 digest;
    digest.add(sceneName.data(), sceneName.size());
    return withRandomPart(sceneName, digest.hexDigest().substr(0, randomDigits), journalEnd);
}

std::string setAsideName(const std::string &journalName, const std::string &random) {
    return withRandomPart(journalName, random, setAsideEnd);
}
