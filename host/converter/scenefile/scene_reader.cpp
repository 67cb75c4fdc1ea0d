// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
//
// One pass over the lines, with no recursion: the current section (scene,
// object, bone, light, camera), the brace depth and whether a Plugin block is
// open decide how each line is read. A statement the reader does not know
// belongs to the section it stands in. References are resolved after the
// pass, since an item may refer to one that comes later in the file.
#include "scenefile/scene_reader.h"

#include <algorithm>
#include <new>
#include <unordered_map>

#include "scenefile/file_bytes.h"
#include "scenefile/scene_lines.h"

namespace {

// What a statement's keyword means to the reader; Other for everything it
// only keeps.
enum class Keyword {
    Other,
    LoadObject,
    LoadObjectLayer,
    AddNullObject,
    AddBone,
    AddLight,
    AddCamera,
    ShowCamera,    // version 1: the first line of the one camera
    GlobalStart,   // the first of the global settings ends the objects
    ObjectOnly,    // ends a bone: the object's own settings resume
    MeshOnly,      // object-only, and goes when the object becomes a null
    ItemName,      // LightName, CameraName, BoneName
    ParentItem,
    ParentObject,
    TargetItem,
    GoalObject,
    ExcludeLight,
    ShadowOptions,
    CurrentObject,
    Plugin,
    EndPlugin,
    PluginEnabled,
};

const std::unordered_map<std::string_view, Keyword> &keywords() {
    static const std::unordered_map<std::string_view, Keyword> table = {
        {"LoadObject", Keyword::LoadObject}, {"LoadObjectLayer", Keyword::LoadObjectLayer},
        {"AddNullObject", Keyword::AddNullObject}, {"AddBone", Keyword::AddBone}, {"AddLight", Keyword::AddLight},
        {"AddCamera", Keyword::AddCamera}, {"ShowCamera", Keyword::ShowCamera},
        {"AmbientColor", Keyword::GlobalStart}, {"GlobalMipmapMultiplier", Keyword::GlobalStart},
        // Lines only an object has: its display and motion, the object-level
        // bone settings (before the first bone) and what LWSC 8 writes after
        // the bones.
        {"ChangeObject", Keyword::ObjectOnly}, {"ShowObject", Keyword::ObjectOnly},
        {"ObjectMotion", Keyword::ObjectOnly}, {"BoneFalloffType", Keyword::ObjectOnly},
        {"FasterBones", Keyword::ObjectOnly}, {"BoneMode", Keyword::ObjectOnly},
        {"NumLimitedBones", Keyword::ObjectOnly}, {"UseObjGI", Keyword::ObjectOnly},
        {"SubPatchLevel", Keyword::MeshOnly}, {"APSDisplay", Keyword::MeshOnly}, {"APSRender", Keyword::MeshOnly},
        {"NodeDisplacement", Keyword::MeshOnly}, {"NodeDisplacementOrder", Keyword::MeshOnly},
        {"PolygonEdgeFlags", Keyword::MeshOnly}, {"PolygonEdgeThickness", Keyword::MeshOnly},
        {"PolygonEdgeColor", Keyword::MeshOnly}, {"PolygonEdgesZScale", Keyword::MeshOnly},
        {"EdgeNominalDistance", Keyword::MeshOnly}, {"NodeEdges", Keyword::MeshOnly},
        {"LightName", Keyword::ItemName}, {"CameraName", Keyword::ItemName}, {"BoneName", Keyword::ItemName},
        {"ParentItem", Keyword::ParentItem}, {"ParentObject", Keyword::ParentObject},
        {"TargetItem", Keyword::TargetItem}, {"GoalObject", Keyword::GoalObject},
        {"ExcludeLight", Keyword::ExcludeLight}, {"ShadowOptions", Keyword::ShadowOptions},
        {"CurrentObject", Keyword::CurrentObject}, {"Plugin", Keyword::Plugin}, {"EndPlugin", Keyword::EndPlugin},
        {"PluginEnabled", Keyword::PluginEnabled}};
    return table;
}

Keyword keywordOf(std::string_view word) {
    auto found = keywords().find(word);
    return found == keywords().end() ? Keyword::Other : found->second;
}

bool isDeclaration(Keyword keyword) {
    return keyword == Keyword::LoadObject || keyword == Keyword::LoadObjectLayer || keyword == Keyword::AddNullObject ||
           keyword == Keyword::AddBone || keyword == Keyword::AddLight || keyword == Keyword::AddCamera;
}

// Statements whose argument is a name or a path, which may hold anything.
bool takesName(Keyword keyword) {
    return keyword == Keyword::LoadObject || keyword == Keyword::LoadObjectLayer ||
           keyword == Keyword::AddNullObject || keyword == Keyword::ItemName || keyword == Keyword::Plugin;
}

// Plug-in classes seen only on objects: such a block ends a bone.
bool isObjectPluginClass(std::string_view name) {
    return name == "MeshDeformerHandler" || name == "MeshModifierHandler" || name == "PrimitiveHandler" ||
           name == "DisplacementHandler" || name == "CustomObjHandler";
}

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool parseHexId(std::string_view text, uint32_t *id) {
    if (text.size() != 8) return false;
    uint32_t value = 0;
    for (char c : text) {
        if (!isHexDigit(c)) return false;
        value = value * 16 + static_cast<uint32_t>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    }
    *id = value;
    return true;
}

bool parseDecimal(std::string_view text, uint64_t highest, uint64_t *value) {
    if (text.empty() || text.size() > 10) return false;
    uint64_t number = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        number = number * 10 + static_cast<uint64_t>(c - '0');
    }
    *value = number;
    return number <= highest;
}

