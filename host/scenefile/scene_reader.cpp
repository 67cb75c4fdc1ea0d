// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
//
// One pass over the lines, with no recursion: the current section (scene,
// object, bone, light, camera), the brace depth and whether a Plugin block is
// open decide how each line is read. Parents are resolved after the pass,
// since a parent may come later in the file than its child.
#include "scenefile/scene_reader.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <unordered_map>

#include "scenefile/scene_lines.h"

namespace {

// Lines seen inside bone sections; any other statement ends the bone and
// belongs to its object again (object settings resume after the bones).
const std::set<std::string> boneKeywords = {
    "BoneName", "ShowBone", "SchematicPosition", "ItemLock", "BoneActive", "BoneRestPosition",
    "BoneRestDirection", "BoneRestLength", "BoneStrength", "ScaleBoneStrength", "BoneLimitedRange",
    "BoneMinRange", "BoneMaxRange", "BoneJointComp", "BoneJointCompParent", "BoneMuscleFlex",
    "BoneMuscleFlexParent", "BoneType", "BoneWeightMapName", "BoneWeightMapOnly",
    "BoneNormalization", "BoneMotion", "NumChannels", "Channel", "LockedChannels", "HController",
    "PController", "BController", "HLimits", "PLimits", "BLimits", "IKAnchor", "PivotPosition",
    "PivotRotation", "ParentItem", "ParentObject", "IKInitCustomFrame", "GoalStrength", "IKFKBlending", "IKSoftMin",
    "IKSoftMax", "CtrlPosItemBlend", "CtrlRotItemBlend", "CtrlScaleItemBlend", "PathAlignLookAhead",
    "PathAlignMaxLookSteps", "PathAlignReliableDist", "IKInitialState", "UseIKChainValues"};

// Statements that only an object with geometry has; with the block that a
// statement may own on the following lines.
const std::set<std::string> meshOnlyKeywords = {
    "SubPatchLevel", "APSDisplay", "APSRender", "NodeDisplacement", "NodeDisplacementOrder",
    "PolygonEdgeFlags", "PolygonEdgeThickness", "PolygonEdgeColor", "PolygonEdgesZScale",
    "EdgeNominalDistance", "NodeEdges"};

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Exactly eight hex digits, so stoul cannot throw and the value fits 32 bits. The length test also
// refuses shortened IDs. On failure id is left as it was.
bool parseHexId(const std::string &text, uint32_t *id) {
    if (text.size() != 8) return false;
    for (char c : text) {
        if (!isHexDigit(c)) return false;
    }
    *id = static_cast<uint32_t>(std::stoul(text, nullptr, 16));
    return true;
}

// Ten digits at most, so stoll cannot overflow. Signs and blanks are refused. A number above
// highest is still stored in value, so callers must test the result before using it.
bool parseDecimal(const std::string &text, long long highest, long long *value) {
    if (text.empty() || text.size() > 10) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    *value = std::stoll(text);
    return *value <= highest;
}

// The first blank-separated word of text and the rest after one blank.
std::pair<std::string, std::string> splitWord(const std::string &text) {
    // Only the first space splits: "Plugin DisplacementHandler 1 My Server" gives "Plugin" and
    // "DisplacementHandler 1 My Server". Later blanks stay in the rest, which keeps names with
    // spaces whole.
    size_t blank = text.find(' ');
    if (blank == std::string::npos) return {text, ""};
    return {text.substr(0, blank), text.substr(blank + 1)};
}

std::string trimmedLeft(const std::string &text) {
    size_t first = text.find_first_not_of(" \t");
    return first == std::string::npos ? "" : text.substr(first);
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

// The top hex digit of an item ID. addItem checks written IDs against it and builds IDs from it
// for files that hold none.
uint32_t typeDigit(FileItemKind kind) {
    switch (kind) {
    case FileItemKind::LoadedObject:
    case FileItemKind::NullObject: return 1;
    case FileItemKind::Light: return 2;
    case FileItemKind::Camera: return 3;
    case FileItemKind::Bone: return 4;
    }
    return 0;
}

// A parent line kept until all items are known. The value is an item ID or an object ordinal, as
// isOrdinal says, and line is a 0-based index for error messages.
struct ParentReference {
    int item = 0;
    size_t line = 0;
    bool isOrdinal = false;  // ParentObject: 1-based object ordinal
    uint32_t value = 0;
};

// Fills a SceneFile whose text and lines are already set. It serves for one read, since its state
// is not reset. Items are remembered by index, not by pointer, because the items vector may move
// its contents as it grows.
class SceneReader {
public:
    explicit SceneReader(SceneFile &scene) : scene_(scene) {}
    void read();

private:
    void readHeader();
    void readLine(size_t index);
    void readStatement(size_t index, const std::string &text);
    void readStatementOf(size_t index, const std::string &text);
    void readDeclaration(size_t index, const std::string &word, const std::string &rest);
    void readItemStatement(size_t index, const std::string &word, const std::string &rest);
    void startPlugin(size_t index, const std::string &rest);
    void finish();
    void resolveParents();
    void checkCycles();

    int addItem(FileItemKind kind, size_t index, std::string *rest);
    bool currentIs(FileItemKind kind) const {
        return current_ >= 0 && scene_.items[current_].kind == kind;
    }
    bool currentIsObject() const {
        return currentIs(FileItemKind::LoadedObject) || currentIs(FileItemKind::NullObject);
    }
    // Takes a 0-based line index and reports it counted from 1.
    [[noreturn]] void fail(size_t index, const std::string &what) const {
        throw SceneFileError(index + 1, what);
    }

    SceneFile &scene_;
    int current_ = -1;        // item whose section the line is in; -1: scene level
    // An index into objects_ and bonesOf_, unlike current_, which is an index into the scene's
    // items.
    int currentObject_ = -1;  // the object that bones belong to
    // Set by the first global setting; from then on AddBone is refused.
    bool objectsEnded_ = false;
    size_t depth_ = 0;
    // Line of the outermost open brace, which finish names if the block is not closed.
    size_t blockLine_ = 0;
    // True just for the line after a mesh-only statement, where its block would have to open.
    bool meshBlockMayFollow_ = false;
    bool inMeshBlock_ = false;
    bool inPlugin_ = false;
    size_t pluginLine_ = 0;
    // -1 for a plug-in at scene level.
    int pluginOwner_ = -1;
    bool pluginIsDisplacement_ = false;
    bool afterEndPlugin_ = false;
    std::vector<int> objects_;  // item indices of the objects, in file order
    // Grows in step with objects_; an entry is also the ordinal of that object's next bone.
    std::vector<int> bonesOf_;  // per object ordinal: bones so far
    int lights_ = 0;
    int cameras_ = 0;
    std::unordered_map<uint32_t, int> byId_;
    std::vector<ParentReference> parents_;
};

// The header comes first because the version decides how IDs and parent lines are read. lineOwner
// is sized before readLine writes to it, and cycles can be looked for only when the parents are
// resolved.
void SceneReader::read() {
    readHeader();
    scene_.lineOwner.assign(scene_.lines.size(), -1);
    // The two header lines are skipped and keep the owner -1.
    for (size_t index = 2; index < scene_.lines.size(); ++index) readLine(index);
    finish();
    resolveParents();
    checkCycles();
}

void SceneReader::readHeader() {
    if (scene_.lines.empty()) throw SceneFileError(1, "empty file, not a LightWave scene");
    if (scene_.lineText(0) != "LWSC") fail(0, "not a LightWave scene (the first line is not LWSC)");
    if (scene_.lines.size() < 2) fail(1, "the file ends before the version line (truncated file?)");
    long long version = 0;
    std::string text = scene_.lineText(1);
    if (!parseDecimal(text, 1000, &version)) fail(1, "the version line \"" + text + "\" is not a number");
    if (version < 1 || version > 8 || version == 6 || version == 7) {
        fail(1, "unknown scene version " + text + " (versions 1 to 5 and 8 are read)");
    }
    scene_.version = static_cast<int>(version);
}

void SceneReader::readLine(size_t index) {
    std::string text = scene_.lineText(index);
    // Tested before all else, so braces or words such as AddLight in a plug-in's data open no
    // block and start no item.
    if (inPlugin_) {
        scene_.lineOwner[index] = pluginOwner_;
        if (text.compare(0, 9, "EndPlugin") == 0) {
            inPlugin_ = false;
            afterEndPlugin_ = true;
            // end is one past the last line of the block: with EndPlugin at index 12 it is 13.
            if (pluginIsDisplacement_) scene_.items[pluginOwner_].displacementHandlers.back().end = index + 1;
        }
        return;
    }
    if (afterEndPlugin_) {
        afterEndPlugin_ = false;
        // PluginEnabled belongs to the block only when it follows EndPlugin directly. It then
        // moves the end by one more line, from 13 to 14 in a block that closed at index 12, so the
        // line goes wherever the block goes.
        if (text.compare(0, 14, "PluginEnabled ") == 0) {
            scene_.lineOwner[index] = pluginOwner_;
            if (pluginIsDisplacement_) scene_.items[pluginOwner_].displacementHandlers.back().end = index + 1;
            return;
        }
    }
    std::string trimmed = trimmedLeft(text);
    // A line that starts with "{" opens one level whatever follows the brace, while a closing line
    // must hold nothing but "}" after its indent.
    bool opens = !trimmed.empty() && trimmed[0] == '{';
    bool closes = trimmed == "}";
    // Lines inside a block are not read as statements; they just go to the current section.
    if (depth_ > 0 || opens || closes) {
        scene_.lineOwner[index] = current_;
        if (opens) {
            if (depth_ == 0) {
                blockLine_ = index;
                // Decided at the outermost brace, so nested blocks stay part of the mesh-only
                // range.
                inMeshBlock_ = meshBlockMayFollow_;
            }
            ++depth_;
        } else if (closes) {
            if (depth_ == 0) fail(index, "\"}\" without an open block");
            --depth_;
        }
        // Must come before the flag is cleared, so that the closing brace is included. A statement
        // at index 20 starts as the range 20 to 21; a block from 21 to 25 stretches it to 26.
        if (inMeshBlock_) scene_.items[current_].meshOnlyLines.back().second = index + 1;
        if (depth_ == 0) inMeshBlock_ = false;
        meshBlockMayFollow_ = false;
        return;
    }
    // A line without a brace ends the wait, so a later block is not taken for the mesh statement's
    // own.
    meshBlockMayFollow_ = false;
    if (text.empty() || text[0] == ' ' || text[0] == '\t') {
        scene_.lineOwner[index] = current_;
        return;
    }
    readStatement(index, text);
}

// Blank lines at the end of a bone's section separate it from what follows,
// so they go with what follows: removing the bone leaves the separator.
void SceneReader::readStatement(size_t index, const std::string &text) {
    int before = current_;
    readStatementOf(index, text);
    // Goes on only when this statement has just ended a bone's section; for other items the blank
    // lines stay where they are.
    if (before < 0 || current_ == before || scene_.items[before].kind != FileItemKind::Bone) return;
    // The test lowers line after comparing it, so the walk starts just above the statement and
    // stops at 0 without wrapping. It also stops at a line that is not empty or has another owner.
    // The new owner may be -1, the scene itself.
    for (size_t line = index; line-- > 0 && scene_.lineOwner[line] == before && scene_.lines[line].length == 0;) {
        scene_.lineOwner[line] = current_;
    }
}

void SceneReader::readStatementOf(size_t index, const std::string &text) {
    std::pair<std::string, std::string> parts = splitWord(text);
    const std::string &word = parts.first;
    const std::string &rest = parts.second;
    // Declarations return early because readDeclaration sets the section and the line's owner
    // itself. ShowCamera counts as one only in version 1, after the objects and while there is no
    // camera yet; otherwise it is an ordinary statement.
    if (word == "LoadObject" || word == "LoadObjectLayer" || word == "AddNullObject" || word == "AddBone" ||
        word == "AddLight" || word == "AddCamera" ||
        (word == "ShowCamera" && scene_.version == 1 && cameras_ == 0 && objectsEnded_)) {
        readDeclaration(index, word, rest);
        return;
    }
    // Acts on the first of these words only, and before the owner is stored, so the line itself
    // already belongs to the scene. A later one leaves the current section alone.
    if (!objectsEnded_ && (word == "AmbientColor" || word == "GlobalMipmapMultiplier")) {
        objectsEnded_ = true;
        current_ = -1;
    }
    if (word == "CurrentObject") {
        long long ordinal = 0;
        if (!parseDecimal(rest, 0x0fffffff, &ordinal)) fail(index, "CurrentObject needs an object number");
        scene_.hasCurrentObject = true;
        scene_.currentObjectLine = index;
        // If the statement is repeated, the last one counts.
        scene_.currentObject = static_cast<int>(ordinal);  // an ordinal until finish()
    }
    // A word that bones do not use hands the section back to the owning object. ShadowOptions
    // after the last bone therefore sets the object's shadows. An ItemMotionHandler is the one
    // plug-in that stays with the bone.
    if (currentIs(FileItemKind::Bone)) {
        bool bonePlugin = word == "Plugin" && splitWord(rest).first == "ItemMotionHandler";
        if (!bonePlugin && !boneKeywords.count(word)) current_ = scene_.items[current_].owner;
    }
    // Stored after both possible section changes, so the line goes to the section it really
    // belongs to.
    scene_.lineOwner[index] = current_;
    if (word == "Plugin") {
        startPlugin(index, rest);
        return;
    }
    if (current_ >= 0) readItemStatement(index, word, rest);
}

// Statements not handled here are passed over without error; their lines already have an owner.
void SceneReader::readItemStatement(size_t index, const std::string &word, const std::string &rest) {
    // The reference stays valid because nothing in this method adds to items.
    FileItem &item = scene_.items[current_];
    if (word == "LightName" && item.kind == FileItemKind::Light) item.name = rest;
    if (word == "CameraName" && item.kind == FileItemKind::Camera) item.name = rest;
    if (word == "BoneName" && item.kind == FileItemKind::Bone) item.name = rest;
    // What ParentObject means on a bone is not known: a bone stays with its object.
    bool parentObject = word == "ParentObject" && scene_.version <= 2 && item.kind != FileItemKind::Bone;
    // ParentItem counts from version 3 and holds an ID; ParentObject counts up to version 2 and
    // holds an ordinal. Outside those versions the line is left unread.
    if ((word == "ParentItem" && scene_.version >= 3) || parentObject) {
        ParentReference reference;
        reference.item = current_;
        reference.line = index;
        reference.isOrdinal = word == "ParentObject";
        long long ordinal = 0;
        // The condition picks one of two failure tests. An ordinal fails if it is no number or is
        // 0, since ParentObject counts from 1; an ID fails if it is not eight hex digits.
        if (reference.isOrdinal ? !parseDecimal(rest, 0x0fffffff, &ordinal) || ordinal < 1
                                : !parseHexId(rest, &reference.value)) {
            fail(index, word + " needs " + (reference.isOrdinal ? "an object number from 1" : "an 8-digit hex item ID") +
                            ", not \"" + rest + "\"");
        }
        if (reference.isOrdinal) reference.value = static_cast<uint32_t>(ordinal);
        // With one parent line per item, parentLine is sure to be the line that set the parent,
        // which the cycle error relies on.
        if (item.hasParentLine) fail(index, "a second parent line for the same item");
        item.hasParentLine = true;
        item.parentLine = index;
        parents_.push_back(reference);
    }
    if (word == "TargetItem" && scene_.version >= 3) {
        uint32_t id = 0;
        if (!parseHexId(rest, &id)) fail(index, "TargetItem needs an 8-digit hex item ID, not \"" + rest + "\"");
        // The ID is kept as written and is not matched to an item here.
        item.targetLines.push_back({index, id});
    }
    bool isObject = item.kind == FileItemKind::LoadedObject || item.kind == FileItemKind::NullObject;
    // Takes the full unsigned 32-bit range. If an object has several such lines, the last one
    // wins.
    if (word == "ShadowOptions" && isObject) {
        long long bits = 0;
        if (!parseDecimal(rest, 0xffffffffLL, &bits)) fail(index, "ShadowOptions needs a number, not \"" + rest + "\"");
        item.hasShadowLine = true;
        item.shadowLine = index;
        item.shadows = static_cast<uint32_t>(bits);
    }
    if (meshOnlyKeywords.count(word) && item.kind == FileItemKind::LoadedObject) {
        // The range covers just this line until readLine finds a block directly below and
        // stretches it.
        item.meshOnlyLines.push_back({index, index + 1});
        meshBlockMayFollow_ = true;
    }
}

// The owner is fixed at the start and holds for all lines up to EndPlugin.
void SceneReader::startPlugin(size_t index, const std::string &rest) {
    inPlugin_ = true;
    pluginLine_ = index;
    pluginOwner_ = current_;
    std::pair<std::string, std::string> classAndRest = splitWord(rest);
    // From "DisplacementHandler 1 My Server" the slot number 1 is split off and dropped, leaving
    // "My Server" as the server.
    std::pair<std::string, std::string> slotAndServer = splitWord(classAndRest.second);
    // Other classes, and handlers outside an object, are still skipped as plug-in blocks but leave
    // no record on an item.
    pluginIsDisplacement_ = classAndRest.first == "DisplacementHandler" && currentIsObject();
    if (!pluginIsDisplacement_) return;
    PluginBlock block;
    block.first = index;
    block.end = index + 1;
    block.server = slotAndServer.second;
    scene_.items[current_].displacementHandlers.push_back(block);
}

// Reads the ID a version-4 declaration writes first in rest and takes it off.
int SceneReader::addItem(FileItemKind kind, size_t index, std::string *rest) {
    FileItem item;
    item.kind = kind;
    item.declarationLine = index;
    // The item's 0-based place among those of its type, taken before the counters below are
    // raised. Both object kinds share one count.
    int ordinal = 0;
    if (kind == FileItemKind::LoadedObject || kind == FileItemKind::NullObject) ordinal = static_cast<int>(objects_.size());
    if (kind == FileItemKind::Light) ordinal = lights_;
    if (kind == FileItemKind::Camera) ordinal = cameras_;
    if (kind == FileItemKind::Bone) {
        // A bone goes to the object declared last, which must exist, and the object list must
        // still be open.
        if (currentObject_ < 0 || objectsEnded_) fail(index, "AddBone outside an object");
        item.owner = objects_[currentObject_];
        ordinal = bonesOf_[currentObject_];
    }
    if (scene_.version >= 4) {
        std::pair<std::string, std::string> parts = splitWord(*rest);
        // The top digit must match the kind: a light's ID starts with 2, so 10000000 on an
        // AddLight line is refused.
        if (!parseHexId(parts.first, &item.id) || (item.id >> 28) != typeDigit(kind)) {
            fail(index, "the declaration needs the 8-digit hex ID of " + std::string(kindWord(kind)) + ", not \"" +
                            parts.first + "\"");
        }
        item.idText = parts.first;
        *rest = parts.second;
    } else if (kind == FileItemKind::Bone) {
        // The bone's ordinal has 12 bits of the ID and the object's 16; larger values would spill
        // into the neighbouring digits.
        if (ordinal > 0xfff || currentObject_ > 0xffff) fail(index, "too many bones or objects for bone IDs");
        // The third bone of the second object, ordinals 2 and 1, gets 40020001.
        item.id = 0x40000000u | (static_cast<uint32_t>(ordinal) << 16) | static_cast<uint32_t>(currentObject_);
    } else {
        // The second light, ordinal 1, gets 20000001.
        item.id = (typeDigit(kind) << 28) | static_cast<uint32_t>(ordinal);
    }
    // The size before the push is the new item's index. A repeated ID is refused, because a
    // ParentItem naming it could mean two items.
    if (!byId_.emplace(item.id, static_cast<int>(scene_.items.size())).second) {
        fail(index, "item ID " + fileIdText(item.id) + " is declared twice");
    }
    scene_.items.push_back(item);
    int itemIndex = static_cast<int>(scene_.items.size()) - 1;
    if (kind == FileItemKind::LoadedObject || kind == FileItemKind::NullObject) {
        objects_.push_back(itemIndex);
        bonesOf_.push_back(0);
        // Changed by objects alone, so bones that follow one another all join the same object.
        currentObject_ = static_cast<int>(objects_.size()) - 1;
    }
    if (kind == FileItemKind::Light) ++lights_;
    if (kind == FileItemKind::Camera) ++cameras_;
    if (kind == FileItemKind::Bone) ++bonesOf_[currentObject_];
    return itemIndex;
}

void SceneReader::readDeclaration(size_t index, const std::string &word, const std::string &restText) {
    // A copy, since parts are taken off its front in order: layer, then ID, then path.
    // "LoadObjectLayer 2 10000003 Objects/car.lwo" in version 5 gives layer 2, that ID, the path
    // and the name "car".
    std::string rest = restText;
    int item = -1;
    if (word == "LoadObject" || word == "LoadObjectLayer") {
        int layer = 0;
        if (word == "LoadObjectLayer") {
            std::pair<std::string, std::string> parts = splitWord(rest);
            long long number = 0;
            // Written layers start at 1, so a layer of 0 marks a plain LoadObject.
            if (!parseDecimal(parts.first, 0xffff, &number) || number < 1) {
                fail(index, "LoadObjectLayer needs a layer number from 1, not \"" + parts.first + "\"");
            }
            layer = static_cast<int>(number);
            rest = parts.second;
        }
        item = addItem(FileItemKind::LoadedObject, index, &rest);
        // Tested after addItem, because the ID stands before the path.
        if (rest.empty()) fail(index, word + " without a file name");
        scene_.items[item].layer = layer;
        scene_.items[item].path = rest;
        scene_.items[item].name = loadedObjectName(rest);
    } else if (word == "AddNullObject") {
        item = addItem(FileItemKind::NullObject, index, &rest);
        scene_.items[item].name = rest;
    } else if (word == "AddBone") {
        item = addItem(FileItemKind::Bone, index, &rest);
    } else if (word == "AddLight") {
        item = addItem(FileItemKind::Light, index, &rest);
    } else {
        // AddCamera, or the first line of the single camera of version 1.
        if (word == "ShowCamera") rest.clear();
        item = addItem(FileItemKind::Camera, index, &rest);
        if (word == "ShowCamera") scene_.items[item].name = "Camera";
    }
    // Opens the new item's section; readStatement sees the change and can close a bone before it.
    current_ = item;
    scene_.lineOwner[index] = item;
}

void SceneReader::finish() {
    // The header check ensured at least two lines, so this cannot wrap.
    size_t last = scene_.lines.size() - 1;
    if (inPlugin_) fail(pluginLine_, "this Plugin block has no EndPlugin line (truncated file?)");
    if (depth_ > 0) fail(blockLine_, "the block opened here is never closed (truncated file?)");
    // One of the two global settings is required even in a scene without objects.
    if (!objectsEnded_) {
        fail(last, "the file ends inside the object list, before the global settings (truncated file?)");
    }
    if (scene_.hasCurrentObject) {
        // This ordinal starts at 0, unlike ParentObject: CurrentObject 0 is the first object. It
        // becomes an item index here, or -1 in a scene without objects.
        int ordinal = scene_.currentObject;
        if (objects_.empty()) {
            scene_.currentObject = -1;
        } else if (ordinal >= static_cast<int>(objects_.size())) {
            fail(scene_.currentObjectLine, "CurrentObject " + std::to_string(ordinal) + " names no object");
        } else {
            scene_.currentObject = objects_[ordinal];
        }
    }
}

void SceneReader::resolveParents() {
    for (FileItem &item : scene_.items) {
        // Set before the parent lines are applied, so a bone's own ParentItem line can replace its
        // object as parent.
        if (item.kind == FileItemKind::Bone) item.parent = item.owner;
    }
    for (const ParentReference &reference : parents_) {
        int parent = -1;
        if (reference.isOrdinal) {
            if (reference.value > objects_.size()) {
                fail(reference.line, "ParentObject " + std::to_string(reference.value) + " names no object");
            }
            // readItemStatement refused 0, so the subtraction stays in range.
            parent = objects_[reference.value - 1];
        } else {
            auto found = byId_.find(reference.value);
            if (found == byId_.end()) {
                // Cuts off "ParentItem " with its blank, 11 characters, to show the ID as written.
                fail(reference.line, "ParentItem " + scene_.lineText(reference.line).substr(11) + " names no item in the scene");
            }
            parent = found->second;
        }
        scene_.items[reference.item].parent = parent;
    }
}

// Follows each chain of parents once; a chain that comes back to an item
// still being followed is a cycle.
void SceneReader::checkCycles() {
    enum : char { unseen, following, done };
    std::vector<char> state(scene_.items.size(), unseen);
    for (size_t start = 0; start < scene_.items.size(); ++start) {
        int item = static_cast<int>(start);
        // Stops at the top of the chain or at an item seen before. Reaching a done item means the
        // rest of the chain was already followed.
        while (item >= 0 && state[item] == unseen) {
            state[item] = following;
            item = scene_.items[item].parent;
        }
        // Still following means the item was marked in this same walk. If A's parent is B and B's
        // is A, the walk marks both and returns to A.
        if (item >= 0 && state[item] == following) {
            const FileItem &closing = scene_.items[item];
            // A bone may have its parent from AddBone alone, so without a parent line its
            // declaration is named.
            size_t line = closing.hasParentLine ? closing.parentLine : closing.declarationLine;
            fail(line, "the parents make a cycle: item " + fileIdText(closing.id) + " is its own ancestor");
        }
        // Walks the chain again to mark it done; otherwise a later start that joins it would be
        // reported as a cycle. With two short visits per item the work stays linear.
        for (item = static_cast<int>(start); item >= 0 && state[item] == following; item = scene_.items[item].parent) {
            state[item] = done;
        }
    }
}

}  // namespace

SceneFileError::SceneFileError(size_t lineNumber, const std::string &what)
    : std::runtime_error(lineNumber ? "line " + std::to_string(lineNumber) + ": " + what : what), line(lineNumber) {}

// The index must be below lines.size(). The line ending is not part of the result.
std::string SceneFile::lineText(size_t index) const {
    return text.substr(lines[index].begin, lines[index].length);
}

std::string SceneFile::lineEnding(size_t index) const {
    return text.substr(lines[index].begin + lines[index].length, lines[index].endingLength);
}

// Pads to eight lower-case digits: 1 gives "00000001". The file's own spelling is kept in idText.
std::string fileIdText(uint32_t id) {
    char text[16];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(id));
    return text;
}

std::string loadedObjectName(const std::string &path) {
    // Cuts after the last slash, backslash or colon: "Work:Objects/Car.LWO" gives "Car".
    size_t cut = path.find_last_of("/\\:");
    std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
    // A name that is just ".lwo" is kept, so cutting the extension cannot leave it empty.
    if (name.size() > 4) {
        std::string extension = name.substr(name.size() - 4);
        for (char &c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (extension == ".lwo") name.resize(name.size() - 4);
    }
    return name;
}

SceneFile parseSceneText(std::string text) {
    SceneFile scene;
    // The lines are offsets into this text, so it is stored before they are cut and must not
    // change afterwards.
    scene.text = std::move(text);
    scene.lines = splitSceneLines(scene.text);
    SceneReader reader(scene);
    reader.read();
    return scene;
}

SceneFile readSceneFile(const std::string &path) {
    // Binary mode keeps CRLF endings as they are in the file, so lineEnding can give them back
    // unchanged.
    std::ifstream file(path, std::ios::binary);
    if (!file) throw SceneFileError(0, "cannot open " + path);
    std::ostringstream content;
    content << file.rdbuf();
    if (file.bad()) throw SceneFileError(0, "cannot read " + path);
    return parseSceneText(content.str());
}
