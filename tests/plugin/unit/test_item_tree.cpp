#include <gtest/gtest.h>

#include <string>

#include "convert/item_tree.h"
#include "failing_allocations.h"
#include "standin_run.h"

// The tree as text: each node's item name and type, children in brackets,
// marked nodes with a star.
static std::string describe(StandinRun &host, const ItemNode &node) {
    std::string text;
    // The node passed in is not written itself, which lets the root be passed. An object with a
    // light and a bone below it reads "obj:0[light:1 bone:3]".
    for (const ItemNode *child = node.firstChild; child; child = child->nextSibling) {
        if (child != node.firstChild) text += " ";
        text += std::string(host.session.scene.name(host.item(child->item))) + ":" + std::to_string(child->type);
        if (child->marked) text += "*";
        if (child->firstChild) text += "[" + describe(host, *child) + "]";
    }
    return text;
}

// The node's i-th child, counting from 0; it must have one.
static ItemNode *childAt(const ItemNode *node, int i) {
    ItemNode *child = node->firstChild;
    while (i-- > 0) child = child->nextSibling;
    return child;
}

static std::string marks(StandinRun &host, ItemTree &tree) {
    std::string text;
    // Names come in tree order, whatever the order of the selection, and each is followed by a
    // space, hence the trailing space in the expected texts.
    visitPreorder(&tree.root, [&](ItemNode *node) {
        if (node->marked) text += std::string(host.session.scene.name(host.item(node->item))) + " ";
    });
    return text;
}

// The tree reads the scene through the host's item and interface services,
// looked up inside an activation.
class ItemTreeTest : public ::testing::Test {
protected:
    StandinRun host;
    ItemTree tree;

    // The services can be looked up once an activation has begun, so this comes before build() and
    // markSelected().
    void SetUp() override { host.begin(); }
    void build() { tree.buildTree(host.service<HostItemInfo>("LW Item Info 3")); }
    void markSelected() {
        // Captures the selection as it stands now, so host.select() has to come first. The capture
        // is local and ends with this call; the marks on the nodes remain.
        SelectedItems selected(host.service<HostInterfaceInfo>("LW Interface Info 3")->selectedItems);
        tree.markSelected(host.service<HostItemInfo>("LW Item Info 3"), selected);
    }
};

TEST_F(ItemTreeTest, EmptySceneGivesBareRootAndNoMarks) {
    build();
    EXPECT_EQ(tree.root.firstChild, nullptr);
    // The root stands for no item. Its type -1 lies outside the 0 to 3 that objects, lights,
    // cameras and bones show in describe().
    EXPECT_EQ(tree.root.type, -1);
    markSelected();
    EXPECT_EQ(marks(host, tree), "");
}

TEST_F(ItemTreeTest, TopLevelListsObjectsThenLightsThenCameras) {
    // The items are added in the reverse of the expected type order, so the grouping must come
    // from the tree. Within a type the order of adding is kept.
    host.add(ITEM_CAMERA, "cam");
    host.add(ITEM_LIGHT, "light1");
    host.add(ITEM_LIGHT, "light2");
    host.add(ITEM_OBJECT, "obj1");
    host.add(ITEM_OBJECT, "obj2");
    build();
    EXPECT_EQ(describe(host, tree.root), "obj1:0 obj2:0 light1:1 light2:1 cam:2");
    // Top-level nodes have a null parent, not the root, so a climb along parent ends there without
    // meeting the root.
    for (const ItemNode *top = tree.root.firstChild; top; top = top->nextSibling) EXPECT_EQ(top->parent, nullptr);
}

TEST_F(ItemTreeTest, ChildrenHangOnlyBelowTheirParentsInHostOrder) {
    ItemId obj = host.add(ITEM_OBJECT, "obj");
    ItemId light = host.add(ITEM_LIGHT, "light", obj);
    host.add(ITEM_OBJECT, "underLight", light);
    ItemId bone = host.add(ITEM_BONE, "bone", obj);
    host.add(ITEM_BONE, "subBone", bone);
    host.add(ITEM_OBJECT, "second", obj);
    build();
    // Below a parent the types are mixed in host order, unlike at the top level: the light and the
    // bone stand before the object added after them. Nothing from below shows up a second time at
    // the top.
    EXPECT_EQ(describe(host, tree.root),
              "obj:0[light:1[underLight:0] bone:3[subBone:3] second:0]");
    EXPECT_TRUE(tree.isWhole());
    ItemNode *objNode = childAt(&tree.root, 0);
    EXPECT_EQ(childAt(objNode, 0)->parent, objNode);
    EXPECT_EQ(childAt(childAt(objNode, 0), 0)->parent, childAt(objNode, 0));
}