// A numeric field as editors leave it: blanks after the number are kept in
// the line, not read.
std::string_view numberField(std::string_view text) {
    size_t end = text.find_last_not_of(" \t");
    return text.substr(0, end == std::string_view::npos ? 0 : end + 1);
}

// The first blank-separated word of text and the rest after one blank.
std::pair<std::string_view, std::string_view> splitWord(std::string_view text) {
    size_t blank = text.find(' ');
    // An empty rest still points into the line: the reader keeps names as places in the text.
    if (blank == std::string_view::npos) return {text, text.substr(text.size())};
    return {text.substr(0, blank), text.substr(blank + 1)};
}

std::string quoted(std::string_view text) {
    const size_t shown = 60;
    return "\"" + std::string(text.substr(0, shown)) + (text.size() > shown ? "...\"" : "\"");
}

// A saved file may hold two statements on one line with no break between
// them (`HJointStiffness 50PController 3`): a number with a keyword stuck to
// it. The line is kept whole in its section; when the stuck keyword is one
// that the reader acts on, no reading of the line is right, so it is refused.
std::string_view joinedKeyword(std::string_view rest) {
    size_t at = 0;
    while (at < rest.size()) {
        size_t end = rest.find(' ', at);
        std::string_view word = rest.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        size_t cut = 0;
        while (cut < word.size() && ((word[cut] >= '0' && word[cut] <= '9') || word[cut] == '.' || word[cut] == '-' ||
                                     word[cut] == '+' || (cut > 0 && word[cut] == 'e'))) {
            ++cut;
        }
        if (cut > 0 && cut < word.size() && word[cut] >= 'A' && word[cut] <= 'Z' &&
            keywordOf(word.substr(cut)) != Keyword::Other) {
            return word.substr(cut);
        }
        if (end == std::string_view::npos) break;
        at = end + 1;
    }
    return {};
}

const char *kindWord(FileItemKind kind) {
    switch (kind) {
    case FileItemKind::LoadedObject:
    case FileItemKind::NullObject: return "an object";
    case FileItemKind::Bone: return "a bone";
    case FileItemKind::Light: return "a light";
    case FileItemKind::Camera: return "a camera";
    }
    return "an item";
}

bool isObjectKind(FileItemKind kind) { return kind == FileItemKind::LoadedObject || kind == FileItemKind::NullObject; }

// A row of a shared table for the item whose range it is. An item's rows
// stand together: only objects have displacement servers and mesh-only
// lines, and an object's section ends at the next object's.
template <class Row>
void addRow(std::vector<Row> &table, TableRange &range, const Row &row) {
    if (range.count == 0) range.first = static_cast<uint32_t>(table.size());
    table.push_back(row);
    ++range.count;
}

// A reference read in an item's section, checked once every item is known.
struct Reference {
    Keyword keyword = Keyword::Other;
    int item = 0;
    size_t line = 0;
    bool isOrdinal = false;  // a 1-based object ordinal, not an ID
    uint32_t value = 0;
};

class SceneReader {
public:
    explicit SceneReader(SceneFile &scene) : scene_(scene) {}
    void read();

private:
    void readHeader();
    void readLine(size_t index, std::string_view text);
    bool readPluginLine(size_t index, std::string_view text);
    bool readBlockLine(size_t index, std::string_view text);
    void readStatement(size_t index, std::string_view text);
    void readStatementOf(size_t index, std::string_view text);
    void enterSection(std::string_view text, Keyword keyword);
    void own(size_t index, int owner);
    void giveBlankTail(size_t index, int from);
    void readDeclaration(size_t index, Keyword keyword, std::string_view rest);
    void readItemStatement(size_t index, Keyword keyword, std::string_view word, std::string_view rest);
    void readReference(size_t index, Keyword keyword, std::string_view word, std::string_view rest);
    void startPlugin(size_t index, std::string_view text, std::string_view rest);
    void finish();
    void groupTargets();
    void resolveReferences();
    void checkReference(const Reference &reference, int target);
    void checkCycles();

