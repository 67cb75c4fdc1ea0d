// The scene's compact storage: texts kept once and read back whole, children
// as sibling links that a removal splices, and the side tables of tags and
// servers, all as the dump and the queries show them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/session.h"

namespace {

// Follows the sibling links from firstChild through nextChild until a null id and collects the
// names in link order, so a comparison checks the order of the children as well as which ones
// there are. An item without children gives an empty list. The result of find is dereferenced
// unchecked, so each linked child must still be in the scene.
std::vector<std::string> childNames(const Scene &scene, ItemId parent) {
    std::vector<std::string> names;
    for (ItemId child = scene.firstChild(parent); child; child = scene.nextChild(parent, child)) {
        names.emplace_back(scene.name(*scene.find(child)));
    }
    return names;
}

TEST(StandinSceneStorage, TextsComeBackWholeAndAreKeptOnce) {
    Scene scene;
    // The explicit length 10 keeps the embedded zero: five letters, the zero, four letters. Built
    // from the bare literal, the string would end at "inner" and a store that cuts texts at a zero
    // would pass unnoticed.
    const std::string texts[] = {
        "",
        "a",
        std::string("inner\0zero", 10),
        std::string(127, 'x'),  // the longest with a one-byte length
        std::string(128, 'y'),
        std::string(70000, 'z'),  // longer than a chunk of the store
        std::string(200000, 'w'),  // several chunks
    };
    // These pointers are used again after thousands of further adds, so the test also relies on
    // addItem leaving existing items where they are.
    std::vector<SceneItem *> items;
    for (const std::string &text : texts) {
        items.push_back(&scene.addItem(ITEM_OBJECT, text));
        // The file gets the same text as the name, so that the two references can be compared
        // below.
        scene.setFile(*items.back(), text);
    }
    // Enough further texts that the store's table grows a few times and its
    // chunks fill; the first ones must still read back.
    for (int k = 0; k < 5000; ++k) scene.addItem(ITEM_LIGHT, "Light " + std::to_string(k) + std::string(40, '.'));
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(scene.name(*items[i]), texts[i]);
        EXPECT_EQ(scene.file(*items[i]), texts[i]);
        EXPECT_TRUE(items[i]->hasFile);
        EXPECT_EQ(items[i]->fileRef, items[i]->nameRef);  // one text, kept once
        EXPECT_EQ(scene.name(scene.addItem(ITEM_CAMERA, texts[i])), texts[i]);
        // The zero must stand right after the full length. For the text with the inner zero that
        // is index 10, not the zero already at index 5.
        EXPECT_EQ(scene.texts().terminated(items[i]->nameRef)[texts[i].size()], '\0');
    }
    EXPECT_EQ(scene.name(*scene.find(scene.firstOfType(ITEM_LIGHT))), "Light 0" + std::string(40, '.'));
    // Sharing goes by content: "a" and the 127 x's must not end up with one reference.
    EXPECT_NE(items[1]->nameRef, items[3]->nameRef);
}

TEST(StandinSceneStorage, AnEmptyFileIsStillAFile) {
    Scene scene;
    SceneItem &item = scene.addItem(ITEM_OBJECT, "Box");
    scene.setFile(item, "");
    // The empty file shows as a quoted empty text and the cleared one below as none, so the two
    // states stay apart in the dump.
    EXPECT_EQ(scene.dump().front(),
              "item 1001 object \"Box\" parent none file \"\" points 0 polygons 0 shadows 0 tags []");
    scene.clearFile(item);
    EXPECT_EQ(scene.dump().front(),
              "item 1001 object \"Box\" parent none file none points 0 polygons 0 shadows 0 tags []");
}

