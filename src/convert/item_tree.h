// The run's own copy of the scene hierarchy: one node per object, light and
// camera without a parent and per item below them, bones included.
// Every traversal here iterates, so deep hierarchies need no deep stack.
#ifndef VACUIZE_CONVERT_ITEM_TREE_H
#define VACUIZE_CONVERT_ITEM_TREE_H

#include <stdint.h>

#include "common/ptr_array.h"
#include "convert/selected_items.h"
#include "abi/host_api.h"

class ItemNode {
public:
    ItemNode(ItemId item, ItemNode *parent);
    // Destroys every node below this one.
    ~ItemNode();
    ItemNode(const ItemNode &) = delete;
    ItemNode &operator=(const ItemNode &) = delete;

    // Reads the node's type and builds everything below it, pre-order.
    void expand(const HostItemInfo *itemInfo);
    bool hasBoneChild() const;

    // The child at index i; i must be below children.count.
    ItemNode *child(uint32_t i) const { return static_cast<ItemNode *>(children.items[i]); }

    // Walk bookkeeping (the run's own nodes, not the host's next child query):
    // start a node's child loop, take its next child (null when done), and go
    // back to the node above, within a walk from start.
    void beginChildren() { walkCursor = 0; }
    ItemNode *takeNextChild() { return walkCursor < children.count ? child(walkCursor++) : nullptr; }
    ItemNode *walkParent(ItemNode *start) { return parent ? parent : start; }

    // The host's ID; null for the root.
    ItemId item;
    // The host's type code; -1 for the root.
    int32_t type;
    // The node above, owned by nobody here; null for the root and for
    // top-level nodes (a walk then goes back to its start).
    ItemNode *parent;
    // The nodes below, in the host's order, owned by this node.
    PtrArray children;
    // 1 when the run converts this node's item.
    uint8_t marked;
    // 1 when a child could not be added for lack of memory: the children
    // are not all the host's, so what they say (bones) is not to be trusted.
    uint8_t childLost;

private:
    void destroyDescendants();
    // The next child a walk takes here. It holds one walk's state, so two
    // walks over the same nodes must never interleave.
    uint32_t walkCursor;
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
    ItemNode *node = start;
    node->beginChildren();
    for (;;) {
        ItemNode *next = node->takeNextChild();
        if (next) {
            if (!visit(next)) return false;
            next->beginChildren();
            node = next;
        } else if (node == start) {
            return true;
        } else {
            node = node->walkParent(start);
        }
    }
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
    bool isWhole();

    // The top-level nodes are its children but have no parent.
    ItemNode root;
};

#endif
