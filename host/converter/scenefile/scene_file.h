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

// Line numbers are kept in 32 bits: a scene with more lines is refused.
constexpr size_t maxSceneLines = 0xffffffffu;
// Throws SceneFileError for a scene of more lines than that.
void checkSceneLineCount(uint64_t lines);

// The item that owns lines from first up to the next run's first; -1 for
// scene-level lines. Runs stand in line order, the first at line 0.
struct OwnerRun {
    uint32_t first = 0;
    int32_t owner = -1;
};

enum class FileItemKind : uint8_t { LoadedObject, NullObject, Bone, Light, Camera };

// A `Plugin <Class> <n> <Server>` ... `EndPlugin` block and the optional
// `PluginEnabled` line after it: lines [first, end). Its pieces are found
// on its first line, which starts at byte lineBegin of the text.
struct PluginBlock {
    size_t lineBegin = 0;
    uint32_t first = 0;
    uint32_t end = 0;
    uint32_t slotBegin = 0;  // where <n> stands on the first line
    uint32_t serverBegin = 0;  // and where the server's name does, to the line's end
    uint32_t serverLength = 0;
    uint16_t slot = 0;  // <n> as written
    uint8_t slotLength = 0;
};

// Lines [first, end).
using LineRange = std::pair<uint32_t, uint32_t>;
// A TargetItem line and the ID it names.
using TargetLine = std::pair<uint32_t, uint32_t>;

// An item's rows of one of the file's shared tables: [first, first + count).
struct TableRange {
    uint32_t first = 0;
    uint32_t count = 0;
};

// The rows of a table that a TableRange picks.
template <class Row>
class TableRows {
public:
    TableRows(const std::vector<Row> &table, TableRange range)
        : begin_(table.data() + range.first), end_(begin_ + range.count) {}
    const Row *begin() const { return begin_; }
    const Row *end() const { return end_; }
    size_t size() const { return static_cast<size_t>(end_ - begin_); }
    bool empty() const { return begin_ == end_; }
    const Row &operator[](size_t k) const { return begin_[k]; }

private:
    const Row *begin_;
    const Row *end_;
};

// What an item keeps of its text is where it stands in the file's: a scene
// holds many items, and the file holds their names and paths already. The
// numbers and flags stand by size, so that an item takes no padding.
struct FileItem {
    size_t declarationBegin = 0;  // where the declaration line starts in the text
    size_t nameBegin = 0;         // the name in the text (SceneFile::nameOf)
    uint32_t nameLength = 0;
    uint32_t id = 0;              // written on the line from version 4, else implicit
    uint32_t declarationLine = 0;  // 0-based, as every line index here
    uint32_t parentLine = 0;
    uint32_t shadowLine = 0;
    uint32_t shadows = 0;
    int32_t owner = -1;           // bones: the item index of their object
    int32_t parent = -1;          // item index; -1: none
    TableRange displacementHandlers;  // rows of SceneFile::displacementHandlers
    TableRange meshOnlyLines;         // of SceneFile::meshOnlyLines: go when the object becomes a null
    TableRange targetLines;           // of SceneFile::targetLines
    uint16_t layer = 0;           // LoadObjectLayer's layer; 0: the whole file
    // On the declaration line: where a loaded object's path starts (it runs
    // to the line's end), and where the written ID does (0: none). Both
    // follow a keyword, a layer number and an ID at most: well under 256.
    uint8_t pathBegin = 0;
    uint8_t idBegin = 0;
    FileItemKind kind = FileItemKind::LoadedObject;
    bool hasParentLine = false;  // ParentItem (version 3 on) or ParentObject
    bool hasShadowLine = false;
    bool defaultName = false;    // the one camera of version 1, named by Layout
};

struct SceneFile {
    // The whole file. Not a string: one holds at most 1 GiB in a 32-bit
    // process, and a scene may be larger.
    std::vector<char> bytes;
    SceneLineIndex lineIndex;
    int version = 0;
    std::vector<FileItem> items;  // in file order
    // The items' rows, item after item.
    std::vector<PluginBlock> displacementHandlers;
    std::vector<LineRange> meshOnlyLines;
    std::vector<TargetLine> targetLines;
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
    // Loaded objects: the file as the scene writes it.
    std::string_view pathOf(const FileItem &item) const;
    std::string_view nameOf(const FileItem &item) const;
    // The ID as written on the declaration; empty when it is not.
    std::string_view idTextOf(const FileItem &item) const;
    std::string_view serverOf(const PluginBlock &block) const {
        return text().substr(block.lineBegin + block.serverBegin, block.serverLength);
    }
    TableRows<PluginBlock> handlersOf(const FileItem &item) const {
        return {displacementHandlers, item.displacementHandlers};
    }
    TableRows<LineRange> meshOnlyLinesOf(const FileItem &item) const { return {meshOnlyLines, item.meshOnlyLines}; }
    TableRows<TargetLine> targetLinesOf(const FileItem &item) const { return {targetLines, item.targetLines}; }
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
// without the ".lwo" extension, a piece of the path.
std::string_view loadedObjectName(std::string_view path);

#endif