// A parent A with children B C D, each with children of its own; each case
// removes one item and reads the children that remain.
TEST(StandinSceneStorage, ARemovalPutsTheChildrenInItsPlace) {
    struct Case {
        const char *removed;
        // The names expected under A after the removal, in link order. The row that removes A
        // leaves it empty, because that case is checked on its own path.
        std::vector<std::string> belowA;
    };
    // Removing C from B C D puts C1 where C stood, giving B C1 D. Removing B or D tries the same
    // at the head and the tail of the list with two children each, and C1 is a removal with
    // nothing to put in its place.
    const Case cases[] = {
        {"B", {"B1", "B2", "C", "D"}},
        {"C", {"B", "C1", "D"}},
        {"D", {"B", "C", "D1", "D2"}},
        {"C1", {"B", "C", "D"}},
        {"A", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.removed);
        Scene scene;
        std::vector<std::pair<std::string, std::string>> tree = {
            {"A", ""},   {"B", "A"},   {"C", "A"},   {"D", "A"},  {"B1", "B"},
            {"B2", "B"}, {"C1", "C"},  {"D1", "D"},  {"D2", "D"},
        };
        std::vector<ItemId> ids;
        // Finds an id by the position of its name in tree, so ids must already be filled in the
        // same order. It still returns the id of an item that has been removed.
        auto idOf = [&](const std::string &name) {
            for (size_t i = 0; i < tree.size(); ++i) {
                if (tree[i].first == name) return ids[i];
            }
            return static_cast<ItemId>(nullptr);
        };
        // All items are created before any is linked, so the second loop finds an id for every
        // parent name.
        for (const auto &entry : tree) ids.push_back(scene.addItem(ITEM_OBJECT, entry.first).id);
        for (size_t i = 0; i < tree.size(); ++i) {
            if (!tree[i].second.empty()) scene.setParent(*scene.find(ids[i]), idOf(tree[i].second));
        }
        scene.removeItem(idOf(c.removed));
        // With A gone its children have no parent to move up to and become top-level items, while
        // their own children stay linked. The case ends here because the checks below ask for the
        // children of A.
        if (std::string(c.removed) == "A") {
            for (const char *top : {"B", "C", "D"}) EXPECT_EQ(scene.parentOf(*scene.find(idOf(top))), nullptr);
            EXPECT_EQ(childNames(scene, idOf("B")), (std::vector<std::string>{"B1", "B2"}));
            continue;
        }
        EXPECT_EQ(childNames(scene, idOf("A")), c.belowA);
        // Children that moved up need their parent link changed as well as their place in the
        // sibling list, so both directions are checked.
        for (const std::string &name : c.belowA) EXPECT_EQ(scene.parentOf(*scene.find(idOf(name))), idOf("A"));
    }
}

TEST(StandinSceneStorage, LinksMadeOutOfOrderListChildrenInCreationOrder) {
    Scene scene;
    ItemId parent = scene.addItem(ITEM_OBJECT, "P").id;
    std::vector<ItemId> ids;
    for (const char *name : {"a", "b", "c", "d"}) ids.push_back(scene.addItem(ITEM_OBJECT, name).id);
    // The links are made in the order c, a, d, b. The list grows from c to a c, then a c d, then a
    // b c d, so a child is inserted by its age and not appended.
    for (size_t i : {2, 0, 3, 1}) scene.setParent(*scene.find(ids[i]), parent);
    EXPECT_EQ(childNames(scene, parent), (std::vector<std::string>{"a", "b", "c", "d"}));
    // A new link moves the child: it leaves its old parent's list.
    scene.setParent(*scene.find(ids[1]), ids[0]);
    EXPECT_EQ(childNames(scene, parent), (std::vector<std::string>{"a", "c", "d"}));
    EXPECT_EQ(childNames(scene, ids[0]), (std::vector<std::string>{"b"}));
    scene.setParent(*scene.find(ids[1]), nullptr);
    EXPECT_EQ(childNames(scene, ids[0]), std::vector<std::string>{});
}

