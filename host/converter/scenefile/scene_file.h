// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
// (Reading scenes, counting their objects' geometry, running the module,
// writing the converted scene and its sidecar.)
//
// The scene file as read: its lines kept byte for byte, and what the reader
// found in them (items, IDs, parents, shadows, displacement servers).
#ifndef STANDIN_SCENEFILE_SCENE_FILE_H
#define STANDIN_SCENEFILE_SCENE_FILE_H

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Input that is not a scene the reader can use; the line is 1-based.
class SceneFileError : public std::runtime_error {
public:
    SceneFileError(size_t line, const std::string &what);
    size_t line;
};

// One line of the file: its text without the line ending, and the ending
// ("\n", "\r\n", or nothing on a last line that has none). A line is at
// most maxSceneLineLength long, so its length fits in 32 bits. Lines are
// found in the text when asked for, not kept: a file has many lines per item.
struct SceneLine {
    size_t begin = 0;
    uint32_t length = 0;
    uint32_t endingLength = 0;
};

// Where the lines start, kept sparsely: the start of every markEvery-th
// line. A line is found from the mark before it, and lines in order one
// after the other (LineCursor).
struct SceneLineIndex {
    static constexpr size_t markEvery = 64;
    std::vector<size_t> marks;
    size_t count = 0;
    // Lines that start as a declaration does ("LoadObject...", "Add..."):
    // an upper bound of the items.
    size_t declarations = 0;
    void add(size_t begin) {
        if (count % markEvery == 0) marks.push_back(begin);
        ++count;
    }
};

// The item that owns lines from first up to the next run's first; -1 for
// scene-level lines. Runs stand in line order, the first at line 0.
struct OwnerRun {
    size_t first = 0;
    int owner = -1;
};

enum class FileItemKind { LoadedObject, NullObject, Bone, Light, Camera };

// A `Plugin <Class> <n> <Server>` ... `EndPlugin` block and the optional
// `PluginEnabled` line after it: lines [first, end).
struct PluginBlock {
    size_t first = 0;
    size_t end = 0;
    size_t slotBegin = 0;  // where <n> stands on the first line, and its length
    size_t slotLength = 0;
    uint32_t slot = 0;  // <n> as written
    std::string server;
};

// Lines [first, end).
using LineRange = std::pair<size_t, size_t>;

// A piece of the file's text, where it stands there: an item keeps no copy
// of what the file already holds.
struct TextSpan {
    size_t begin = 0;
    size_t length = 0;
};

// The numbers and flags stand together, so that an item takes no padding.
struct FileItem {
    FileItemKind kind = FileItemKind::LoadedObject;
    uint32_t id = 0;             // written on the line from version 4, else implicit
    std::string name;
    TextSpan path;               // loaded objects: the file as the scene writes it
    TextSpan idText;             // the ID as written on the declaration, if any
    size_t declarationLine = 0;  // 0-based, as every line index here
    size_t declarationBegin = 0;  // where that line starts in the text
    size_t parentLine = 0;
    size_t shadowLine = 0;
    int layer = 0;               // LoadObjectLayer's layer; 0: the whole file
    int owner = -1;              // bones: the item index of their object
    int parent = -1;             // item index; -1: none
    uint32_t shadows = 0;
    bool hasParentLine = false;  // ParentItem (version 3 on) or ParentObject
    bool hasShadowLine = false;
    std::vector<PluginBlock> displacementHandlers;
    std::vector<LineRange> meshOnlyLines;  // go when the object becomes a null
    std::vector<std::pair<size_t, uint32_t>> targetLines;  // TargetItem lines and IDs
};

struct SceneFile {
    // The whole file. Not a string: one holds at most 1 GiB in a 32-bit
    // process, and a scene may be larger.
    std::vector<char> bytes;
    SceneLineIndex lineIndex;
    int version = 0;
    std::vector<FileItem> items;  // in file order
    // Which item each line belongs to, as runs of lines.
    std::vector<OwnerRun> owners;
    bool hasCurrentObject = false;
    size_t currentObjectLine = 0;
    int currentObject = -1;  // item index of the scene's current object
    // A CurrentObject line that names no object: it matters only to a run
    // that selects by it.
    bool currentObjectStale = false;
    size_t staleCurrentObjectLine = 0;

    std::string_view text() const { return std::string_view(bytes.data(), bytes.size()); }
    std::string_view textOf(TextSpan span) const { return text().substr(span.begin, span.length); }
    std::string_view pathOf(const FileItem &item) const { return textOf(item.path); }
    size_t lineCount() const { return lineIndex.count; }
    SceneLine line(size_t index) const;
    // The line that starts at byte begin of the text.
    SceneLine lineAt(size_t begin) const;
    std::string lineText(size_t index) const;
    std::string_view lineView(size_t index) const;
    std::string lineEnding(size_t index) const;
    // The item the line belongs to; -1 for scene-level lines.
    int lineOwner(size_t index) const;
};

// The lines of a file in order, each found from the one before.
class LineCursor {
public:
    explicit LineCursor(const SceneFile &file, size_t index = 0);
    // At line index, which starts at byte begin: found without the marks.
    LineCursor(const SceneFile &file, size_t index, size_t begin);
    bool atEnd() const { return index_ >= file_.lineCount(); }
    size_t index() const { return index_; }
    const SceneLine &line() const { return line_; }
    std::string_view text() const { return file_.text().substr(line_.begin, line_.length); }
    // Its text with its ending.
    std::string_view whole() const {
        return file_.text().substr(line_.begin, line_.length + line_.endingLength);
    }
    void next();

private:
    const SceneFile &file_;
    size_t index_;
    SceneLine line_;
};

// The owners of lines asked for in order, each run found from the last.
class OwnerCursor {
public:
    explicit OwnerCursor(const SceneFile &file) : owners_(file.owners) {}
    int ownerOf(size_t line) {
        while (run_ + 1 < owners_.size() && owners_[run_ + 1].first <= line) ++run_;
        return owners_.empty() ? -1 : owners_[run_].owner;
    }

private:
    const std::vector<OwnerRun> &owners_;
    size_t run_ = 0;
};

// IDs as the files' references write them: 8 lower-case hex digits.
std::string fileIdText(uint32_t id);
void appendFileId(std::string &out, uint32_t id);

// The top hex digit of an item's ID: 1 object, 2 light, 3 camera, 4 bone.
uint32_t idTypeDigit(FileItemKind kind);

// Up to version 3 IDs are not written: an item's ID is its place among the
// items of its type, from 0, and a bone's the place among its object's
// bones (bits 16-27) beside its object's place (bits 0-15).
constexpr uint32_t implicitBonesPerObject = 0x1000;
constexpr uint32_t implicitObjectsWithBones = 0x10000;
uint32_t implicitItemId(FileItemKind kind, uint32_t place);
uint32_t implicitBoneId(uint32_t objectId, uint32_t boneNumber);

// The name Layout gives a loaded object: its file name without folder and
// without the ".lwo" extension.
std::string loadedObjectName(const std::string &path);

#endif
