// Part of the stand-in host's scene/: the in-memory scene and the texts its services hand out.
#include "scene/scene.h"

#include <algorithm>

#include "record/line_kind.h"
#include "record/trap_slots.h"

namespace {

const uintptr_t defaultIdBase = 0x1000;

// Above 2^32 where a pointer is wide enough; a 32-bit host's IDs are the
// short numbers themselves.
const uintptr_t idHighPart = sizeof(uintptr_t) >= 8 ? static_cast<uintptr_t>(0xA1B2C3D4ull << 16 << 16) : 0;

const char *const typeNames[] = {"object", "light", "camera", "bone"};

uintptr_t idNumber(ItemId id) { return reinterpret_cast<uintptr_t>(id); }

ItemId idFromNumber(uintptr_t number) { return reinterpret_cast<ItemId>(number); }


std::string quotedList(const std::vector<std::string> &texts) {
    std::string result = "[";
    for (size_t i = 0; i < texts.size(); ++i) {
        if (i) result += ", ";
        result += quoteText(texts[i].c_str());
    }
    return result + "]";
}

}  // namespace


std::string shortIdText(ItemId id) { return hexText(idNumber(id) - idHighPart); }

std::string itemTypeName(int32_t type) {
    if (type >= 0 && type < 4) return typeNames[type];
    return std::to_string(type);
}

bool itemTypeFromName(const std::string &name, int32_t *type) {
    for (int32_t code = 0; code < 4; ++code) {
        if (name == typeNames[code]) {
            *type = code;
            return true;
        }
    }
    return false;
}

Scene::Scene() : idHighPart_(idHighPart), firstNumber_(defaultIdBase + 1), interfaceRecord_() {
    // Recognisable values in the fields the plug-in has no use for.
    interfaceRecord_.currentTime = 1.5;
    interfaceRecord_.previewStart = 0;
    interfaceRecord_.previewEnd = 60;
    interfaceRecord_.previewStep = 1;
    installTrapSlots(interfaceRecord_);
    selectionChanged();
}

SceneItem &Scene::addItem(int32_t type, const std::string &name) {
    if ((count_ & (blockSize - 1)) == 0) blocks_.emplace_back(new SceneItem[blockSize]);
    SceneItem &item = at(count_);
    item.id = idFromNumber(idHighPart_ + firstNumber_ + count_);
    ++count_;
    item.type = type;
    item.name = name;
    return item;
}

void Scene::setIdBase(uintptr_t base) {
    if (count_ == 0) firstNumber_ = base + 1;
}

std::string Scene::idText(ItemId id) const {
    if (!id) return "none";
    if (indexOf(id) == count_) return "0x" + hexText(idNumber(id));
    return shortIdText(id);
}

void Scene::setParent(SceneItem &item, ItemId parent) {
    if (SceneItem *old = find(item.parent)) {
        old->children.erase(old->children.begin() + item.placeInParent);
        for (size_t i = item.placeInParent; i < old->children.size(); ++i) find(old->children[i])->placeInParent = i;
    }
    item.parent = parent;
    SceneItem *newParent = find(parent);
    if (!newParent) return;
    // Children are listed in creation order, whatever order the links come
    // in; links made in creation order append.
    std::vector<ItemId> &children = newParent->children;
    auto place = std::lower_bound(children.begin(), children.end(), item.id,
                                  [](ItemId a, ItemId b) { return idNumber(a) < idNumber(b); });
    size_t at = place - children.begin();
    children.insert(place, item.id);
    for (size_t i = at; i < children.size(); ++i) find(children[i])->placeInParent = i;
}

// Block by block, so that a walk over a big scene (to its lights, after
// every object) costs two compares an item.
ItemId Scene::firstOfType(int32_t type) const {
    for (size_t block = 0; block < blocks_.size(); ++block) {
        const SceneItem *items = blocks_[block].get();
        size_t end = std::min(blockSize, count_ - (block << blockBits));
        for (size_t at = 0; at < end; ++at) {
            if (items[at].type == type && !items[at].removed) return items[at].id;
        }
    }
    return nullptr;
}

bool Scene::wasRemoved(ItemId id) const {
    size_t index = indexOf(id);
    return index != count_ && at(index).removed;
}

ItemId Scene::firstBoneChild(const SceneItem &item, size_t from) const {
    for (size_t i = from; i < item.children.size(); ++i) {
        if (find(item.children[i])->type == ITEM_BONE) return item.children[i];
    }
    return nullptr;
}

ItemId Scene::firstBoneOf(ItemId object) const {
    const SceneItem *item = find(object);
    if (!item || item->type != ITEM_OBJECT) return nullptr;
    return firstBoneChild(*item, 0);
}

// Pre-order through the bones: down to a bone child, else on to the next
// bone sibling, climbing while the parent is a bone.
ItemId Scene::nextBone(ItemId bone) const {
    const SceneItem *current = find(bone);
    if (ItemId below = firstBoneChild(*current, 0)) return below;
    while (const SceneItem *parent = find(current->parent)) {
        if (ItemId sibling = firstBoneChild(*parent, current->placeInParent + 1)) return sibling;
        if (parent->type != ITEM_BONE) return nullptr;
        current = parent;
    }
    return nullptr;
}

