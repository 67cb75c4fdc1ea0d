// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
#include "scenefile/scene_writer.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <sstream>
#include <unordered_map>

#include "scenefile/scene_lines.h"

namespace {

// A decision on lines of the file, taken when their section is reached and
// applied as its lines pass: what a number line or a slot becomes depends
// on the line's own text, which is at hand only then.
struct LineEdit {
    enum Kind { Drop, Replace, ReplaceNumber, RenumberSlot };
    Kind kind = Drop;
    size_t first = 0, end = 0;  // Drop: lines [first, end); the others: line first
    std::string text;           // the new text; a slot's new number
    size_t slotBegin = 0, slotLength = 0;
};

LineEdit dropping(size_t first, size_t end) {
    LineEdit edit;
    edit.first = first;
    edit.end = end;
    return edit;
}

LineEdit numbering(size_t line, std::string text) {
    LineEdit edit;
    edit.kind = LineEdit::ReplaceNumber;
    edit.first = line;
    edit.text = std::move(text);
    return edit;
}

bool isObjectKind(FileItemKind kind) { return kind == FileItemKind::LoadedObject || kind == FileItemKind::NullObject; }

// Whatever the run made of a name, a written line stays one line that the
// reader takes back: no control byte, and no more than the longest line.
void checkWritten(size_t line, std::string_view text) {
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
}

const char nullWord[] = "AddNullObject ";

}  // namespace

class SceneEdit {
public:
    SceneEdit(const SceneFile &file, const LoadedScene &loaded, const Scene &scene,
              const RemovedSlots &removedSlots)
        : file_(file), loaded_(loaded), scene_(scene), removedSlots_(removedSlots), after_(file.items.size(), nullptr) {
        for (size_t i = 0; i < file.items.size(); ++i) after_[i] = scene.find(loaded.itemIds[i]);
        findTargets();
        numberRemainingBones();
        checkAll();
    }

    void forEachSection(const std::function<void(const ConvertedSection &)> &visit) const;
    const SceneFile &file() const { return file_; }
    const SceneItem *itemAfter(size_t index) const { return after_[index]; }
    std::string_view nameOf(const SceneItem &after) const { return scene_.name(after); }

private:
    bool kept(size_t index) const { return after_[index] != nullptr; }
    bool becomesNull(const FileItem &item, const SceneItem &after) const {
        return isObjectKind(item.kind) && after.isNull &&
               (item.kind == FileItemKind::LoadedObject || nameOf(after) != file_.nameOf(item));
    }
    int newParent(const SceneItem &after) const { return after.parent ? loaded_.fileItem(scene_.parentOf(after)) : -1; }
    bool parentChanges(const FileItem &item, int parent) const {
        return parent != item.parent || (parent >= 0 && newId(parent) != file_.items[parent].id);
    }
    void findTargets();
    void numberRemainingBones();
    void checkAll() const;
    void editItem(size_t index, std::vector<LineEdit> &edits) const;
    void editServers(size_t index, std::vector<LineEdit> &edits) const;
    void editTargets(size_t index, std::vector<LineEdit> &edits) const;
    std::string parentText(int parent) const;
    bool sectionChanges(size_t firstItem, size_t endItem, const std::vector<LineEdit> &edits) const;
    void passLines(ConvertedSection &section, std::vector<LineEdit> &edits, OwnerCursor &owners) const;
    const std::string *resolve(LineEdit &edit, std::string_view old) const;

    const FileItem &item(size_t index) const { return file_.items[index]; }

    const SceneFile &file_;
    const LoadedScene &loaded_;
    const Scene &scene_;
    const RemovedSlots &removedSlots_;
    // Per item, what it is in the scene now, or null when it is gone: each
    // line asks of its owner, and a scene look-up apiece would cost one per line.
    std::vector<const SceneItem *> after_;
    // Only the IDs target lines name, with their items.
    std::unordered_map<uint32_t, int> targets_;
    // Per item, its ID in the converted scene, where IDs are implicit.
    std::vector<uint32_t> newId_;
    uint32_t newId(size_t index) const { return newId_.empty() ? file_.items[index].id : newId_[index]; }
    mutable std::vector<LineFate> fates_;
};