    int addItem(FileItemKind kind, size_t index, std::string_view *rest);
    bool currentIs(FileItemKind kind) const { return current_ >= 0 && scene_.items[current_].kind == kind; }
    [[noreturn]] void fail(size_t index, const std::string &what) const { throw SceneFileError(index + 1, what); }
    size_t offsetOf(std::string_view piece) const { return static_cast<size_t>(piece.data() - scene_.bytes.data()); }
    // Where piece stands on the line being read.
    size_t lineOffsetOf(std::string_view piece) const { return offsetOf(piece) - lineBegin_; }
    void setName(FileItem &item, std::string_view name) const {
        item.nameBegin = offsetOf(name);
        item.nameLength = static_cast<uint32_t>(name.size());
        item.defaultName = false;
    }

    SceneFile &scene_;
    int current_ = -1;  // item whose section the line is in; -1: scene level
    bool objectsEnded_ = false;
    size_t depth_ = 0;
    size_t blockLine_ = 0;
    bool meshBlockMayFollow_ = false;
    bool inMeshBlock_ = false;
    bool inPlugin_ = false;
    size_t pluginLine_ = 0;
    int pluginOwner_ = -1;
    bool pluginIsDisplacement_ = false;
    bool afterEndPlugin_ = false;
    std::vector<int> objects_;  // item indices of the objects, in file order
    std::vector<uint32_t> bonesOf_;  // per object ordinal: bones so far
    uint32_t lights_ = 0;
    uint32_t cameras_ = 0;
    uint64_t highestCurrentObject_ = 0;
    size_t highestCurrentObjectLine_ = 0;
    std::unordered_map<uint32_t, int> byId_;
    std::vector<Reference> references_;
    std::vector<uint32_t> targetOwners_;  // per row of the file's target lines: its item
    // The empty lines just before the one being read, all of one owner:
    // [blankFrom_, the line).
    size_t blankFrom_ = 2;
    int blankOwner_ = -1;
    bool lineEmpty_ = false;
    size_t lineBegin_ = 0;  // of the line being read
};

void SceneReader::read() {
    checkSceneLineCount(scene_.lineCount());
    readHeader();
    scene_.owners.assign(1, OwnerRun());
    // The item list and the ID table are made once at their size instead
    // of moved as they grow.
    size_t items = scene_.lineIndex.declarations;
    scene_.items.reserve(items);
    byId_.reserve(items);
    for (LineCursor line(scene_, 2); !line.atEnd(); line.next()) {
        lineEmpty_ = line.line().length == 0;
        lineBegin_ = line.line().begin;
        readLine(line.index(), line.text());
    }
    finish();
    groupTargets();
    resolveReferences();
    checkCycles();
}

void SceneReader::readHeader() {
    if (scene_.lineCount() == 0) throw SceneFileError(1, "empty file, not a LightWave scene");
    if (scene_.lineView(0) != "LWSC") fail(0, "not a LightWave scene (the first line is not LWSC)");
    if (scene_.lineCount() < 2) fail(1, "the file ends before the version line (truncated file?)");
    uint64_t version = 0;
    std::string_view text = scene_.lineView(1);
    if (!parseDecimal(text, 1000, &version)) fail(1, "the version line " + quoted(text) + " is not a number");
    if (version < 1 || version > 8 || version == 6 || version == 7) {
        fail(1, "unknown scene version " + std::string(text) + " (versions 1 to 5 and 8 are read)");
    }
    scene_.version = static_cast<int>(version);
}

void SceneReader::readLine(size_t index, std::string_view text) {
    if (readPluginLine(index, text) || readBlockLine(index, text)) return;
    meshBlockMayFollow_ = false;
    if (text.empty() || text[0] == ' ' || text[0] == '\t') {
        own(index, current_);
        return;
    }
    readStatement(index, text);
}

// Each line is owned once, in order; a run of empty lines of one owner is
// remembered, for a bone's section that ends after it.
void SceneReader::own(size_t index, int owner) {
    std::vector<OwnerRun> &runs = scene_.owners;
    if (runs.back().owner != owner) runs.push_back({static_cast<uint32_t>(index), owner});
    if (!lineEmpty_) {
        blankFrom_ = index + 1;
        return;
    }
    if (blankFrom_ < index && blankOwner_ == owner) return;
    blankFrom_ = index;
    blankOwner_ = owner;
}

