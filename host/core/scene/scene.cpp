// Part of the stand-in host's scene/: the in-memory scene and the texts its services hand out.
#include "scene/scene.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "record/line_kind.h"
#include "record/trap_slots.h"

// A big scene has an item a declared object and bone: 68 bytes with 32-bit
// pointers, 72 with 64-bit ones.
static_assert(sizeof(SceneItem) <= 4 * sizeof(void *) + 56, "a scene item grew");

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
    showSelection(0, 1, [](ItemId *) {});
}

SceneItem &Scene::addItem(int32_t type, std::string_view name) {
    if (count_ == maxItems || count_ > UINTPTR_MAX - idHighPart_ - firstNumber_) {
        throw std::length_error("the scene has room for no more items");
    }
    if ((count_ & (blockSize - 1)) == 0) blocks_.emplace_back(new SceneItem[blockSize]);
    SceneItem &item = at(count_);
    item.id = idFromNumber(idHighPart_ + firstNumber_ + count_);
    ++count_;
    item.type = type;
    setName(item, name);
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

void Scene::setFile(SceneItem &item, std::string_view file) {
    item.fileRef = texts_.keep(file);
    item.hasFile = true;
}

void Scene::clearFile(SceneItem &item) {
    item.fileRef = noText;
    item.hasFile = false;
}

size_t Scene::tagCount(const SceneItem &item) const {
    if (!item.tagList) return item.hasTag ? 1 : 0;
    size_t count = 0;
    for (uint32_t entry = item.tags; entry; entry = tagEntries_[entry - 1].next) ++count;
    return count;
}

// The list entry of tag k, counting from 1, of an item with a tag list.
Scene::TagEntry &Scene::tagEntry(const SceneItem &item, size_t k) {
    uint32_t entry = item.tags;
    while (--k) entry = tagEntries_[entry - 1].next;
    return tagEntries_[entry - 1];
}

TextRef Scene::tag(const SceneItem &item, size_t k) const {
    return item.tagList ? const_cast<Scene *>(this)->tagEntry(item, k).text : item.tags;
}

// The first tag costs the item nothing beyond its reference: a converted
// object gets one. A second one puts both in the list.
void Scene::appendTag(SceneItem &item, std::string_view text) {
    TextRef ref = texts_.keep(text);
    if (!item.hasTag) {
        item.tags = ref;
        item.hasTag = true;
        return;
    }
    if (!item.tagList) {
        tagEntries_.push_back({item.tags, 0});
        item.tags = static_cast<uint32_t>(tagEntries_.size());
        item.tagList = true;
    }
    tagEntries_.push_back({ref, 0});
    uint32_t *link = &item.tags;
    while (*link) link = &tagEntries_[*link - 1].next;
    *link = static_cast<uint32_t>(tagEntries_.size());
}

void Scene::replaceTag(SceneItem &item, size_t k, std::string_view text) {
    TextRef ref = texts_.keep(text);
    (item.tagList ? tagEntry(item, k).text : item.tags) = ref;
}

std::vector<std::string> Scene::tags(const SceneItem &item) const {
    std::vector<std::string> result;
    for (size_t k = 1; k <= tagCount(item); ++k) result.emplace_back(texts_.text(tag(item, k)));
    return result;
}

void Scene::appendServer(SceneItem &item, std::string_view className, std::string_view name) {
    appendServerEntry(item, texts_.keep(className), texts_.keep(name));
}

void Scene::appendServerEntry(SceneItem &item, TextRef className, TextRef name) {
    serverEntries_.push_back({className, name, 0});
    uint32_t *link = &item.servers;
    while (*link) link = &serverEntries_[*link - 1].next;
    *link = static_cast<uint32_t>(serverEntries_.size());
}

bool Scene::server(const SceneItem &item, std::string_view className, size_t k, TextRef *name) const {
    for (uint32_t entry = item.servers; entry; entry = serverEntries_[entry - 1].next) {
        const ServerEntry &server = serverEntries_[entry - 1];
        if (texts_.text(server.className) == className && --k == 0) {
            *name = server.name;
            return true;
        }
    }
    *name = noText;
    return false;
}

bool Scene::removeServer(SceneItem &item, std::string_view className, size_t k) {
    for (uint32_t *link = &item.servers; *link; link = &serverEntries_[*link - 1].next) {
        ServerEntry &server = serverEntries_[*link - 1];
        if (texts_.text(server.className) == className && --k == 0) {
            *link = server.next;
            return true;
        }
    }
    return false;
}

std::vector<std::string> Scene::servers(const SceneItem &item, std::string_view className) const {
    std::vector<std::string> names;
    for (uint32_t entry = item.servers; entry; entry = serverEntries_[entry - 1].next) {
        const ServerEntry &server = serverEntries_[entry - 1];
        if (texts_.text(server.className) == className) names.emplace_back(texts_.text(server.name));
    }
    return names;
}

void Scene::declareBone(SceneItem &object, SceneItem &bone) {
    bone.owner = slotOf(object);
    bone.boneChain = object.boneChain;
    object.boneChain = slotOf(bone);
}

std::vector<ItemId> Scene::takeDeclaredBones(SceneItem &object) {
    std::vector<ItemId> bones;
    for (ItemSlot bone = object.boneChain; bone; bone = itemIn(bone)->boneChain) bones.push_back(idOf(bone));
    object.boneChain = 0;
    return bones;
}

// Takes the item out of its parent's children; its own stay below it.
void Scene::unlink(SceneItem &item) {
    SceneItem *parent = itemIn(item.parent);
    if (!parent) return;
    ItemSlot previous = item.previousSibling, next = item.nextSibling;
    (previous ? itemIn(previous)->nextSibling : parent->firstChild) = next;
    (next ? itemIn(next)->previousSibling : parent->lastChild) = previous;
    item.previousSibling = item.nextSibling = 0;
    item.parent = 0;
}

// Puts the item among the parent's children before next (0: at the end).
void Scene::linkBefore(SceneItem &parent, SceneItem &item, ItemSlot next) {
    ItemSlot slot = slotOf(item), previous = next ? itemIn(next)->previousSibling : parent.lastChild;
    item.parent = slotOf(parent);
    item.previousSibling = previous;
    item.nextSibling = next;
    (previous ? itemIn(previous)->nextSibling : parent.firstChild) = slot;
    (next ? itemIn(next)->previousSibling : parent.lastChild) = slot;
}

void Scene::setParent(SceneItem &item, ItemId parent) {
    unlink(item);
    SceneItem *newParent = find(parent);
    if (!newParent) return;
    // Children are listed in creation order, whatever order the links come
    // in; links made in creation order append at once.
    ItemSlot slot = slotOf(item), next = 0;
    if (newParent->lastChild > slot) {
        next = newParent->firstChild;
        while (next < slot) next = itemIn(next)->nextSibling;
    }
    linkBefore(*newParent, item, next);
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

// The first bone among this child and the siblings after it.
ItemId Scene::firstBoneFrom(ItemSlot child) const {
    for (; child; child = itemIn(child)->nextSibling) {
        if (itemIn(child)->type == ITEM_BONE) return idOf(child);
    }
    return nullptr;
}

ItemId Scene::firstBoneOf(ItemId object) const {
    const SceneItem *item = find(object);
    if (!item || item->type != ITEM_OBJECT) return nullptr;
    return firstBoneFrom(item->firstChild);
}

// Pre-order through the bones: down to a bone child, else on to the next
// bone sibling, climbing while the parent is a bone.
ItemId Scene::nextBone(ItemId bone) const {
    const SceneItem *current = find(bone);
    if (ItemId below = firstBoneFrom(current->firstChild)) return below;
    while (const SceneItem *parent = itemIn(current->parent)) {
        if (ItemId sibling = firstBoneFrom(current->nextSibling)) return sibling;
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
    return item ? idOf(item->firstChild) : nullptr;
}

ItemId Scene::nextChild(ItemId parent, ItemId child) const {
    const SceneItem *item = find(child);
    if (!item || parentOf(*item) != parent || !find(parent)) return nullptr;
    return idOf(item->nextSibling);
}

// Its children take its place among its parent's, in their order; at the
// top level they stay at the top.
void Scene::removeItem(ItemId id) {
    SceneItem *item = find(id);
    if (!item) return;
    SceneItem *parent = itemIn(item->parent);
    ItemSlot next = item->nextSibling;
    unlink(*item);
    while (SceneItem *child = itemIn(item->firstChild)) {
        unlink(*child);
        if (parent) linkBefore(*parent, *child, next);
    }
    item->removed = true;
    if (item->selected) {
        item->selected = false;
        const ItemId *kept = shownSelection_.inUse();
        showSelection(selected_ - 1, selected_, [&](ItemId *list) { std::remove_copy(kept, kept + selected_, list, id); });
    }
}

std::vector<ItemId> Scene::selection() const {
    const ItemId *list = shownSelection_.inUse();
    return std::vector<ItemId>(list, list + selected_);
}

void Scene::clearFlags() {
    const ItemId *list = shownSelection_.inUse();
    for (size_t i = 0; i < selected_; ++i) find(list[i])->selected = false;
}

bool Scene::takesSelection(ItemId id) {
    SceneItem *item = find(id);
    if (!item || item->selected) return false;
    item->selected = true;
    return true;
}

void Scene::setSelection(const std::vector<ItemId> &items) {
    clearFlags();
    std::vector<ItemId> chosen;
    for (ItemId item : items) {
        if (takesSelection(item)) chosen.push_back(item);
    }
    showSelection(chosen.size(), chosen.size() + 1, [&](ItemId *list) { std::copy(chosen.begin(), chosen.end(), list); });
}

void Scene::selectOnly(ItemId item) {
    clearFlags();
    bool taken = takesSelection(item);
    showSelection(taken ? 1 : 0, taken ? 2 : 1, [&](ItemId *list) { list[0] = item; });
}

void Scene::addToSelection(ItemId item) {
    if (!takesSelection(item)) return;
    // A long list grows in place while its block has room: moving it at
    // every add would copy it each time, and a restore of a huge selection
    // would take time quadratic in it.
    size_t size = selected_ + 1;
    ItemId *shown = shownSelection_.inUse();
    if (size > movedUpTo && size < shownSelection_.capacity()) {
        shown[size - 1] = item;
        shown[size] = nullptr;
        selected_ = size;
        return;
    }
    // Room to double in, so that the adds after it stay in place.
    showSelection(size, size > movedUpTo ? 2 * size : size + 1, [&](ItemId *list) {
        std::copy(shown, shown + selected_, list);
        list[selected_] = item;
    });
}

// The list moves to a new block of that capacity (the null ID included),
// which write fills with its first size IDs while the old one still holds
// the list before.
template <class Write>
void Scene::showSelection(size_t size, size_t capacity, Write write) {
    // New storage first, so that the old block is never the new list's.
    ItemId *moved = shownSelection_.fresh(capacity);
    if (size) write(moved);
    moved[size] = nullptr;
    shownSelection_.take(0, nullptr);
    selected_ = size;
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
    for (ItemId id : selection()) line += " " + idText(id);
    return line;
}

std::string Scene::dumpLine(const SceneItem &item) const {
    std::string line = "item " + idText(item.id) + " " +
                       (item.isNull ? std::string("null") : itemTypeName(item.type)) + " " +
                       quoteText(texts_.terminated(item.nameRef)) + " parent " + idText(parentOf(item)) +
                       " file " + (item.hasFile ? quoteText(texts_.terminated(item.fileRef)) : "none") +
                       " points " + std::to_string(item.points) + " polygons " +
                       std::to_string(item.polygons) + " shadows " +
                       std::to_string(item.shadows) + " tags " + quotedList(tags(item));
    if (item.servers) line += " servers" + serverList(item);
    return line;
}

// " CLASS [NAMES]" a class, the classes in their order as texts.
std::string Scene::serverList(const SceneItem &item) const {
    std::vector<std::pair<std::string_view, std::vector<std::string>>> classes;
    for (uint32_t entry = item.servers; entry; entry = serverEntries_[entry - 1].next) {
        std::string_view className = texts_.text(serverEntries_[entry - 1].className);
        auto known = std::find_if(classes.begin(), classes.end(), [&](const auto &c) { return c.first == className; });
        if (known == classes.end()) classes.push_back({className, servers(item, className)});
    }
    std::sort(classes.begin(), classes.end());
    std::string list;
    for (const auto &entry : classes) list += " " + std::string(entry.first) + " " + quotedList(entry.second);
    return list;
}