TEST_F(ItemTreeTest, BoneChildCountsOnlyDirectlyBelow) {
    ItemId withBone = host.add(ITEM_OBJECT, "withBone");
    host.add(ITEM_BONE, "bone", withBone);
    ItemId outer = host.add(ITEM_OBJECT, "outer");
    ItemId inner = host.add(ITEM_OBJECT, "inner", outer);
    host.add(ITEM_BONE, "innerBone", inner);
    host.add(ITEM_OBJECT, "bare");
    build();
    EXPECT_TRUE(childAt(&tree.root, 0)->hasBoneChild());
    // outer has a bone two levels down, under inner, and that does not count for it.
    EXPECT_FALSE(childAt(&tree.root, 1)->hasBoneChild());
    EXPECT_TRUE(childAt(childAt(&tree.root, 1), 0)->hasBoneChild());
    EXPECT_FALSE(childAt(&tree.root, 2)->hasBoneChild());
}

TEST_F(ItemTreeTest, OnlyItemsOfTheFirstSelectedTypeAreMarked) {
    ItemId obj = host.add(ITEM_OBJECT, "obj");
    ItemId other = host.add(ITEM_OBJECT, "other");
    ItemId light = host.add(ITEM_LIGHT, "light");
    ItemId light2 = host.add(ITEM_LIGHT, "light2");
    build();

    // The first item sets the type, so the light that follows is left out.
    host.select({obj, light});
    markSelected();
    EXPECT_EQ(marks(host, tree), "obj ");

    // The object in the middle is skipped without ending the marking: light2 behind it is still
    // marked. The mark obj had from the round before is gone.
    host.select({light, obj, light2});
    markSelected();
    EXPECT_EQ(marks(host, tree), "light light2 ");

    host.select({other, obj});
    markSelected();
    EXPECT_EQ(marks(host, tree), "obj other ");
    EXPECT_FALSE(tree.root.marked);

    // With no first item there is no type to mark, but the old marks must still be cleared.
    host.select({});
    markSelected();
    EXPECT_EQ(marks(host, tree), "");
}

TEST_F(ItemTreeTest, DescendantMarksTravelDownAndAreClearedByTheNextMarking) {
    ItemId top = host.add(ITEM_OBJECT, "top");
    ItemId mid = host.add(ITEM_OBJECT, "mid", top);
    ItemId light = host.add(ITEM_LIGHT, "light", top);
    host.add(ITEM_OBJECT, "belowLight", light);
    host.add(ITEM_OBJECT, "belowMid", mid);
    ItemId other = host.add(ITEM_OBJECT, "other");
    ItemId otherLight = host.add(ITEM_LIGHT, "otherLight", other);
    host.add(ITEM_OBJECT, "belowOtherLight", otherLight);
    build();

    host.select({top, mid});
    markSelected();
    EXPECT_EQ(marks(host, tree), "top mid ");
    // The marks pass through the light to the object below it and do not depend on type. mid, both
    // selected and a descendant, is listed once.
    tree.markDescendants();
    EXPECT_EQ(marks(host, tree), "top mid belowMid light belowLight ");
    markSelected();
    EXPECT_EQ(marks(host, tree), "top mid ");

    // A selected light after the first object is not marked, so nothing
    // below it is either.
    host.select({top, otherLight});
    markSelected();
    tree.markDescendants();
    EXPECT_EQ(marks(host, tree), "top mid belowMid light belowLight ");
}

TEST_F(ItemTreeTest, DeepSelectionMarksItsSubtreeOnly) {
    ItemId a = host.add(ITEM_OBJECT, "a");
    ItemId b = host.add(ITEM_OBJECT, "b", a);
    ItemId c = host.add(ITEM_OBJECT, "c", b);
    ItemId d = host.add(ITEM_OBJECT, "d", c);
    host.add(ITEM_BONE, "e", d);
    host.add(ITEM_OBJECT, "f", c);
    build();
    host.select({d});
    markSelected();
    tree.markDescendants();
    // Neither the parents a, b and c nor the sibling f is marked. The counts are by type: d is the
    // one object, e the one bone.
    EXPECT_EQ(marks(host, tree), "d e ");
    EXPECT_EQ(tree.countMarked(ITEM_OBJECT), 1u);
    EXPECT_EQ(tree.countMarked(ITEM_BONE), 1u);
}