// The empty lines before index that the item `from` owns go to the owner of
// line index, which is owned already.
void SceneReader::giveBlankTail(size_t index, int from) {
    std::vector<OwnerRun> &runs = scene_.owners;
    size_t first = blankFrom_;
    if (first >= index || blankOwner_ != from || runs.size() < 2 || runs.back().first != index) return;
    OwnerRun &blanks = runs[runs.size() - 2];
    runs.back().first = static_cast<uint32_t>(first);
    if (blanks.first < first) return;
    runs.erase(runs.end() - 2);
    if (runs.size() >= 2 && runs[runs.size() - 2].owner == runs.back().owner) runs.pop_back();
}

// Inside a Plugin block every line is the plug-in's own data, up to the
// line that starts with EndPlugin; a PluginEnabled line after it still
// belongs to the block.
bool SceneReader::readPluginLine(size_t index, std::string_view text) {
    if (inPlugin_) {
        own(index, pluginOwner_);
        if (text.compare(0, 9, "EndPlugin") == 0) {
            inPlugin_ = false;
            afterEndPlugin_ = true;
            if (pluginIsDisplacement_) scene_.displacementHandlers.back().end = static_cast<uint32_t>(index + 1);
        }
        return true;
    }
    if (!afterEndPlugin_) return false;
    afterEndPlugin_ = false;
    if (text.compare(0, 14, "PluginEnabled ") != 0) return false;
    own(index, pluginOwner_);
    if (pluginIsDisplacement_) scene_.displacementHandlers.back().end = static_cast<uint32_t>(index + 1);
    return true;
}

bool SceneReader::readBlockLine(size_t index, std::string_view text) {
    size_t first = text.find_first_not_of(" \t");
    bool opens = first != std::string_view::npos && text[first] == '{';
    bool closes = first != std::string_view::npos && text.substr(first) == "}";
    if (depth_ == 0 && !opens && !closes) return false;
    own(index, current_);
    if (opens) {
        if (depth_ == 0) {
            blockLine_ = index;
            inMeshBlock_ = meshBlockMayFollow_;
        }
        ++depth_;
    } else if (closes) {
        if (depth_ == 0) fail(index, "\"}\" without an open block");
        --depth_;
    }
    if (inMeshBlock_) scene_.meshOnlyLines.back().second = static_cast<uint32_t>(index + 1);
    if (depth_ == 0) inMeshBlock_ = false;
    meshBlockMayFollow_ = false;
    return true;
}

// Blank lines at the end of a bone's section separate it from what follows,
// so they go with what follows: removing the bone leaves the separator.
void SceneReader::readStatement(size_t index, std::string_view text) {
    int before = current_;
    size_t blankFrom = blankFrom_;
    int blankOwner = blankOwner_;
    readStatementOf(index, text);
    if (before < 0 || current_ == before || scene_.items[before].kind != FileItemKind::Bone) return;
    blankFrom_ = blankFrom;
    blankOwner_ = blankOwner;
    giveBlankTail(index, before);
    blankFrom_ = index + 1;
    blankOwner_ = current_;
}

void SceneReader::readStatementOf(size_t index, std::string_view text) {
    std::pair<std::string_view, std::string_view> parts = splitWord(text);
    Keyword keyword = keywordOf(parts.first);
    if (keyword == Keyword::ShowCamera && !(scene_.version == 1 && cameras_ == 0 && objectsEnded_)) {
        keyword = Keyword::Other;
    }
    if (!takesName(keyword)) {
        std::string_view joined = joinedKeyword(parts.second);
        if (!joined.empty()) {
            fail(index, "two statements joined on one line: " + std::string(joined.substr(0, 40)) +
                            " is stuck to the number before it");
        }
    }
    enterSection(text, keyword);
    if (isDeclaration(keyword) || keyword == Keyword::ShowCamera) {
        readDeclaration(index, keyword, parts.second);
        return;
    }
    own(index, current_);
    if (keyword == Keyword::CurrentObject) {
        uint64_t ordinal = 0;
        if (!parseDecimal(numberField(parts.second), 0x0fffffff, &ordinal)) {
            fail(index, "CurrentObject needs an object number");
        }
        scene_.hasCurrentObject = true;
        scene_.currentObjectLine = index;
        scene_.currentObject = static_cast<int>(ordinal);  // an ordinal until finish()
        // Every one is checked: the last may be in a section that goes.
        if (ordinal >= highestCurrentObject_) {
            highestCurrentObject_ = ordinal;
            highestCurrentObjectLine_ = index;
        }
    }
    if (keyword == Keyword::Plugin) {
        startPlugin(index, text, parts.second);
        return;
    }
    if (current_ >= 0) readItemStatement(index, keyword, parts.first, parts.second);
}

