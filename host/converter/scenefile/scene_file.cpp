// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
#include "scenefile/scene_file.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>

SceneFileError::SceneFileError(size_t lineNumber, const std::string &what)
    : std::runtime_error(lineNumber ? "line " + std::to_string(lineNumber) + ": " + what : what), line(lineNumber) {}

// begin must be the start of a line within the text. For "ab\r\n" the break is found at offset 3,
// and the '\r' moves from text to ending: length 2, endingLength 2.
SceneLine SceneFile::lineAt(size_t begin) const {
    const std::string_view text = this->text();
    SceneLine line;
    line.begin = begin;
    const void *found = std::memchr(text.data() + begin, '\n', text.size() - begin);
    if (!found) {
        // The last line without a break: endingLength stays 0, and a '\r' at its end counts as
        // text.
        line.length = static_cast<uint32_t>(text.size() - begin);
        return line;
    }
    size_t end = static_cast<size_t>(static_cast<const char *>(found) - text.data());
    line.length = static_cast<uint32_t>(end - begin);
    line.endingLength = 1;
    if (line.length > 0 && text[end - 1] == '\r') {
        line.length -= 1;
        line.endingLength = 2;
    }
    return line;
}

SceneLine SceneFile::line(size_t index) const {
    SceneLine found = lineAt(lineIndex.marks[index / SceneLineIndex::markEvery]);
    for (size_t k = index % SceneLineIndex::markEvery; k > 0; --k) {
        found = lineAt(found.begin + found.length + found.endingLength);
    }
    return found;
}

std::string SceneFile::lineText(size_t index) const { return std::string(lineView(index)); }

std::string_view SceneFile::lineView(size_t index) const {
    SceneLine found = line(index);
    return text().substr(found.begin, found.length);
}

std::string SceneFile::lineEnding(size_t index) const {
    SceneLine found = line(index);
    return std::string(text().substr(found.begin + found.length, found.endingLength));
}

void checkSceneLineCount(uint64_t lines) {
    if (lines <= maxSceneLines) return;
    throw SceneFileError(0, "the scene has " + std::to_string(lines) + " lines, more than the " +
                                std::to_string(maxSceneLines) + " this program reads");
}

std::string_view SceneFile::pathOf(const FileItem &item) const {
    if (item.kind != FileItemKind::LoadedObject) return {};
    SceneLine declaration = lineAt(item.declarationBegin);
    return text().substr(item.declarationBegin + item.pathBegin, declaration.length - item.pathBegin);
}

std::string_view SceneFile::nameOf(const FileItem &item) const {
    // This camera has no name in the text to point at, so the view is of a literal, which lives as
    // long as the program.
    if (item.defaultName) return "Camera";
    return text().substr(item.nameBegin, item.nameLength);
}

std::string_view SceneFile::idTextOf(const FileItem &item) const {
    // 0 can mean "no ID" because the declaration's keyword stands at the line's start, where an ID
    // never does.
    if (item.idBegin == 0) return {};
    return text().substr(item.declarationBegin + item.idBegin, 8);
}

int SceneFile::lineOwner(size_t index) const {
    auto after = std::upper_bound(owners.begin(), owners.end(), index,
                                  [](size_t line, const OwnerRun &run) { return line < run.first; });
    return after == owners.begin() ? -1 : std::prev(after)->owner;
}

LineCursor::LineCursor(const SceneFile &file, size_t index) : file_(file), index_(index) {
    if (!atEnd()) line_ = file.line(index);
}

LineCursor::LineCursor(const SceneFile &file, size_t index, size_t begin) : file_(file), index_(index) {
    if (!atEnd()) line_ = file.lineAt(begin);
}

void LineCursor::next() {
    ++index_;
    // Past the last line the old line_ stays, so callers must test atEnd() before they use it.
    if (!atEnd()) line_ = file_.lineAt(line_.begin + line_.length + line_.endingLength);
}

std::string fileIdText(uint32_t id) {
    std::string text;
    appendFileId(text, id);
    return text;
}

void appendFileId(std::string &out, uint32_t id) {
    char digits[8];
    // Filled from the last digit back, always all eight: 0x1f gives "0000001f".
    for (int k = 7; k >= 0; --k, id >>= 4) digits[k] = "0123456789abcdef"[id & 15];
    out.append(digits, sizeof digits);
}

uint32_t idTypeDigit(FileItemKind kind) {
    switch (kind) {
    case FileItemKind::LoadedObject:
    case FileItemKind::NullObject: return 1;
    case FileItemKind::Light: return 2;
    case FileItemKind::Camera: return 3;
    case FileItemKind::Bone: return 4;
    }
    return 0;
}

uint32_t implicitItemId(FileItemKind kind, uint32_t place) { return (idTypeDigit(kind) << 28) | place; }

uint32_t implicitBoneId(uint32_t objectId, uint32_t boneNumber) {
    // Bone 2 of object 0x10000003 gets 0x40020003. boneNumber must stay below
    // implicitBonesPerObject, or it would run into the type digit; only the low 16 bits of the
    // object's place fit.
    return (idTypeDigit(FileItemKind::Bone) << 28) | (boneNumber << 16) | (objectId & 0xffffu);
}

std::string_view loadedObjectName(std::string_view path) {
    size_t cut = path.find_last_of("/\\:");
    std::string_view name = cut == std::string_view::npos ? path : path.substr(cut + 1);
    // A file called just ".lwo" keeps its name, as cutting would leave nothing.
    if (name.size() > 4) {
        std::string_view extension = name.substr(name.size() - 4);
        // tolower needs the unsigned char casts: a negative char, as in non-ASCII names, would be
        // undefined behaviour.
        bool lwo = extension[0] == '.' && std::tolower(static_cast<unsigned char>(extension[1])) == 'l' &&
                   std::tolower(static_cast<unsigned char>(extension[2])) == 'w' &&
                   std::tolower(static_cast<unsigned char>(extension[3])) == 'o';
        if (lwo) name.remove_suffix(4);
    }
    return name;
}