TEST(StandinSceneStorage, TagsAfterTheFirstAndServersLiveBesideTheItem) {
    Scene scene;
    SceneItem &item = scene.addItem(ITEM_OBJECT, "Box");
    SceneItem &other = scene.addItem(ITEM_OBJECT, "Other");
    for (const char *tag : {"one", "two", "three"}) scene.appendTag(item, tag);
    scene.appendTag(other, "alone");
    // Tag indices count from one. The last and the first tag are replaced while "two" between them
    // must stay.
    scene.replaceTag(item, 3, "third");
    scene.replaceTag(item, 1, "first");
    EXPECT_EQ(scene.tags(item), (std::vector<std::string>{"first", "two", "third"}));
    EXPECT_EQ(scene.tags(other), (std::vector<std::string>{"alone"}));
    // Classes interleaved as added; the dump lists them by name.
    scene.appendServer(item, "Zeta", "z1");
    scene.appendServer(item, "Alpha", "a1");
    scene.appendServer(item, "Zeta", "z2");
    scene.appendServer(item, "Alpha", "a2");
    scene.appendServer(other, "Alpha", "o1");
    // Server indices count from one within a class. Removing a1 makes a2 number 1, so asking for
    // number 2 is then refused, as is a class the item never had.
    EXPECT_TRUE(scene.removeServer(item, "Alpha", 1));
    EXPECT_FALSE(scene.removeServer(item, "Alpha", 2));
    EXPECT_FALSE(scene.removeServer(item, "Beta", 1));
    TextRef name = noText;
    ASSERT_TRUE(scene.server(item, "Zeta", 2, &name));
    EXPECT_EQ(scene.texts().text(name), "z2");
    EXPECT_FALSE(scene.server(item, "Zeta", 3, &name));
    EXPECT_EQ(scene.dump()[0], "item 1001 object \"Box\" parent none file none points 0 polygons 0 shadows 0 "
                               "tags [\"first\", \"two\", \"third\"] servers Alpha [\"a2\"] Zeta [\"z1\", \"z2\"]");
    EXPECT_EQ(scene.dump()[1], "item 1002 object \"Other\" parent none file none points 0 polygons 0 shadows 0 "
                               "tags [\"alone\"] servers Alpha [\"o1\"]");
    EXPECT_TRUE(scene.removeServer(item, "Alpha", 1));
    // The same index is removed twice because z2 becomes number 1 once z1 is gone.
    EXPECT_TRUE(scene.removeServer(item, "Zeta", 1));
    EXPECT_TRUE(scene.removeServer(item, "Zeta", 1));
    EXPECT_EQ(item.servers, 0u);  // no servers left: the dump shows none
}

TEST(StandinSceneStorage, DeclaredBonesComeBackTheLastFirstAndOnce) {
    Scene scene;
    SceneItem &body = scene.addItem(ITEM_OBJECT, "Body");
    SceneItem &hat = scene.addItem(ITEM_OBJECT, "Hat");
    std::vector<ItemId> bones;
    // Bones 0 and 2 go to the body and bone 1 to the hat, so the declarations of two owners
    // interleave.
    for (int k = 0; k < 3; ++k) {
        SceneItem &bone = scene.addItem(ITEM_BONE, "Bone" + std::to_string(k));
        scene.declareBone(k == 1 ? hat : body, bone);
        bones.push_back(bone.id);
        // The owner is a small number, not an ItemId: 1 for the body and 2 for the hat, in the
        // order the two were added.
        EXPECT_EQ(bone.owner, k == 1 ? 2u : 1u);
    }
    // Taking the list also empties it, so the second call finds nothing, and the hat's list is not
    // touched by either call.
    EXPECT_EQ(scene.takeDeclaredBones(body), (std::vector<ItemId>{bones[2], bones[0]}));
    EXPECT_TRUE(scene.takeDeclaredBones(body).empty());
    EXPECT_EQ(scene.takeDeclaredBones(hat), (std::vector<ItemId>{bones[1]}));
}

}  // namespace