// A bone ends only at the next declaration or at a line that only its
// object has.
void SceneReader::enterSection(std::string_view text, Keyword keyword) {
    if (keyword == Keyword::GlobalStart && !objectsEnded_) {
        objectsEnded_ = true;
        current_ = -1;
    }
    if (!currentIs(FileItemKind::Bone)) return;
    bool objectLine = keyword == Keyword::ObjectOnly || keyword == Keyword::MeshOnly || keyword == Keyword::ShadowOptions ||
                      keyword == Keyword::ExcludeLight;
    if (keyword == Keyword::Plugin) {
        std::string_view rest = splitWord(text).second;
        objectLine = isObjectPluginClass(splitWord(rest).first);
    }
    if (objectLine || isDeclaration(keyword)) current_ = scene_.items[current_].owner;
}

void SceneReader::readItemStatement(size_t index, Keyword keyword, std::string_view word, std::string_view rest) {
    FileItem &item = scene_.items[current_];
    if (keyword == Keyword::ItemName) {
        bool own = (word == "LightName" && item.kind == FileItemKind::Light) ||
                   (word == "CameraName" && item.kind == FileItemKind::Camera) ||
                   (word == "BoneName" && item.kind == FileItemKind::Bone);
        if (own) setName(item, rest);
    }
    if (keyword == Keyword::ParentItem || keyword == Keyword::ParentObject || keyword == Keyword::TargetItem ||
        keyword == Keyword::GoalObject || keyword == Keyword::ExcludeLight) {
        readReference(index, keyword, word, rest);
    }
    if (keyword == Keyword::ShadowOptions && isObjectKind(item.kind)) {
        uint64_t bits = 0;
        if (!parseDecimal(numberField(rest), 0xffffffffu, &bits)) {
            fail(index, "ShadowOptions needs a number, not " + quoted(rest));
        }
        item.hasShadowLine = true;
        item.shadowLine = static_cast<uint32_t>(index);
        item.shadows = static_cast<uint32_t>(bits);
    }
    if (keyword == Keyword::MeshOnly && item.kind == FileItemKind::LoadedObject) {
        uint32_t line = static_cast<uint32_t>(index);
        addRow(scene_.meshOnlyLines, item.meshOnlyLines, LineRange(line, line + 1));
        meshBlockMayFollow_ = true;
    }
}

// ParentItem, TargetItem and ExcludeLight hold IDs from version 3; GoalObject
// an ID from version 4 and a 1-based object ordinal before; ParentObject an
// ordinal up to version 2. Elsewhere the line is only kept.
void SceneReader::readReference(size_t index, Keyword keyword, std::string_view word, std::string_view rest) {
    FileItem &item = scene_.items[current_];
    int version = scene_.version;
    bool ordinal = keyword == Keyword::ParentObject || (keyword == Keyword::GoalObject && version <= 3);
    if (keyword == Keyword::ParentObject ? version > 2 : version < 3) return;
    // What ParentObject means on a bone is not known: a bone stays with its object.
    if (keyword == Keyword::ParentObject && item.kind == FileItemKind::Bone) return;
    Reference reference;
    reference.keyword = keyword;
    reference.item = current_;
    reference.line = index;
    reference.isOrdinal = ordinal;
    uint64_t number = 0;
    // A goal ordinal of 0 names no goal.
    uint64_t lowest = keyword == Keyword::GoalObject ? 0 : 1;
    std::string_view field = numberField(rest);
    if (ordinal ? !parseDecimal(field, 0x0fffffff, &number) || number < lowest : !parseHexId(field, &reference.value)) {
        fail(index, std::string(word) + " needs " + (ordinal ? "an object number" : "an 8-digit hex item ID") +
                        ", not " + quoted(rest));
    }
    if (ordinal) reference.value = static_cast<uint32_t>(number);
    if (keyword == Keyword::ParentItem || keyword == Keyword::ParentObject) {
        if (item.hasParentLine) fail(index, "a second parent line for the same item");
        item.hasParentLine = true;
        item.parentLine = static_cast<uint32_t>(index);
    }
    if (keyword == Keyword::TargetItem) {
        scene_.targetLines.emplace_back(static_cast<uint32_t>(index), reference.value);
        targetOwners_.push_back(static_cast<uint32_t>(current_));
    }
    references_.push_back(reference);
}

