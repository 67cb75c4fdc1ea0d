// Part of the stand-in host's scene/: the in-memory scene, the services that read it and the commands that change it.
// The stand-in's scene: the items a scenario describes, changed only by the
// commands the plug-in sends, and the host's live selection list.
#ifndef STANDIN_SCENE_H
#define STANDIN_SCENE_H

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "shell/host_api.h"

// One item, owned by its scene for the scene's whole life, removed or not.
struct SceneItem {
    ItemId id = nullptr;           // given out by the scene; never reused
    int32_t type = ITEM_OBJECT;
    std::string name;
    ItemId parent = nullptr;       // null at the top level
    std::vector<ItemId> children;  // in creation order
    bool hasFile = false;          // false: the file query answers none
    std::string file;
    int32_t points = 0;
    int32_t polygons = 0;
    uint32_t shadows = 0;
    std::vector<std::string> tags;  // tag index k is tags[k - 1]
    std::map<std::string, std::vector<std::string>> servers;  // by class name
    bool nameless = false;  // the name query answers none; the name stays for the dump
    bool isNull = false;  // replaced by a null; its type stays object
    bool removed = false;  // gone from the scene; its ID names nothing now
};

// An item ID as the plug-in formats it (%x), or none.
std::string itemIdText(ItemId id);

// "object", "light", "camera", "bone"; any other code as its number.
std::string itemTypeName(int32_t type);
bool itemTypeFromName(const std::string &name, int32_t *type);

class Scene {
public:
    Scene();
    Scene(const Scene &) = delete;
    Scene &operator=(const Scene &) = delete;

    // Creates the next item at the end of the creation order, without a
    // parent; the k-th item gets the ID 0x1000 + k.
    SceneItem &addItem(int32_t type, const std::string &name);
    // Moves the IDs to base + k, for a scene whose IDs need all of a
    // pointer's width; only before the first item.
    void setIdBase(uintptr_t base);
    void setParent(SceneItem &item, ItemId parent);

    // The live item with that ID; null for an ID never given out or removed.
    SceneItem *find(ItemId id);
    const SceneItem *find(ItemId id) const;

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

    const ItemId *selectedItems() const { return selection_.data(); }
    std::vector<ItemId> selection() const;
    void setSelection(const std::vector<ItemId> &items);
    void addToSelection(ItemId item);

    // The record served as "LW Interface Info 3": its list pointer is kept
    // current across every selection change.
    const HostInterfaceInfo *interfaceRecord() const { return &interfaceRecord_; }

    // One line per live item in creation order, then the selection line.
    std::vector<std::string> dump() const;

private:
    void selectionChanged();
    ItemId firstBoneChild(const SceneItem &item, size_t from) const;
    ItemId nextBone(ItemId bone) const;

    uintptr_t firstNumber_;
    std::vector<std::unique_ptr<SceneItem>> items_;
    std::vector<ItemId> selection_;  // always ended by a null ID
    HostInterfaceInfo interfaceRecord_;
};

#endif
