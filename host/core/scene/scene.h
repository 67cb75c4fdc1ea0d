// Part of the stand-in host's scene/: the in-memory scene and the texts its services hand out.
// The stand-in's scene: the items a scenario describes, changed only by the
// commands the plug-in sends, and the host's live selection list.
#ifndef STANDIN_SCENE_H
#define STANDIN_SCENE_H

#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "abi/host_api.h"
#include "scene/moving_block.h"

// One item, owned by its scene for the scene's whole life, removed or not.
struct SceneItem {
    ItemId id = nullptr;           // given out by the scene; never reused
    int32_t type = ITEM_OBJECT;
    std::string name;
    ItemId parent = nullptr;       // null at the top level
    std::vector<ItemId> children;  // in creation order
    size_t placeInParent = 0;      // its index in the parent's children
    std::string file;
    int32_t points = 0;
    int32_t polygons = 0;
    uint32_t shadows = 0;
    // False: the file query answers none. Beside the numbers and flags, so
    // that an item takes no padding.
    bool hasFile = false;
    std::vector<std::string> tags;  // tag index k is tags[k - 1]
    std::map<std::string, std::vector<std::string>> servers;  // by class name
    // Bones declared with an object, as a scene file declares them: they are
    // its bones whatever they hang below. owner names the object on the bone,
    // ownBones the bones on the object; a bone with no owner is its object's
    // by hanging below it through bones.
    ItemId owner = nullptr;
    std::vector<ItemId> ownBones;
    bool nameless = false;  // the name query answers none; the name stays for the dump
    bool isNull = false;  // replaced by a null; its type stays object
    bool removed = false;  // gone from the scene; its ID names nothing now
    bool selected = false;  // in the selection: an add's membership test
};

// The short number of an ID a scene gave out, in hex, as transcripts show
// it: the same in every build ("1001").
std::string shortIdText(ItemId id);

// "object", "light", "camera", "bone"; any other code as its number.
std::string itemTypeName(int32_t type);
bool itemTypeFromName(const std::string &name, int32_t *type);

class Scene {
public:
    Scene();
    Scene(const Scene &) = delete;
    Scene &operator=(const Scene &) = delete;

    // Creates the next item at the end of the creation order, without a
    // parent. The k-th item's short number is 0x1000 + k; its ID is that
    // number plus a high part that lies above 2^32 wherever a pointer has
    // room for it, so that an ID the plug-in cuts to 32 bits names no item.
    SceneItem &addItem(int32_t type, const std::string &name);
    // Moves the short numbers to base + k (base below 2^32 - 2^24); only
    // before the first item.
    void setIdBase(uintptr_t base);
    void setParent(SceneItem &item, ItemId parent);

    // An ID as transcripts and dumps show it: the short number of an ID the
    // scene gave out ("1001", the same in every build), "none" for null, and
    // any other value in full with 0x ("0x1001"), so that a cut ID does not
    // pass for an item.
    std::string idText(ItemId id) const;

    // The live item with that ID; null for an ID never given out or removed.
    // Every host call asks it, so it is two compares and an index.
    SceneItem *find(ItemId id) {
        size_t index = indexOf(id);
        if (index == count_) return nullptr;
        SceneItem &item = at(index);
        return item.removed ? nullptr : &item;
    }
    const SceneItem *find(ItemId id) const { return const_cast<Scene *>(this)->find(id); }

    // True for an ID that was given out and has been removed since.
    bool wasRemoved(ItemId id) const;

    ItemId firstOfType(int32_t type) const;
    // The next item of the same type; for a bone, the next bone of the same
    // object (see firstBoneOf).
    ItemId nextOfType(ItemId item) const;
    // An object's bones are the bones below it reached through bones only,
    // listed a bone before the bones below it, siblings in their order.
    ItemId firstBoneOf(ItemId object) const;
    ItemId firstChild(ItemId item) const;
    // Null past the last child, and when child is not a child of parent.
    ItemId nextChild(ItemId parent, ItemId child) const;

    // Removes the item; its children move to its parent, in its place.
    void removeItem(ItemId id);

    const ItemId *selectedItems() const { return shownSelection_.inUse(); }
    std::vector<ItemId> selection() const;
    // Selects these items, each once, in this order; an ID that names no
    // live item is left out.
    void setSelection(const std::vector<ItemId> &items);
    // Selects the live item alone.
    void selectOnly(ItemId item);
    // Appends the live item unless it is selected already.
    void addToSelection(ItemId item);

    // The record served as "LW Interface Info 3". Its list moves to new
    // storage at every selection change and the old storage is freed, as a
    // host may do: a plug-in that keeps the pointer across a change reads
    // freed memory (an error under AddressSanitizer). Only a list longer than
    // movedUpTo items grows in place on an add while its block has room
    // (doubling), so that adds stay O(1) on average; the membership test of
    // an add is the item's own flag.
    const HostInterfaceInfo *interfaceRecord() const { return &interfaceRecord_; }
    static constexpr size_t movedUpTo = 256;

    // One line per live item in creation order, then the selection line.
    std::vector<std::string> dump() const;
    // The same lines written out one by one, each after the indent.
    void writeDump(std::ostream &out, const char *indent) const;

    // The number of items ever created, removed ones included.
    size_t itemCount() const { return count_; }

private:
    // Items live in blocks of this many that never move, so that an index
    // finds its item with a shift and a mask.
    static constexpr size_t blockBits = 8;
    static constexpr size_t blockSize = size_t(1) << blockBits;

    // The item's index in creation order, or count_ for an ID the scene
    // never gave out.
    size_t indexOf(ItemId id) const {
        uintptr_t number = reinterpret_cast<uintptr_t>(id) - idHighPart_ - firstNumber_;
        return number < count_ ? number : count_;
    }
    SceneItem &at(size_t index) { return blocks_[index >> blockBits][index & (blockSize - 1)]; }
    const SceneItem &at(size_t index) const { return blocks_[index >> blockBits][index & (blockSize - 1)]; }
    std::string dumpLine(const SceneItem &item) const;
    std::string selectionLine() const;
    void selectionChanged();
    void clearSelection();
    // Appends the live item unless it is selected already; false when not.
    bool appendSelected(ItemId item);
    ItemId firstBoneChild(const SceneItem &item, size_t from) const;
    ItemId nextBone(ItemId bone) const;

    uintptr_t idHighPart_;
    uintptr_t firstNumber_;
    std::vector<std::unique_ptr<SceneItem[]>> blocks_;
    size_t count_ = 0;  // items created
    std::vector<ItemId> selection_;
    MovingBlock<ItemId> shownSelection_;  // selection_ and a null ID
    HostInterfaceInfo interfaceRecord_;
};

#endif
