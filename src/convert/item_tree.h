// The run's own copy of the scene hierarchy: one node per object, light and
// camera without a parent and per item below them, bones included.
// Every traversal here iterates, so deep hierarchies need no deep stack.
#ifndef VACUIZE_CONVERT_ITEM_TREE_H
#define VACUIZE_CONVERT_ITEM_TREE_H

#include <stddef.h>
#include <stdint.h>

#include "convert/selected_items.h"
#include "abi/host_api.h"

class ItemNodePool;

class ItemNode {
public:
    ItemNode(ItemId item, ItemNode *parent);
    ItemNode(const ItemNode &) = delete;
    ItemNode &operator=(const ItemNode &) = delete;

    // Reads the node's type and builds everything below it, pre-order,
    // with nodes from the pool.
    void expand(const HostItemInfo *itemInfo, ItemNodePool &pool);
    bool hasBoneChild() const;

    // The node above within a walk from start: top-level nodes have none,
    // and a walk goes back to its start from them.
    ItemNode *walkParent(ItemNode *start) const { return parent ? parent : start; }

    // The host's ID; null for the root.
    ItemId item;
    // The node above, owned by nobody here; null for the root and for
    // top-level nodes (a walk then goes back to its start).
    ItemNode *parent;
    // The nodes below, in the host's order: the first and each one's next;
    // null when none. A node holds no last child: the tree is built in
    // order, each child after the one before it.
    ItemNode *firstChild;
    ItemNode *nextSibling;
    // The host's type code; -1 for the root. Beside the flags, so that a
    // node takes no padding but their own.
    int32_t type;
    // 1 when the run converts this node's item.
    uint8_t marked;
    // 1 when a child could not be added for lack of memory: the children
    // are not all the host's, so what they say (bones) is not to be trusted.
    uint8_t childLost;
};

// How many nodes one heap request of the tree holds: a block of many, so
// that a node costs no request of its own. Tests make it small to refuse
// the memory of chosen nodes.
extern uint32_t itemNodesPerBlock;
// The size of the request for a block of that many nodes.
size_t itemNodeBlockBytes(uint32_t nodes);

// Where the tree's nodes live: blocks of itemNodesPerBlock nodes, all
// released together with the pool.
class ItemNodePool {
public:
    ItemNodePool();
    ~ItemNodePool();
    ItemNodePool(const ItemNodePool &) = delete;
    ItemNodePool &operator=(const ItemNodePool &) = delete;

    // A new node; null when its block cannot be had (the next node asks
    // for a block again).
    ItemNode *make(ItemId item, ItemNode *parent);
    // True once a node could not be made: some parent lost a child.
    bool refusedAny() const { return refused; }

    struct Block;

private:
    Block *blocks;  // the newest first
    uint32_t left;  // nodes still free in the newest block
    bool refused;
};

// How many objects marking a whole tree would mark, counted straight from
// the host with no memory of our own: for a tree that lost nodes.
uint32_t countObjectsToConvert(const HostItemInfo *itemInfo, SelectedItems &selected, bool includeDescendants);

// The one walk of the tree: calls visit(node) on start and on every node
// below it, a node before its children, children in their order, until a
// visit returns false. False when a visit stopped it.
template <class Visit>
bool walkPreorder(ItemNode *start, Visit visit) {
    if (!visit(start)) return false;
    ItemNode *node = start->firstChild;
    while (node) {
        if (!visit(node)) return false;
        if (node->firstChild) {
            node = node->firstChild;
            continue;
        }
        while (node != start && !node->nextSibling) node = node->walkParent(start);
        node = node == start ? nullptr : node->nextSibling;
    }
    return true;
}

// The same walk over every node, for a visit that never stops it.
template <class Visit>
void visitPreorder(ItemNode *start, Visit visit) {
    walkPreorder(start, [&visit](ItemNode *node) {
        visit(node);
        return true;
    });
}

class ItemTree {
public:
    ItemTree();
    ItemTree(const ItemTree &) = delete;
    ItemTree &operator=(const ItemTree &) = delete;

    void buildTree(const HostItemInfo *itemInfo);
    // Marks the nodes whose items are in the selection and have the type of
    // its first item; clears every other mark.
    void markSelected(const HostItemInfo *itemInfo, SelectedItems &selected);
    void markDescendants();
    uint32_t countMarked(int32_t type);
    // False when any node lost a child for lack of memory.
    bool isWhole() const { return !pool.refusedAny(); }

    // Holds every node but the root.
    ItemNodePool pool;
    // The top-level nodes are its children but have no parent.
    ItemNode root;
};

#endif
