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
#include <string_view>
#include <vector>

#include "abi/host_api.h"
#include "scene/moving_block.h"
#include "scene/text_store.h"

// An item's index in creation order plus one, 32 bits wide; 0 for none.
using ItemSlot = uint32_t;

// One item, owned by its scene for the scene's whole life, removed or not.
// Its texts are references into the scene's TextStore, read and set through
// the scene; its links to other items are slots; the tags of an item with
// several, and servers, live in lists beside the items, for the few items
// that have them.
struct SceneItem {
    SceneItem()
        : hasFile(false), hasTag(false), tagList(false), nameless(false), isNull(false), removed(false),
          selected(false) {}

    ItemId id = nullptr;  // given out by the scene; never reused
    int32_t type = ITEM_OBJECT;
    int32_t points = 0;
    int32_t polygons = 0;
    uint32_t shadows = 0;
    TextRef nameRef = noText;
    TextRef fileRef = noText;
    // Its one tag, or with tagList, its first entry in the scene's tag list
    // plus one.
    uint32_t tags = 0;
    ItemSlot parent = 0;  // 0 at the top level
    // Children in creation order, doubly linked through their siblings, so
    // that the next child and a removal take a few steps.
    ItemSlot firstChild = 0;
    ItemSlot lastChild = 0;
    ItemSlot previousSibling = 0;
    ItemSlot nextSibling = 0;
    // Bones declared with an object, as a scene file declares them: they are
    // its bones whatever they hang below. owner names the object on the bone;
    // boneChain is, on the object, its last declared bone and, on a bone,
    // the one its object declared before it. A bone with no owner is its
    // object's by hanging below it through bones.
    ItemSlot owner = 0;
    ItemSlot boneChain = 0;
    uint32_t servers = 0;  // its first entry in the scene's server list, plus one; 0 for none
    bool hasFile : 1;      // false: the file query answers none
    bool hasTag : 1;       // it has a tag or more
    bool tagList : 1;      // it has several, in the scene's tag list
    bool nameless : 1;     // the name query answers none; the name stays for the dump
    bool isNull : 1;       // replaced by a null; its type stays object
    bool removed : 1;      // gone from the scene; its ID names nothing now
    bool selected : 1;     // in the selection: an add's membership test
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
    // Throws std::length_error past maxItems, or where the IDs would wrap.
    SceneItem &addItem(int32_t type, std::string_view name);
    static constexpr size_t maxItems = UINT32_MAX - 1;  // every slot fits 32 bits
    // Moves the short numbers to base + k (base below 2^32 - 2^24); only
    // before the first item.
    void setIdBase(uintptr_t base);
    void setParent(SceneItem &item, ItemId parent);
    ItemId parentOf(const SceneItem &item) const { return idOf(item.parent); }

    // The live or removed item in that slot; null for 0.
    SceneItem *itemIn(ItemSlot slot) { return slot ? &at(slot - 1) : nullptr; }
    const SceneItem *itemIn(ItemSlot slot) const { return slot ? &at(slot - 1) : nullptr; }
    ItemId idOf(ItemSlot slot) const { return slot ? at(slot - 1).id : nullptr; }

    // The item's texts. A file or a tag may be empty and still there.
    std::string_view name(const SceneItem &item) const { return texts_.text(item.nameRef); }
    void setName(SceneItem &item, std::string_view name) { item.nameRef = texts_.keep(name); }
    std::string_view file(const SceneItem &item) const { return texts_.text(item.fileRef); }
    void setFile(SceneItem &item, std::string_view file);
    void clearFile(SceneItem &item);
    const TextStore &texts() const { return texts_; }

    size_t tagCount(const SceneItem &item) const;
    // Tag k, from 1 to tagCount.
    TextRef tag(const SceneItem &item, size_t k) const;
    void appendTag(SceneItem &item, std::string_view text);
    void replaceTag(SceneItem &item, size_t k, std::string_view text);
    std::vector<std::string> tags(const SceneItem &item) const;

    // The item's servers by class name, each class's in the order added.
    void appendServer(SceneItem &item, std::string_view className, std::string_view name);
    // Server k (from 1) of the class; noText and false when there is none.
    bool server(const SceneItem &item, std::string_view className, size_t k, TextRef *name) const;
    // Removes server k (from 1) of the class; false when there is none.
    bool removeServer(SceneItem &item, std::string_view className, size_t k);
    std::vector<std::string> servers(const SceneItem &item, std::string_view className) const;

    // Declares the bone as the object's, as a scene file does.
    void declareBone(SceneItem &object, SceneItem &bone);
    // The object's declared bones, the last first, which it then has no more.
    std::vector<ItemId> takeDeclaredBones(SceneItem &object);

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
    // movedUpTo items grows in place on an add while its block has room (an
    // add that moves it gives it room to double), so that adds stay O(1) on
    // average; any other change gives the list no more room than it needs.
    // The membership test of an add is the item's own flag.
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
    std::string serverList(const SceneItem &item) const;
    ItemSlot slotOf(const SceneItem &item) const { return static_cast<ItemSlot>(indexOf(item.id) + 1); }
    std::string selectionLine() const;
    template <class Write>
    void showSelection(size_t size, size_t capacity, Write write);
    // Unmarks the items of the list shown.
    void clearFlags();
    // Marks the live item as selected unless it is already; false when not.
    bool takesSelection(ItemId item);
    ItemId firstBoneFrom(ItemSlot child) const;
    void unlink(SceneItem &item);
    void linkBefore(SceneItem &parent, SceneItem &item, ItemSlot next);
    void appendServerEntry(SceneItem &item, TextRef className, TextRef name);
    struct TagEntry;
    TagEntry &tagEntry(const SceneItem &item, size_t k);
    ItemId nextBone(ItemId bone) const;

    uintptr_t idHighPart_;
    uintptr_t firstNumber_;
    std::vector<std::unique_ptr<SceneItem[]>> blocks_;
    size_t count_ = 0;  // items created
    TextStore texts_;
    // The tags of items with several, each item's a list through next (an
    // index plus one; 0 ends it).
    struct TagEntry {
        TextRef text;
        uint32_t next;
    };
    std::vector<TagEntry> tagEntries_;
    // Each item's servers, a list through next (an index plus one; 0 ends
    // it). A removed entry stays unused.
    struct ServerEntry {
        TextRef className;
        TextRef name;
        uint32_t next;
    };
    std::vector<ServerEntry> serverEntries_;
    // The selection itself, its IDs and a null ID: a big scene's list is
    // kept once.
    MovingBlock<ItemId> shownSelection_;
    size_t selected_ = 0;  // IDs in the list
    HostInterfaceInfo interfaceRecord_;
};

#endif