void SceneEdit::findTargets() {
    for (const TargetLine &target : file_.targetLines) targets_.emplace(target.second, -1);
    if (targets_.empty()) return;
    for (size_t i = 0; i < file_.items.size(); ++i) {
        auto found = targets_.find(file_.items[i].id);
        if (found != targets_.end()) found->second = static_cast<int>(i);
    }
}

// Up to version 3 a bone's ID is its place among its object's bones, so a
// bone that stays behind removed ones gets a new ID, and what refers to it
// is written anew. Written IDs (version 4 on) stay as they are.
void SceneEdit::numberRemainingBones() {
    if (file_.version >= 4) return;
    newId_.resize(file_.items.size());
    std::unordered_map<int, uint32_t> bonesKept;  // by owning object
    for (size_t i = 0; i < file_.items.size(); ++i) {
        const FileItem &one = file_.items[i];
        newId_[i] = one.id;
        if (one.kind != FileItemKind::Bone || !kept(i)) continue;
        newId_[i] = implicitBoneId(file_.items[one.owner].id, bonesKept[one.owner]++);
    }
}

// What may fail is found before anything is written: the names the run
// gave, and a new parent with no line. Numbers written anew only replace
// numbers, and are checked again as they pass.
void SceneEdit::checkAll() const {
    for (size_t i = 0; i < file_.items.size(); ++i) {
        const SceneItem *after = itemAfter(i);
        if (!after) continue;
        const FileItem &one = item(i);
        if (becomesNull(one, *after)) {
            std::string_view idText = file_.idTextOf(one);
            std::string_view name = nameOf(*after);
            checkWritten(one.declarationLine, name);
            size_t length = sizeof nullWord - 1 + (idText.empty() ? 0 : idText.size() + 1) + name.size();
            if (length > maxSceneLineLength) checkWritten(one.declarationLine, std::string(length, ' '));
        }
        if (parentChanges(one, newParent(*after)) && !one.hasParentLine) {
            throw SceneFileError(one.declarationLine + 1, "the item's new parent has no line to be written on");
        }
    }
}

void SceneEdit::editItem(size_t index, std::vector<LineEdit> &edits) const {
    const FileItem &one = item(index);
    const SceneItem *after = itemAfter(index);
    if (!after) return;  // its lines go with the owner check as they pass
    if (becomesNull(one, *after)) {
        LineEdit edit;
        edit.kind = LineEdit::Replace;
        edit.first = one.declarationLine;
        std::string_view idText = file_.idTextOf(one);
        edit.text = nullWord;
        if (!idText.empty()) edit.text.append(idText.data(), idText.size()) += ' ';
        edit.text += nameOf(*after);
        edits.push_back(std::move(edit));
        if (one.kind == FileItemKind::LoadedObject) {
            for (const LineRange &range : file_.meshOnlyLinesOf(one)) edits.push_back(dropping(range.first, range.second));
        }
    }
    if (isObjectKind(one.kind) && one.hasShadowLine && after->shadows != one.shadows) {
        edits.push_back(numbering(one.shadowLine, "ShadowOptions " + std::to_string(after->shadows)));
    }
    int parent = newParent(*after);
    if (parentChanges(one, parent)) {
        if (parent < 0) {
            edits.push_back(dropping(one.parentLine, one.parentLine + 1));
        } else {
            edits.push_back(numbering(one.parentLine, parentText(parent)));
        }
    }
    editServers(index, edits);
    editTargets(index, edits);
}

std::string SceneEdit::parentText(int parent) const {
    if (file_.version >= 3) return "ParentItem " + fileIdText(newId(parent));
    // ParentObject counts objects from 1; only objects parent others here.
    return "ParentObject " + std::to_string((file_.items[parent].id & 0x0fffffffu) + 1);
}

