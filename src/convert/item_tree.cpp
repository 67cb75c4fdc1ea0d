#include "convert/item_tree.h"

#include "common/memory.h"

ItemNode::ItemNode(ItemId item, ItemNode *parent)
    : item(item), parent(parent), firstChild(nullptr), nextSibling(nullptr), type(-1), marked(0), childLost(0) {}

uint32_t itemNodesPerBlock = 256;

struct ItemNodePool::Block {
    Block *next;
    // The nodes follow, at an offset that suits them.
    ItemNode *nodes() { return reinterpret_cast<ItemNode *>(reinterpret_cast<char *>(this) + nodesOffset()); }
    static size_t nodesOffset() { return (sizeof(Block) + alignof(ItemNode) - 1) / alignof(ItemNode) * alignof(ItemNode); }
};

size_t itemNodeBlockBytes(uint32_t nodes) {
    return ItemNodePool::Block::nodesOffset() + sizeof(ItemNode) * static_cast<size_t>(nodes);
}

ItemNodePool::ItemNodePool() : blocks(nullptr), left(0), refused(false) {}

// The nodes own nothing, so a block goes with no node taken apart.
ItemNodePool::~ItemNodePool() {
    while (blocks) {
        Block *next = blocks->next;
        releaseBlock(blocks);
        blocks = next;
    }
}

ItemNode *ItemNodePool::make(ItemId item, ItemNode *parent) {
    if (left == 0) {
        uint32_t nodes = itemNodesPerBlock > 0 ? itemNodesPerBlock : 1;
        Block *block = static_cast<Block *>(allocateBlock(itemNodeBlockBytes(nodes)));
        if (!block) {
            refused = true;
            return nullptr;
        }
        block->next = blocks;
        blocks = block;
        left = nodes;
    }
    left -= 1;
    return new (blocks->nodes() + left) ItemNode(item, parent);
}

// Creates a node for the item and puts it after the owner's child previous
// (first, when that is null). A node that gets no memory gives null, and
// the owner is marked as having lost a child.
static ItemNode *adoptNewNode(ItemNodePool &pool, ItemNode *owner, ItemNode *previous, ItemId item,
                              ItemNode *parent) {
    ItemNode *node = pool.make(item, parent);
    if (!node) {
        owner->childLost = 1;
        return nullptr;
    }
    if (previous) {
        previous->nextSibling = node;
    } else {
        owner->firstChild = node;
    }
    return node;
}

void ItemNode::expand(const HostItemInfo *itemInfo, ItemNodePool &pool) {
    ItemNode *node = this;
    ItemNode *lastChild = nullptr;  // the last child node has so far
    node->type = itemInfo->type(node->item);
    ItemId childItem = itemInfo->firstChild(node->item);
    for (;;) {
        if (childItem) {
            ItemNode *added = adoptNewNode(pool, node, lastChild, childItem, node);
            if (added) {
                // The child's whole subtree comes before its next sibling.
                node = added;
                lastChild = nullptr;
                node->type = itemInfo->type(node->item);
                childItem = itemInfo->firstChild(node->item);
            } else {
                childItem = itemInfo->nextChild(node->item, childItem);
            }
        } else if (node == this) {
            return;
        } else {
            ItemId finishedItem = node->item;
            lastChild = node;
            node = node->parent;
            childItem = itemInfo->nextChild(node->item, finishedItem);
        }
    }
}

bool ItemNode::hasBoneChild() const {
    for (const ItemNode *child = firstChild; child; child = child->nextSibling) {
        if (child->type == ITEM_BONE) return true;
    }
    return false;
}

ItemTree::ItemTree() : pool(), root(nullptr, nullptr) {}

void ItemTree::buildTree(const HostItemInfo *itemInfo) {
    root.type = -1;
    static const int32_t topLevelTypes[] = {ITEM_OBJECT, ITEM_LIGHT, ITEM_CAMERA};
    ItemNode *lastTop = nullptr;
    for (int32_t type : topLevelTypes) {
        for (ItemId item = itemInfo->first(type, nullptr); item; item = itemInfo->next(item)) {
            if (itemInfo->parent(item)) continue;
            if (ItemNode *added = adoptNewNode(pool, &root, lastTop, item, nullptr)) lastTop = added;
        }
    }
    for (ItemNode *top = root.firstChild; top; top = top->nextSibling) top->expand(itemInfo, pool);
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
