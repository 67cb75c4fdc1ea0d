// Part of the stand-in host's scene/: the in-memory scene, the services that read it and the commands that change it.
#include "scene/scene.h"

#include <algorithm>
#include <cstdio>

#include "session/transcript.h"
#include "session/trap_slots.h"

namespace {

// Holds the scene as one vector of items in creation order, where an item's ID is its index plus a
// fixed first number, so lookup is a subtraction instead of a search. Removal only marks an item,
// which keeps the indexes behind the other IDs true. The tree is stored twice, as each item's
// parent ID and as the parent's child list, and setParent and removeItem change both together.
// Selection changes end in selectionChanged, which republishes the list's address in the interface
// record.
const uintptr_t defaultIdBase = 0x1000;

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

// The servers part appears only when there are some, and the map yields the class names in sorted
// order, so equal items give equal lines whatever order their servers were added in.
std::string dumpLine(const SceneItem &item) {
    std::string line = "item " + itemIdText(item.id) + " " +
                       (item.isNull ? std::string("null") : itemTypeName(item.type)) + " " +
                       quoteText(item.name.c_str()) + " parent " + itemIdText(item.parent) +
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

}  // namespace

std::string itemIdText(ItemId id) {
    if (!id) return "none";
    char text[32];
    std::snprintf(text, sizeof text, "%llx", static_cast<unsigned long long>(idNumber(id)));
    return text;
}

std::string itemTypeName(int32_t type) {
    // The range test guards the table lookup: 3 gives "bone", while 7 or -1 comes back as its
    // digits.
    if (type >= 0 && type < 4) return typeNames[type];
    return std::to_string(type);
}

// On an unknown name *type is left as it was, so the result has to be tested before the code is
// used.
bool itemTypeFromName(const std::string &name, int32_t *type) {
    for (int32_t code = 0; code < 4; ++code) {
        if (name == typeNames[code]) {
            *type = code;
            return true;
        }
    }
    return false;
}

Scene::Scene() : firstNumber_(defaultIdBase + 1), interfaceRecord_() {
    // Recognisable values in the fields the plug-in has no use for.
    interfaceRecord_.currentTime = 1.5;
    interfaceRecord_.previewStart = 0;
    interfaceRecord_.previewEnd = 60;
    interfaceRecord_.previewStep = 1;
    installTrapSlots(interfaceRecord_);
    // The terminator goes in before the address is published, so an empty selection is served as a
    // list holding just the null ID.
    selection_.push_back(nullptr);
    selectionChanged();
}

SceneItem &Scene::addItem(int32_t type, const std::string &name) {
    std::unique_ptr<SceneItem> item(new SceneItem);
    // The number is taken before the item is appended: with three items held and the default base,
    // the new one gets 0x1001 + 3 = 0x1004. Removed items still count in items_.size(), which is
    // why no number comes up twice.
    item->id = idFromNumber(firstNumber_ + items_.size());
    item->type = type;
    item->name = name;
    items_.push_back(std::move(item));
    return *items_.back();
}

void Scene::setIdBase(uintptr_t base) {
    // Once an item exists the call does nothing, because a new first number would break the index
    // arithmetic for IDs already given out.
    if (items_.empty()) firstNumber_ = base + 1;
}

// The new parent ID is recorded even if it names no live item; in that case no child list gains
// the item.
void Scene::setParent(SceneItem &item, ItemId parent) {
    if (SceneItem *old = find(item.parent)) {
        old->children.erase(std::remove(old->children.begin(), old->children.end(), item.id),
                            old->children.end());
    }
    item.parent = parent;
    SceneItem *newParent = find(parent);
    if (!newParent) return;
    // Children are listed in creation order, whatever order the links come in.
    auto place = std::lower_bound(newParent->children.begin(), newParent->children.end(), item.id,
                                  [](ItemId a, ItemId b) { return idNumber(a) < idNumber(b); });
    // IDs rise with creation, so ordering by number is creation order: 0x1003 lands between 0x1002
    // and 0x1005.
    newParent->children.insert(place, item.id);
}

SceneItem *Scene::find(ItemId id) {
    return const_cast<SceneItem *>(static_cast<const Scene *>(this)->find(id));
}

const SceneItem *Scene::find(ItemId id) const {
    uintptr_t number = idNumber(id);
    // The first comparison also keeps the unsigned subtraction from wrapping, and it turns the
    // null ID away. With the default base, 0x1003 leads to index 2.
    if (number < firstNumber_ || number - firstNumber_ >= items_.size()) return nullptr;
    const SceneItem *item = items_[number - firstNumber_].get();
    return item->removed ? nullptr : item;
}

ItemId Scene::firstOfType(int32_t type) const {
    for (const auto &item : items_) {
        if (!item->removed && item->type == type) return item->id;
    }
    return nullptr;
}

bool Scene::wasRemoved(ItemId id) const {
    uintptr_t number = idNumber(id);
    if (number < firstNumber_ || number - firstNumber_ >= items_.size()) return false;
    return items_[number - firstNumber_]->removed;
}

// The start index lets nextBone resume behind a given sibling. The result of find is used
// unchecked, so child lists must name live items only.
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
    // For bones A and C under an object, with B below A, the walk gives A, B, C: B has nothing
    // below it and no later sibling, so the loop climbs to A and finds C behind it. The caller has
    // already checked that the ID is live.
    const SceneItem *current = find(bone);
    if (ItemId below = firstBoneChild(*current, 0)) return below;
    while (const SceneItem *parent = find(current->parent)) {
        auto at = std::find(parent->children.begin(), parent->children.end(), current->id);
        size_t after = static_cast<size_t>(at - parent->children.begin()) + 1;
        if (ItemId sibling = firstBoneChild(*parent, after)) return sibling;
        // Reaching a parent that is not a bone means its remaining children hold no bone either,
        // so the object's walk is over.
        if (parent->type != ITEM_BONE) return nullptr;
        current = parent;
    }
    return nullptr;
}