void SceneReader::startPlugin(size_t index, std::string_view text, std::string_view rest) {
    std::pair<std::string_view, std::string_view> classAndRest = splitWord(rest);
    std::pair<std::string_view, std::string_view> slotAndServer = splitWord(classAndRest.second);
    uint64_t slot = 0;
    if (classAndRest.first.empty() || !parseDecimal(slotAndServer.first, 0xffff, &slot) || slot < 1 ||
        slotAndServer.second.empty()) {
        fail(index, "a Plugin line needs a class, a slot number from 1 and a server name: Plugin " + quoted(rest));
    }
    inPlugin_ = true;
    pluginLine_ = index;
    pluginOwner_ = current_;
    pluginIsDisplacement_ = classAndRest.first == "DisplacementHandler" && current_ >= 0 &&
                            isObjectKind(scene_.items[current_].kind);
    if (!pluginIsDisplacement_) return;
    PluginBlock block;
    block.lineBegin = lineBegin_;
    block.first = static_cast<uint32_t>(index);
    block.end = static_cast<uint32_t>(index + 1);
    block.slotBegin = static_cast<uint32_t>(slotAndServer.first.data() - text.data());
    block.slotLength = static_cast<uint8_t>(slotAndServer.first.size());
    block.slot = static_cast<uint16_t>(slot);
    block.serverBegin = static_cast<uint32_t>(slotAndServer.second.data() - text.data());
    block.serverLength = static_cast<uint32_t>(slotAndServer.second.size());
    addRow(scene_.displacementHandlers, scene_.items[current_].displacementHandlers, block);
}

// Reads the ID a version-4 declaration writes first in rest and takes it off.
int SceneReader::addItem(FileItemKind kind, size_t index, std::string_view *rest) {
    FileItem item;
    item.kind = kind;
    item.declarationLine = static_cast<uint32_t>(index);
    item.declarationBegin = lineBegin_;
    uint32_t place = 0;
    if (isObjectKind(kind)) place = static_cast<uint32_t>(objects_.size());
    if (kind == FileItemKind::Light) place = lights_;
    if (kind == FileItemKind::Camera) place = cameras_;
    size_t objectPlace = 0;
    if (kind == FileItemKind::Bone) {  // its object is the last one declared
        objectPlace = objects_.size() - 1;
        item.owner = objects_.back();
        place = bonesOf_.back();
    }
    if (scene_.version >= 4) {
        std::pair<std::string_view, std::string_view> parts = splitWord(*rest);
        if (!parseHexId(parts.first, &item.id) || (item.id >> 28) != idTypeDigit(kind)) {
            fail(index, "the declaration needs the 8-digit hex ID of " + std::string(kindWord(kind)) + ", not " +
                            quoted(parts.first));
        }
        item.idBegin = static_cast<uint8_t>(lineOffsetOf(parts.first));
        *rest = parts.second;
    } else if (kind == FileItemKind::Bone) {
        if (place >= implicitBonesPerObject || objectPlace >= implicitObjectsWithBones) {
            fail(index, "too many bones or objects for bone IDs");
        }
        item.id = implicitBoneId(static_cast<uint32_t>(objectPlace), place);
    } else {
        if (place > 0x0fffffff) fail(index, "too many items of one type for item IDs");
        item.id = implicitItemId(kind, place);
    }
    if (!byId_.emplace(item.id, static_cast<int>(scene_.items.size())).second) {
        fail(index, "item ID " + fileIdText(item.id) + " is declared twice");
    }
    scene_.items.push_back(std::move(item));
    int itemIndex = static_cast<int>(scene_.items.size()) - 1;
    if (isObjectKind(kind)) {
        objects_.push_back(itemIndex);
        bonesOf_.push_back(0);
    }
    if (kind == FileItemKind::Light) ++lights_;
    if (kind == FileItemKind::Camera) ++cameras_;
    if (kind == FileItemKind::Bone) ++bonesOf_.back();
    return itemIndex;
}

