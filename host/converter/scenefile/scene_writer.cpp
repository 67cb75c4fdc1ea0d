// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
#include "scenefile/scene_writer.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <sstream>
#include <unordered_map>

#include "scenefile/scene_lines.h"

namespace {

class SceneEdit {
public:
    SceneEdit(const SceneFile &file, const LoadedScene &loaded, const Scene &scene)
        : file_(file), loaded_(loaded), scene_(scene), drop_(file.lines.size(), 0), kept_(file.items.size(), 0) {
        bool targets = false;
        for (size_t i = 0; i < file.items.size(); ++i) {
            kept_[i] = scene.find(loaded.itemIds[i]) != nullptr;
            targets = targets || !file.items[i].targetLines.empty();
        }
        // Only target lines look items up by ID.
        if (targets) {
            byId_.reserve(file.items.size());
            for (size_t i = 0; i < file.items.size(); ++i) byId_[file.items[i].id] = static_cast<int>(i);
        }
        numberRemainingBones();
    }

    void editItem(size_t index, const std::vector<int> &removedSlots);
    void write(std::ostream &out);

private:
    const SceneItem *itemAfter(size_t index) const { return scene_.find(loaded_.itemIds[index]); }
    void replace(size_t line, const std::string &text);
    void dropLines(size_t first, size_t end) {
        for (size_t line = first; line < end; ++line) drop_[line] = 1;
    }
    void numberRemainingBones();
    void editParent(size_t index, const SceneItem &after);
    void editServers(size_t index, const std::vector<int> &removedSlots);
    void editTargets(size_t index);
    std::string parentText(int parent) const;