// Each server after a removed one moves up into the slot before it, so that
// consecutive slots, as Layout writes them, stay consecutive; the servers
// before the first removed one keep their lines as they are.
void SceneEdit::editServers(size_t index, std::vector<LineEdit> &edits) const {
    const std::vector<int> &removed = removedSlots_.of(index);
    if (removed.empty()) return;
    TableRows<PluginBlock> handlers = file_.handlersOf(item(index));
    std::vector<size_t> blocks;
    for (size_t i = 0; i < handlers.size(); ++i) blocks.push_back(i);
    size_t firstRemoved = blocks.size();
    uint32_t nextSlot = 0;
    for (int slot : removed) {
        if (slot < 1 || static_cast<size_t>(slot) > blocks.size()) continue;
        size_t removed = blocks[slot - 1];
        if (removed < firstRemoved) {
            firstRemoved = removed;
            nextSlot = handlers[removed].slot;
        }
        edits.push_back(dropping(handlers[removed].first, handlers[removed].end));
        blocks.erase(blocks.begin() + (slot - 1));
    }
    for (size_t at : blocks) {
        if (at < firstRemoved) continue;
        const PluginBlock &block = handlers[at];
        LineEdit edit;
        edit.kind = LineEdit::RenumberSlot;
        edit.first = block.first;
        edit.text = std::to_string(nextSlot++);
        edit.slotBegin = block.slotBegin;
        edit.slotLength = block.slotLength;
        edits.push_back(std::move(edit));
    }
}

// A target that is gone leaves the item without one.
void SceneEdit::editTargets(size_t index, std::vector<LineEdit> &edits) const {
    for (const TargetLine &target : file_.targetLinesOf(item(index))) {
        int named = targets_.at(target.second);
        if (named < 0) continue;
        if (!kept(named)) {
            edits.push_back(dropping(target.first, target.first + 1));
        } else if (newId(named) != target.second) {
            edits.push_back(numbering(target.first, "TargetItem " + fileIdText(newId(named))));
        }
    }
}

// The new text of the line an edit replaces, or null when it stays as it is.
// A statement whose number changes keeps the blanks the editor left after it.
const std::string *SceneEdit::resolve(LineEdit &edit, std::string_view old) const {
    if (edit.kind == LineEdit::ReplaceNumber) {
        size_t last = old.find_last_not_of(" \t");
        edit.text.append(old.substr(last == std::string_view::npos ? old.size() : last + 1));
        edit.kind = LineEdit::Replace;
    } else if (edit.kind == LineEdit::RenumberSlot) {
        if (old.substr(edit.slotBegin, edit.slotLength) == edit.text) return nullptr;
        edit.text = std::string(old.substr(0, edit.slotBegin)) + edit.text +
                    std::string(old.substr(edit.slotBegin + edit.slotLength));
        edit.kind = LineEdit::Replace;
    }
    checkWritten(edit.first, edit.text);
    return &edit.text;
}

// Lines go with an owner the run removed, or an edit.
bool SceneEdit::sectionChanges(size_t firstItem, size_t endItem, const std::vector<LineEdit> &edits) const {
    if (!edits.empty()) return true;
    for (size_t i = firstItem; i < endItem; ++i) {
        if (!kept(i)) return true;
    }
    return false;
}

void SceneEdit::passLines(ConvertedSection &section, std::vector<LineEdit> &edits, OwnerCursor &owners) const {
    auto byLine = [](const LineEdit &a, const LineEdit &b) { return a.first < b.first; };
    // The items' edits mostly come in line order already.
    if (!std::is_sorted(edits.begin(), edits.end(), byLine)) std::stable_sort(edits.begin(), edits.end(), byLine);
    fates_.clear();
    size_t next = 0, dropEnd = 0;
    LineCursor cursor(file_, section.first, section.beginByte);
    for (; cursor.index() < section.end; cursor.next()) {
        const size_t line = cursor.index();
        LineFate fate;
        fate.span = cursor.line();
        const std::string *replaced = nullptr;
        for (; next < edits.size() && edits[next].first <= line; ++next) {
            LineEdit &edit = edits[next];
            if (edit.kind == LineEdit::Drop) {
                dropEnd = std::max(dropEnd, edit.end);
            } else if (const std::string *text = resolve(edit, cursor.text())) {
                replaced = text;
            }
        }
        int owner = owners.ownerOf(line);
        fate.owner = owner;
        fate.removed = line < dropEnd || (owner >= 0 && !kept(owner));
        fate.changed = fate.removed || replaced;
        if (!fate.removed) fate.text = replaced ? std::string_view(*replaced) : cursor.text();
        fates_.push_back(fate);
    }
    section.changed = true;
    section.lines = &fates_;
}