// Sections come in the order Layout writes them: the objects, each with its
// bones, then the global settings, the lights and the cameras.
void SceneReader::readDeclaration(size_t index, Keyword keyword, std::string_view rest) {
    const char *wrongPlace = nullptr;
    if (keyword == Keyword::AddBone && !(currentIs(FileItemKind::Bone) || (current_ >= 0 && isObjectKind(scene_.items[current_].kind)))) {
        wrongPlace = "AddBone outside an object (a bone's section stands inside its object's)";
    } else if ((keyword == Keyword::LoadObject || keyword == Keyword::LoadObjectLayer ||
                keyword == Keyword::AddNullObject) && objectsEnded_) {
        wrongPlace = "an object declared after the global settings (the objects come first)";
    } else if ((keyword == Keyword::AddLight || keyword == Keyword::AddCamera) && !objectsEnded_) {
        wrongPlace = keyword == Keyword::AddLight ? "a light declared before the global settings that end the objects"
                                                  : "a camera declared before the global settings that end the objects";
    } else if (keyword == Keyword::AddLight && cameras_ > 0) {
        wrongPlace = "a light declared after a camera (the lights come first)";
    }
    if (wrongPlace) fail(index, wrongPlace);
    int item = -1;
    if (keyword == Keyword::LoadObject || keyword == Keyword::LoadObjectLayer) {
        uint16_t layer = 0;
        if (keyword == Keyword::LoadObjectLayer) {
            std::pair<std::string_view, std::string_view> parts = splitWord(rest);
            uint64_t number = 0;
            if (!parseDecimal(parts.first, 0xffff, &number) || number < 1) {
                fail(index, "LoadObjectLayer needs a layer number from 1, not " + quoted(parts.first));
            }
            layer = static_cast<uint16_t>(number);
            rest = parts.second;
        }
        item = addItem(FileItemKind::LoadedObject, index, &rest);
        if (rest.empty()) fail(index, std::string(keyword == Keyword::LoadObject ? "LoadObject" : "LoadObjectLayer") +
                                          " without a file name");
        scene_.items[item].layer = layer;
        scene_.items[item].pathBegin = static_cast<uint8_t>(lineOffsetOf(rest));
        setName(scene_.items[item], loadedObjectName(rest));
    } else if (keyword == Keyword::AddNullObject) {
        item = addItem(FileItemKind::NullObject, index, &rest);
        setName(scene_.items[item], rest);
    } else if (keyword == Keyword::AddBone) {
        item = addItem(FileItemKind::Bone, index, &rest);
    } else if (keyword == Keyword::AddLight) {
        item = addItem(FileItemKind::Light, index, &rest);
    } else {
        // AddCamera, or the first line of the single camera of version 1.
        if (keyword == Keyword::ShowCamera) rest = {};
        item = addItem(FileItemKind::Camera, index, &rest);
        if (keyword == Keyword::ShowCamera) scene_.items[item].defaultName = true;
    }
    current_ = item;
    own(index, item);
}

void SceneReader::finish() {
    size_t last = scene_.lineCount() - 1;
    if (inPlugin_) fail(pluginLine_, "this Plugin block has no EndPlugin line (truncated file?)");
    if (depth_ > 0) fail(blockLine_, "the block opened here is never closed (truncated file?)");
    if (!objectsEnded_) {
        fail(last, "the file ends inside the object list, before the global settings (truncated file?)");
    }
    if (scene_.hasCurrentObject) {
        if (objects_.empty()) {
            scene_.currentObject = -1;
        } else if (highestCurrentObject_ >= objects_.size()) {
            scene_.currentObject = -1;
            scene_.currentObjectStale = true;
            scene_.staleCurrentObjectLine = highestCurrentObjectLine_;
        } else {
            scene_.currentObject = objects_[static_cast<size_t>(scene_.currentObject)];
        }
    }
}

// An object's target lines may stand on both sides of its bones' sections:
// the rows are put in item order, each item's in line order.
void SceneReader::groupTargets() {
    std::vector<TargetLine> &rows = scene_.targetLines;
    if (!std::is_sorted(targetOwners_.begin(), targetOwners_.end())) {
        std::vector<uint32_t> order(rows.size());
        for (size_t k = 0; k < order.size(); ++k) order[k] = static_cast<uint32_t>(k);
        std::stable_sort(order.begin(), order.end(),
                         [&](uint32_t a, uint32_t b) { return targetOwners_[a] < targetOwners_[b]; });
        std::vector<TargetLine> grouped;
        std::vector<uint32_t> owners;
        grouped.reserve(rows.size());
        owners.reserve(rows.size());
        for (uint32_t k : order) {
            grouped.push_back(rows[k]);
            owners.push_back(targetOwners_[k]);
        }
        rows.swap(grouped);
        targetOwners_.swap(owners);
    }
    for (size_t k = 0; k < rows.size(); ++k) {
        TableRange &range = scene_.items[targetOwners_[k]].targetLines;
        if (range.count == 0) range.first = static_cast<uint32_t>(k);
        ++range.count;
    }
}