    const SceneFile &file_;
    const LoadedScene &loaded_;
    const Scene &scene_;
    std::vector<char> drop_;
    // The new lines one after the other in a few large blocks: a string
    // apiece would cost an allocation per line changed.
    std::vector<std::string> texts_;
    // The changed lines and their new texts, in the order they were made;
    // sorted by line to be written. A few lines an item change: an entry
    // per line of the file would cost more than the line itself.
    std::vector<std::pair<size_t, std::string_view>> replaced_;
    // Per item, whether it is still in the scene: each line asks of its
    // owner, and a scene look-up apiece would cost one per line.
    std::vector<char> kept_;
    std::unordered_map<uint32_t, int> byId_;
    std::vector<uint32_t> newId_;  // per item, its ID in the converted scene
};

// Up to version 3 a bone's ID is its place among its object's bones, so a
// bone that stays behind removed ones gets a new ID, and what refers to it
// is written anew. Written IDs (version 4 on) stay as they are.
void SceneEdit::numberRemainingBones() {
    newId_.resize(file_.items.size());
    std::unordered_map<int, uint32_t> bonesKept;  // by owning object
    for (size_t i = 0; i < file_.items.size(); ++i) {
        const FileItem &item = file_.items[i];
        newId_[i] = item.id;
        if (file_.version >= 4 || item.kind != FileItemKind::Bone || !kept_[i]) continue;
        newId_[i] = implicitBoneId(file_.items[item.owner].id, bonesKept[item.owner]++);
    }
}

// Whatever the run made of a name, a written line stays one line that the
// reader takes back: no control byte, and no more than the longest line.
void SceneEdit::replace(size_t line, const std::string &text) {
    for (unsigned char byte : text) {
        if (isSceneTextByte(byte)) continue;
        char shown[8];
        std::snprintf(shown, sizeof shown, "0x%02x", byte);
        throw SceneFileError(line + 1, std::string("the converted line holds the control byte ") + shown +
                                           ", which would break the scene's lines; nothing is written");
    }
    if (text.size() > maxSceneLineLength) {
        throw SceneFileError(line + 1, "the converted line would be " + std::to_string(text.size()) +
                                           " bytes long, over the " + std::to_string(maxSceneLineLength) +
                                           " a scene line may have; nothing is written");
    }
    // Blocks that never move once made: the texts are not copied as they grow.
    const size_t blockSize = 1 << 20;
    if (texts_.empty() || texts_.back().capacity() - texts_.back().size() < text.size()) {
        texts_.emplace_back();
        texts_.back().reserve(std::max(blockSize, text.size()));
    }
    std::string &block = texts_.back();
    replaced_.emplace_back(line, std::string_view(block.data() + block.size(), text.size()));
    block += text;
}

void SceneEdit::editItem(size_t index, const std::vector<int> &removedSlots) {
    const FileItem &item = file_.items[index];
    const SceneItem *after = itemAfter(index);
    if (!after) return;  // its lines go with the owner check in text()
    bool isObject = item.kind == FileItemKind::LoadedObject || item.kind == FileItemKind::NullObject;
    if (isObject && after->isNull && (item.kind == FileItemKind::LoadedObject || after->name != item.name)) {
        std::string idText(file_.textOf(item.idText));
        replace(item.declarationLine, "AddNullObject " + (idText.empty() ? "" : idText + " ") + after->name);
        if (item.kind == FileItemKind::LoadedObject) {
            for (const LineRange &range : item.meshOnlyLines) dropLines(range.first, range.second);
        }
    }
    if (isObject && item.hasShadowLine && after->shadows != item.shadows) {
        replace(item.shadowLine, "ShadowOptions " + std::to_string(after->shadows));
    }
    editParent(index, *after);
    editServers(index, removedSlots);
    editTargets(index);
}

std::string SceneEdit::parentText(int parent) const {
    if (file_.version >= 3) return "ParentItem " + fileIdText(newId_[parent]);
    // ParentObject counts objects from 1; only objects parent others here.
    return "ParentObject " + std::to_string((file_.items[parent].id & 0x0fffffffu) + 1);
}

void SceneEdit::editParent(size_t index, const SceneItem &after) {
    const FileItem &item = file_.items[index];
    int parent = after.parent ? loaded_.fileItem(after.parent) : -1;
    if (parent == item.parent && (parent < 0 || newId_[parent] == file_.items[parent].id)) return;
    if (!item.hasParentLine) {
        throw SceneFileError(item.declarationLine + 1, "the item's new parent has no line to be written on");
    }
    if (parent < 0) {
        drop_[item.parentLine] = 1;
    } else {
        replace(item.parentLine, parentText(parent));
    }
}

void SceneEdit::editServers(size_t index, const std::vector<int> &removedSlots) {
    const FileItem &item = file_.items[index];
    if (removedSlots.empty()) return;
    std::vector<size_t> blocks;
    for (size_t i = 0; i < item.displacementHandlers.size(); ++i) blocks.push_back(i);
    for (int slot : removedSlots) {
        if (slot < 1 || static_cast<size_t>(slot) > blocks.size()) continue;
        const PluginBlock &removed = item.displacementHandlers[blocks[slot - 1]];
        dropLines(removed.first, removed.end);
        blocks.erase(blocks.begin() + (slot - 1));
    }
    // Slots stay consecutive, as in every file Layout writes.
    for (size_t position = 0; position < blocks.size(); ++position) {
        const PluginBlock &block = item.displacementHandlers[blocks[position]];
        std::string_view line = file_.lineView(block.first);
        std::string slot = std::to_string(position + 1);
        if (line.substr(block.slotBegin, block.slotLength) == slot) continue;
        replace(block.first, std::string(line.substr(0, block.slotBegin)) + slot +
                                 std::string(line.substr(block.slotBegin + block.slotLength)));
    }
}

// A target that is gone leaves the item without one.
void SceneEdit::editTargets(size_t index) {
    for (const std::pair<size_t, uint32_t> &target : file_.items[index].targetLines) {
        auto found = byId_.find(target.second);
        if (found == byId_.end()) continue;
        if (!kept_[found->second]) {
            drop_[target.first] = 1;
        } else if (newId_[found->second] != target.second) {
            replace(target.first, "TargetItem " + fileIdText(newId_[found->second]));
        }
    }
}

// Runs of lines kept as they are go out in one piece each. A line changed
// twice is written as last changed.
void SceneEdit::write(std::ostream &out) {
    std::stable_sort(replaced_.begin(), replaced_.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    auto next = replaced_.cbegin();
    size_t runBegin = 0, runEnd = 0;
    auto flush = [&] {
        out.write(file_.text.data() + runBegin, static_cast<std::streamsize>(runEnd - runBegin));
        runBegin = runEnd;
    };
    for (size_t line = 0; line < file_.lines.size(); ++line) {
        const std::string_view *replacement = nullptr;
        for (; next != replaced_.cend() && next->first <= line; ++next) {
            if (next->first == line) replacement = &next->second;
        }
        int owner = file_.lineOwner[line];
        if (drop_[line] || (owner >= 0 && !kept_[owner])) continue;
        const SceneLine &span = file_.lines[line];
        if (span.begin != runEnd) {
            flush();
            runBegin = runEnd = span.begin;
        }
        if (replacement) {
            flush();
            out.write(replacement->data(), static_cast<std::streamsize>(replacement->size()));
            runBegin = span.begin + span.length;  // the line's ending stays
        }
        runEnd = span.begin + span.length + span.endingLength;
    }
    flush();
}

}  // namespace

void writeConvertedScene(std::ostream &out, const SceneFile &file, const LoadedScene &loaded, const Scene &scene,
                         const std::vector<std::vector<int>> &removedSlots) {
    try {
        SceneEdit edit(file, loaded, scene);
        const std::vector<int> none;
        for (size_t i = 0; i < file.items.size(); ++i) edit.editItem(i, i < removedSlots.size() ? removedSlots[i] : none);
        edit.write(out);
    } catch (const std::bad_alloc &) {
        throw SceneFileError(0, "the converted scene is too large for this program's memory; nothing is written");
    }
}

std::string convertedSceneText(const SceneFile &file, const LoadedScene &loaded, const Scene &scene,
                               const std::vector<std::vector<int>> &removedSlots) {
    std::ostringstream text;
    writeConvertedScene(text, file, loaded, scene, removedSlots);
    return text.str();
}