ItemId Scene::nextOfType(ItemId id) const {
    const SceneItem *current = find(id);
    if (!current) return nullptr;
    if (current->type == ITEM_BONE) return nextBone(id);
    for (size_t i = indexOf(id) + 1; i < count_; ++i) {
        const SceneItem &item = at(i);
        if (!item.removed && item.type == current->type) return item.id;
    }
    return nullptr;
}

ItemId Scene::firstChild(ItemId id) const {
    const SceneItem *item = find(id);
    if (!item || item->children.empty()) return nullptr;
    return item->children.front();
}

ItemId Scene::nextChild(ItemId parent, ItemId child) const {
    const SceneItem *item = find(child);
    if (!item || item->parent != parent || !find(parent)) return nullptr;
    const std::vector<ItemId> &siblings = find(parent)->children;
    size_t next = item->placeInParent + 1;
    return next < siblings.size() ? siblings[next] : nullptr;
}

void Scene::removeItem(ItemId id) {
    SceneItem *item = find(id);
    if (!item) return;
    if (SceneItem *parent = find(item->parent)) {
        std::vector<ItemId> &siblings = parent->children;
        auto at = siblings.erase(siblings.begin() + item->placeInParent);
        siblings.insert(at, item->children.begin(), item->children.end());
        for (size_t i = item->placeInParent; i < siblings.size(); ++i) find(siblings[i])->placeInParent = i;
    }
    for (ItemId child : item->children) find(child)->parent = item->parent;
    item->children.clear();
    item->removed = true;
    if (item->selected) {
        item->selected = false;
        selection_.erase(std::remove(selection_.begin(), selection_.end(), id), selection_.end());
        selectionChanged();
    }
}

std::vector<ItemId> Scene::selection() const { return selection_; }

// Inline, as the selection commands (one or two an object) need them.
inline void Scene::clearSelection() {
    for (ItemId id : selection_) find(id)->selected = false;
    selection_.clear();
}

inline bool Scene::appendSelected(ItemId id) {
    SceneItem *item = find(id);
    if (!item || item->selected) return false;
    item->selected = true;
    selection_.push_back(id);
    return true;
}

void Scene::setSelection(const std::vector<ItemId> &items) {
    clearSelection();
    for (ItemId item : items) appendSelected(item);
    selectionChanged();
}

void Scene::selectOnly(ItemId item) {
    clearSelection();
    appendSelected(item);
    selectionChanged();
}

void Scene::addToSelection(ItemId item) {
    if (!appendSelected(item)) return;
    // A long list grows in place while its block has room: moving it at
    // every add would copy it each time, and a restore of a huge selection
    // would take time quadratic in it.
    size_t size = selection_.size();
    ItemId *shown = shownSelection_.inUse();
    if (size > movedUpTo && size < shownSelection_.capacity()) {
        shown[size - 1] = item;
        shown[size] = nullptr;
        return;
    }
    selectionChanged();
}

void Scene::selectionChanged() {
    size_t size = selection_.size();
    size_t capacity = size > movedUpTo ? 2 * size : size + 1;
    // New storage first, so that the old block is never the new list's.
    ItemId *moved = shownSelection_.fresh(capacity);
    std::copy(selection_.begin(), selection_.end(), moved);
    moved[size] = nullptr;
    shownSelection_.take(0, nullptr);
    interfaceRecord_.selectedItems = moved;
}

std::vector<std::string> Scene::dump() const {
    std::vector<std::string> lines;
    for (size_t i = 0; i < count_; ++i) {
        if (!at(i).removed) lines.push_back(dumpLine(at(i)));
    }
    lines.push_back(selectionLine());
    return lines;
}

void Scene::writeDump(std::ostream &out, const char *indent) const {
    for (size_t i = 0; i < count_; ++i) {
        if (!at(i).removed) out << indent << dumpLine(at(i)) << '\n';
    }
    out << indent << selectionLine() << '\n';
}

std::string Scene::selectionLine() const {
    std::string line = "selection";
    for (ItemId id : selection_) line += " " + idText(id);
    return line;
}

std::string Scene::dumpLine(const SceneItem &item) const {
    std::string line = "item " + idText(item.id) + " " +
                       (item.isNull ? std::string("null") : itemTypeName(item.type)) + " " +
                       quoteText(item.name.c_str()) + " parent " + idText(item.parent) +
                       " file " + (item.hasFile ? quoteText(item.file.c_str()) : "none") +
                       " points " + std::to_string(item.points) + " polygons " +
                       std::to_string(item.polygons) + " shadows " +
                       std::to_string(item.shadows) + " tags " + quotedList(item.tags);
    if (!item.servers.empty()) {
        line += " servers";
        for (const auto &entry : item.servers) line += " " + entry.first + " " + quotedList(entry.second);
    }
    return line;
}