ItemId Scene::nextOfType(ItemId id) const {
    const SceneItem *current = find(id);
    if (!current) return nullptr;
    if (current->type == ITEM_BONE) return nextBone(id);
    // Other types are walked in creation order, ignoring the tree; the index after this item's own
    // is where the search starts.
    for (size_t i = idNumber(id) - firstNumber_ + 1; i < items_.size(); ++i) {
        if (!items_[i]->removed && items_[i]->type == current->type) return items_[i]->id;
    }
    return nullptr;
}

ItemId Scene::firstChild(ItemId id) const {
    const SceneItem *item = find(id);
    if (!item || item->children.empty()) return nullptr;
    return item->children.front();
}

ItemId Scene::nextChild(ItemId parent, ItemId child) const {
    const SceneItem *item = find(parent);
    if (!item) return nullptr;
    auto at = std::find(item->children.begin(), item->children.end(), child);
    if (at == item->children.end() || at + 1 == item->children.end()) return nullptr;
    return *(at + 1);
}

void Scene::removeItem(ItemId id) {
    SceneItem *item = find(id);
    if (!item) return;
    SceneItem *parent = find(item->parent);
    if (parent) {
        auto at = std::find(parent->children.begin(), parent->children.end(), id);
        // erase returns the place the item held, and the children go in there: [A, X, B] with C
        // and D below X becomes [A, C, D, B].
        at = parent->children.erase(at);
        parent->children.insert(at, item->children.begin(), item->children.end());
    }
    // At the top level item->parent is null, so the children become top-level items too.
    for (ItemId child : item->children) find(child)->parent = item->parent;
    item->children.clear();
    // The item stays in items_, so the indexes of later items hold and wasRemoved can still answer
    // for this ID.
    item->removed = true;
    // The terminating null ID stays in place.
    selection_.erase(std::remove(selection_.begin(), selection_.end() - 1, id), selection_.end() - 1);
    selectionChanged();
}

std::vector<ItemId> Scene::selection() const {
    return std::vector<ItemId>(selection_.begin(), selection_.end() - 1);
}

void Scene::setSelection(const std::vector<ItemId> &items) {
    selection_ = items;
    selection_.push_back(nullptr);
    selectionChanged();
}

void Scene::addToSelection(ItemId item) {
    // The search stops short of the terminator, and an item already selected keeps its place
    // without a second entry.
    if (std::find(selection_.begin(), selection_.end() - 1, item) != selection_.end() - 1) return;
    selection_.insert(selection_.end() - 1, item);
    selectionChanged();
}

// Growing or assigning the vector can move its storage, so the address has to be taken anew after
// a change; a pointer read from the record earlier may no longer be valid.
void Scene::selectionChanged() { interfaceRecord_.selectedItems = selection_.data(); }

std::vector<std::string> Scene::dump() const {
    std::vector<std::string> lines;
    for (const auto &item : items_) {
        if (!item->removed) lines.push_back(dumpLine(*item));
    }
    std::string selectionLine = "selection";
    for (ItemId id : selection()) selectionLine += " " + itemIdText(id);
    lines.push_back(selectionLine);
    return lines;
}