// A selection in order is searched where it is; one out of order is copied
// and sorted, and without memory for the copy searched from the last find.
// Every way marks the same items, and the objects counted from the host
// for a tree that lost nodes are those marked.
TEST_F(ItemTreeTest, EveryOrderOfTheSelectionWithAndWithoutMemoryGivesTheSameMarks) {
    std::vector<ItemId> ascending;
    for (int i = 0; i < 30; ++i) {
        ItemId id = host.add(ITEM_OBJECT, "o" + std::to_string(i));
        if (i % 3 == 0) ascending.push_back(id);
    }
    build();
    std::vector<ItemId> descending(ascending.rbegin(), ascending.rend());
    std::vector<ItemId> shuffled = ascending;
    // Counting in steps of three, the order becomes o12, o21, o6, o9, o0, o15, o18, o3, o24, o27,
    // which is neither ascending nor descending, so it cannot be searched in place.
    std::swap(shuffled[1], shuffled[7]);
    std::swap(shuffled[0], shuffled[4]);
    const HostItemInfo *itemInfo = host.service<HostItemInfo>("LW Item Info 3");
    const HostInterfaceInfo *interfaceInfo = host.service<HostInterfaceInfo>("LW Interface Info 3");
    struct Case {
        const char *name;
        const std::vector<ItemId> *order;
        bool memory;
        long refused;
    };
    // The ordered cases run without memory and expect no refusal, which proves that they ask for
    // no block at all. The last case expects one refusal: the copy is asked for once and not
    // again.
    const Case cases[] = {{"ascending", &ascending, false, 0}, {"descending", &descending, false, 0},
                          {"shuffled", &shuffled, true, 0}, {"shuffled without memory", &shuffled, false, 1}};
    for (const Case &c : cases) {
        host.select(*c.order);
        // The argument is the first request to refuse: 1 refuses from the start, and 1000 lies
        // beyond what this marking asks for.
        FailingAllocations failing(c.memory ? 1000 : 1);
        SelectedItems selected(interfaceInfo->selectedItems);
        tree.markSelected(itemInfo, selected);
        EXPECT_EQ(failing.failed(), c.refused) << c.name;
        EXPECT_EQ(marks(host, tree), "o0 o3 o6 o9 o12 o15 o18 o21 o24 o27 ") << c.name;
        EXPECT_EQ(countObjectsToConvert(itemInfo, selected, false), 10u) << c.name;
    }
}

// Nodes come in blocks of itemNodesPerBlock; when a block cannot be had,
// the node that needed it is dropped with its subtree, its parent counts a
// lost child, and the next node asks for a block again.
TEST_F(ItemTreeTest, NodeWhoseBlockCannotBeHadIsDroppedWithItsSubtree) {
    struct BlockCase {
        const char *what;
        uint32_t nodesPerBlock;
        long refusedBlock;  // from 1
        const char *tree;
    };
    // Nodes are taken in order a, d, b, belowB, c.
    const BlockCase cases[] = {
        {"one node a block, b's", 1, 3, "a:0[c:0] d:0"},
        {"one node a block, a's", 1, 1, "d:0"},
        {"two nodes a block, b's and belowB's", 2, 2, "a:0[c:0] d:0"},
    };
    ItemId a = host.add(ITEM_OBJECT, "a");
    ItemId b = host.add(ITEM_OBJECT, "b", a);
    host.add(ITEM_OBJECT, "belowB", b);
    host.add(ITEM_OBJECT, "c", a);
    host.add(ITEM_OBJECT, "d");
    // The block size is a global that other tests use too, so it is put back after each build.
    uint32_t kept = itemNodesPerBlock;
    for (const BlockCase &c : cases) {
        SCOPED_TRACE(c.what);
        ItemTree built;
        itemNodesPerBlock = c.nodesPerBlock;
        {
            // Requests of the node block size alone are counted, so refusedBlock numbers blocks of
            // nodes whatever else is allocated.
            FailingAllocations failing(c.refusedBlock, itemNodeBlockBytes(c.nodesPerBlock));
            // Without this the requests after the refused one would fail as well, and c or d could
            // not survive.
            failing.onlyOnce();
            built.buildTree(host.service<HostItemInfo>("LW Item Info 3"));
            EXPECT_EQ(failing.failed(), 1);
        }
        itemNodesPerBlock = kept;
        EXPECT_EQ(describe(host, built.root), c.tree);
        EXPECT_FALSE(built.isWhole());
    }
}

TEST_F(ItemTreeTest, BuildWithoutAnyMemoryLeavesAnEmptyTree) {
    for (int i = 0; i < 5; ++i) host.add(ITEM_OBJECT, "o" + std::to_string(i));
    // Set up after the scene is filled, so that it is the build which goes without memory. The
    // root is part of the tree object and needs no block.
    FailingAllocations failing;
    build();
    EXPECT_EQ(tree.root.firstChild, nullptr);
}
