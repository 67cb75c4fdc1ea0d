#include "convert/item_tree.h"

#include "common/memory.h"

ItemNode::ItemNode(ItemId item, ItemNode *parent)
    : item(item), type(-1), parent(parent), children(0), marked(0), childLost(0), walkCursor(0) {}

ItemNode::~ItemNode() { destroyDescendants(); }

// Takes the nodes below apart from the last slot backwards, so that no
// node is released before everything below it and no stack is needed.
void ItemNode::destroyDescendants() {
    ItemNode *node = this;
    for (;;) {
        if (node->children.count > 0) {
            node->children.count -= 1;
            ItemNode *last = node->child(node->children.count);
            if (last) node = last;
        } else if (node == this) {
            return;
        } else {
            ItemNode *finished = node;
            node = finished->walkParent(this);
            destroyObject(finished);
        }
    }
}

// Creates a node for the item and appends it to the owner's children. A node
// that gets no memory or no slot is released and gives null.
static ItemNode *adoptNewNode(ItemNode *owner, ItemId item, ItemNode *parent) {
    ItemNode *node = createObject<ItemNode>(item, parent);
    if (node) {
        makeRoomForAppend(owner->children);
        uint32_t before = owner->children.count;
        owner->children.append(node);
        if (owner->children.count != before) return node;
        destroyObject(node);
    }
    owner->childLost = 1;
    return nullptr;
}

void ItemNode::expand(const HostItemInfo *itemInfo) {
    ItemNode *node = this;
    node->type = itemInfo->type(node->item);
    ItemId childItem = itemInfo->firstChild(node->item);
    for (;;) {
        if (childItem) {
            ItemNode *added = adoptNewNode(node, childItem, node);
            if (added) {
                // The child's whole subtree comes before its next sibling.
                node = added;
                node->type = itemInfo->type(node->item);
                childItem = itemInfo->firstChild(node->item);
            } else {
                childItem = itemInfo->nextChild(node->item, childItem);
            }
        } else if (node == this) {
            return;
        } else {
            ItemId finishedItem = node->item;
            node = node->parent;
            childItem = itemInfo->nextChild(node->item, finishedItem);
        }
    }
}

bool ItemNode::hasBoneChild() const {
    for (uint32_t i = 0; i < children.count; ++i) {
        if (child(i)->type == ITEM_BONE) return true;
    }
    return false;
}

ItemTree::ItemTree() : root(nullptr, nullptr) {}

void ItemTree::buildTree(const HostItemInfo *itemInfo) {
    root.type = -1;
    static const int32_t topLevelTypes[] = {ITEM_OBJECT, ITEM_LIGHT, ITEM_CAMERA};
    for (int32_t type : topLevelTypes) {
        for (ItemId item = itemInfo->first(type, nullptr); item; item = itemInfo->next(item)) {
            if (!itemInfo->parent(item)) adoptNewNode(&root, item, nullptr);
        }
    }
    for (uint32_t i = 0; i < root.children.count; ++i) root.child(i)->expand(itemInfo);
}

bool ItemTree::isWhole() {
    bool whole = true;
    visitPreorder(&root, [&](ItemNode *node) { whole = whole && !node->childLost; });
    return whole;
}

void ItemTree::markSelected(const HostItemInfo *itemInfo, SelectedItems &selected) {
    // The selection cannot change while the tree is marked, so its first
    // item's type is read once.
    bool anySelected = selected.first() != nullptr;
    int32_t selectedType = anySelected ? itemInfo->type(selected.first()) : -1;
    visitPreorder(&root, [&](ItemNode *node) {
        node->marked = 0;
        if (!anySelected || node->type != selectedType || node == &root) return;
        if (selected.contains(node->item)) node->marked = 1;
    });
}

void ItemTree::markDescendants() {
    visitPreorder(&root, [](ItemNode *node) {
        if (node->parent && node->parent->marked) node->marked = 1;
    });
}

uint32_t ItemTree::countMarked(int32_t type) {
    uint32_t marked = 0;
    visitPreorder(&root, [&](ItemNode *node) {
        if (node->marked && node->type == type) ++marked;
    });
    return marked;
}

// Depth first below each top-level item through the host's own links, with
// the depth of the marked item the walk is below (-1 when none) in place of
// a stack.
static uint32_t countBelow(const HostItemInfo *itemInfo, ItemId top, SelectedItems &selected,
                           bool includeDescendants) {
    uint32_t count = 0;
    ItemId node = top;
    int32_t depth = 0;
    int32_t markedDepth = -1;
    for (;;) {
        bool isObject = itemInfo->type(node) == ITEM_OBJECT;
        bool marked = markedDepth >= 0 || (isObject && selected.contains(node));
        if (marked && isObject) ++count;
        if (marked && markedDepth < 0 && includeDescendants) markedDepth = depth;
        if (ItemId child = itemInfo->firstChild(node)) {
            node = child;
            ++depth;
            continue;
        }
        for (;;) {
            if (markedDepth == depth) markedDepth = -1;
            if (node == top) return count;
            ItemId up = itemInfo->parent(node);
            if (ItemId sibling = itemInfo->nextChild(up, node)) {
                node = sibling;
                break;
            }
            node = up;
            --depth;
        }
    }
}

uint32_t countObjectsToConvert(const HostItemInfo *itemInfo, SelectedItems &selected, bool includeDescendants) {
    // Only a selection led by an object marks anything, as in markSelected.
    if (!selected.first() || itemInfo->type(selected.first()) != ITEM_OBJECT) return 0;
    uint32_t count = 0;
    static const int32_t topLevelTypes[] = {ITEM_OBJECT, ITEM_LIGHT, ITEM_CAMERA};
    for (int32_t type : topLevelTypes) {
        for (ItemId item = itemInfo->first(type, nullptr); item; item = itemInfo->next(item)) {
            if (!itemInfo->parent(item)) count += countBelow(itemInfo, item, selected, includeDescendants);
        }
    }
    return count;
}