void SceneEdit::forEachSection(const std::function<void(const ConvertedSection &)> &visit) const {
    const std::vector<FileItem> &items = file_.items;
    std::vector<LineEdit> edits;
    OwnerCursor owners(file_);
    auto isTop = [&](size_t i) { return items[i].kind != FileItemKind::Bone; };
    size_t top = 0;
    while (top < items.size() && !isTop(top)) ++top;
    ConvertedSection head;
    head.end = top < items.size() ? items[top].declarationLine : file_.lineCount();
    head.endByte = top < items.size() ? items[top].declarationBegin : file_.bytes.size();
    visit(head);
    while (top < items.size()) {
        size_t next = top + 1;
        while (next < items.size() && !isTop(next)) ++next;
        ConvertedSection section;
        section.top = static_cast<int>(top);
        section.first = items[top].declarationLine;
        section.beginByte = items[top].declarationBegin;
        section.end = next < items.size() ? items[next].declarationLine : file_.lineCount();
        section.endByte = next < items.size() ? items[next].declarationBegin : file_.bytes.size();
        edits.clear();
        for (size_t i = top; i < next; ++i) editItem(i, edits);
        // A line of the next item may stand here: the blank lines a bone leaves.
        if (sectionChanges(top, std::min(next + 1, items.size()), edits)) passLines(section, edits, owners);
        visit(section);
        top = next;
    }
}

ConvertedLines::ConvertedLines(const SceneFile &file, const LoadedScene &loaded, const Scene &scene,
                               const RemovedSlots &removedSlots) {
    try {
        edit_ = std::make_unique<SceneEdit>(file, loaded, scene, removedSlots);
    } catch (const std::bad_alloc &) {
        throw SceneFileError(0, "the converted scene is too large for this program's memory; nothing is written");
    }
}

ConvertedLines::~ConvertedLines() = default;

void ConvertedLines::forEachSection(const std::function<void(const ConvertedSection &)> &visit) const {
    edit_->forEachSection(visit);
}

const SceneItem *ConvertedLines::itemAfter(size_t index) const { return edit_->itemAfter(index); }

std::string_view ConvertedLines::nameAfter(const SceneItem &item) const { return edit_->nameOf(item); }

// Runs of lines kept as they are go out in one piece each.
void ConvertedLines::write(std::ostream &out) const {
    const std::string_view text = edit_->file().text();
    size_t runBegin = 0, runEnd = 0;
    auto flush = [&] {
        if (runEnd > runBegin) out.write(text.data() + runBegin, static_cast<std::streamsize>(runEnd - runBegin));
        runBegin = runEnd;
    };
    auto keep = [&](size_t begin, size_t end) {
        if (begin != runEnd) {
            flush();
            runBegin = begin;
        }
        runEnd = end;
    };
    forEachSection([&](const ConvertedSection &section) {
        if (!section.changed) return keep(section.beginByte, section.endByte);
        for (const LineFate &fate : *section.lines) {
            if (fate.removed) continue;
            size_t textEnd = fate.span.begin + fate.span.length, lineEnd = textEnd + fate.span.endingLength;
            if (!fate.changed) {
                keep(fate.span.begin, lineEnd);
                continue;
            }
            flush();
            out.write(fate.text.data(), static_cast<std::streamsize>(fate.text.size()));
            runBegin = textEnd;  // the line's ending stays
            runEnd = lineEnd;
        }
    });
    flush();
}

void writeConvertedScene(std::ostream &out, const SceneFile &file, const LoadedScene &loaded, const Scene &scene,
                         const RemovedSlots &removedSlots) {
    ConvertedLines(file, loaded, scene, removedSlots).write(out);
}

std::string convertedSceneText(const SceneFile &file, const LoadedScene &loaded, const Scene &scene,
                               const RemovedSlots &removedSlots) {
    std::ostringstream text;
    writeConvertedScene(text, file, loaded, scene, removedSlots);
    // A string stream that cannot grow sets its bad bit rather than throw:
    // a cut text must not pass for the scene.
    if (text.bad()) throw std::bad_alloc();
    return text.str();
}