void SceneReader::resolveReferences() {
    for (FileItem &item : scene_.items) {
        if (item.kind == FileItemKind::Bone) item.parent = item.owner;
    }
    for (const Reference &reference : references_) {
        int target = -1;
        if (reference.isOrdinal) {
            if (reference.value > objects_.size()) {
                fail(reference.line, scene_.lineText(reference.line) + " names no object");
            }
            if (reference.value == 0) continue;
            target = objects_[reference.value - 1];
        } else {
            auto found = byId_.find(reference.value);
            if (found != byId_.end()) target = found->second;
        }
        checkReference(reference, target);
        if (reference.keyword == Keyword::ParentItem || reference.keyword == Keyword::ParentObject) {
            scene_.items[reference.item].parent = target;
        }
    }
}

// A target that is not in the scene is kept as written: nothing depends on
// it. Any item may parent any other; a goal must be an object, an excluded
// light a light.
void SceneReader::checkReference(const Reference &reference, int target) {
    // The line's text is found only for a fault.
    auto line = [&] { return scene_.lineText(reference.line); };
    if (target < 0) {
        if (reference.keyword == Keyword::TargetItem) return;
        fail(reference.line, line() + " names no item in the scene");
    }
    const FileItem &named = scene_.items[target];
    if (reference.keyword == Keyword::GoalObject && !isObjectKind(named.kind)) {
        fail(reference.line, line() + " names " + kindWord(named.kind) + ", not an object");
    }
    if (reference.keyword == Keyword::ExcludeLight && named.kind != FileItemKind::Light) {
        fail(reference.line, line() + " names " + kindWord(named.kind) + ", not a light");
    }
}

// Follows each chain of parents once; a chain that comes back to an item
// still being followed is a cycle.
void SceneReader::checkCycles() {
    enum : char { unseen, following, done };
    std::vector<char> state(scene_.items.size(), unseen);
    for (size_t start = 0; start < scene_.items.size(); ++start) {
        int item = static_cast<int>(start);
        while (item >= 0 && state[item] == unseen) {
            state[item] = following;
            item = scene_.items[item].parent;
        }
        if (item >= 0 && state[item] == following) {
            const FileItem &closing = scene_.items[item];
            size_t line = closing.hasParentLine ? closing.parentLine : closing.declarationLine;
            fail(line, "the parents make a cycle: item " + fileIdText(closing.id) + " is its own ancestor");
        }
        for (item = static_cast<int>(start); item >= 0 && state[item] == following; item = scene_.items[item].parent) {
            state[item] = done;
        }
    }
}

// The text has its lines; on running out of memory (a 32-bit build and a
// large scene) the reader says so instead of aborting.
SceneFile readStructure(SceneFile scene) {
    SceneReader reader(scene);
    reader.read();
    // As the lines: they grew by doubling.
    scene.items.shrink_to_fit();
    scene.displacementHandlers.shrink_to_fit();
    scene.meshOnlyLines.shrink_to_fit();
    scene.targetLines.shrink_to_fit();
    scene.owners.shrink_to_fit();
    return scene;
}

// The line marks made once at about their size: the line density of the
// first piece, over the whole file, with an eighth to spare.
void reserveLines(SceneLineIndex &lines, std::string_view firstPiece, uint64_t fileSize) {
    if (firstPiece.empty()) return;
    double breaks = static_cast<double>(std::count(firstPiece.begin(), firstPiece.end(), '\n')) + 1;
    double estimate = breaks * static_cast<double>(fileSize) / static_cast<double>(firstPiece.size()) * 1.125;
    estimate = std::min(estimate, static_cast<double>(fileSize) + 1) / SceneLineIndex::markEvery + 1;
    lines.marks.reserve(static_cast<size_t>(estimate));
}

}  // namespace

SceneFile parseSceneText(std::vector<char> bytes) {
    size_t size = bytes.size();
    try {
        SceneFile scene;
        scene.bytes = std::move(bytes);
        scene.lineIndex = splitSceneLines(scene.text());
        return readStructure(std::move(scene));
    } catch (const std::bad_alloc &) {
        throwTooLarge(size);
    }
}

SceneFile parseSceneText(std::string_view text) {
    try {
        return parseSceneText(std::vector<char>(text.begin(), text.end()));
    } catch (const std::bad_alloc &) {
        throwTooLarge(text.size());
    }
}

// Read in pieces, each cut into lines as it comes, so that a bad line stops
// the reading where it stands.
SceneFile readSceneFile(const std::string &path) {
    SceneFile scene;
    SceneLineCutter cutter(scene.lineIndex);
    readFileBytes(path, scene.bytes, [&](std::string_view read, uint64_t fileSize) {
        if (scene.lineIndex.count == 0) reserveLines(scene.lineIndex, read, fileSize);
        cutter.cut(read);
    });
    try {
        cutter.finish(scene.text());
        return readStructure(std::move(scene));
    } catch (const std::bad_alloc &) {
        throwTooLarge(scene.bytes.size());
    }
}
