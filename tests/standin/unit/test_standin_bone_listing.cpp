// The stand-in lists an object's bones through first(ITEM_BONE, object) and
// next, and calls a question about a removed item a violation.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "session/commands.h"
#include "module/host_activation.h"
#include "test_session.h"

namespace {

// Holds the calls a test wants made inside an activation. Each test must set it before
// activateInProcess, because activate calls it unchecked and an empty std::function throws. The
// lambdas capture their test's locals by reference, so a body must not run after its test has
// returned.
std::function<void(HostItemInfo *)> body;

int activate(int32_t, GlobalLookup lookup, void *, void *) {
    body(static_cast<HostItemInfo *>(lookup("LW Item Info 3", 0)));
    return 0;
}

// Follows first and next until a null ID ends the walk. Ask only about live items: a null name
// cannot be turned into a std::string.
std::vector<std::string> bonesOf(HostItemInfo *items, ItemId object) {
    std::vector<std::string> names;
    for (ItemId bone = items->first(ITEM_BONE, object); bone; bone = items->next(bone))
        names.push_back(items->name(bone));
    return names;
}

// IDs are given in order of creation, from 1001: Body is 1001, Spine 1002 and Lamp 1003, as the
// expected texts below show them.
TEST(StandinBoneListing, BonesOfEachObjectPreOrderThroughBonesOnly) {
    TestSession session;
    Scene &scene = session.scene;
    SceneItem &body1 = scene.addItem(ITEM_OBJECT, "Body");
    SceneItem &spine = scene.addItem(ITEM_BONE, "Spine");
    SceneItem &lamp = scene.addItem(ITEM_LIGHT, "Lamp");
    SceneItem &neck = scene.addItem(ITEM_BONE, "Neck");
    SceneItem &hat = scene.addItem(ITEM_OBJECT, "Hat");
    SceneItem &brim = scene.addItem(ITEM_BONE, "Brim");
    SceneItem &tail = scene.addItem(ITEM_BONE, "Tail");
    SceneItem &glow = scene.addItem(ITEM_BONE, "Glow");
    scene.setParent(spine, body1.id);
    scene.setParent(lamp, body1.id);
    scene.setParent(neck, spine.id);
    scene.setParent(hat, neck.id);   // an object below a bone has bones of its own
    scene.setParent(brim, hat.id);
    scene.setParent(tail, body1.id);
    scene.setParent(glow, lamp.id);  // below a light: nobody's bone
    body = [&](HostItemInfo *items) {
        // Neck follows its parent Spine and comes before Spine's sibling Tail. Brim is left out
        // since the object Hat stands between, and Glow since Lamp does.
        EXPECT_EQ(bonesOf(items, body1.id), (std::vector<std::string>{"Spine", "Neck", "Tail"}));
        EXPECT_EQ(bonesOf(items, hat.id), (std::vector<std::string>{"Brim"}));
        EXPECT_EQ(items->first(ITEM_BONE, lamp.id), nullptr);
    };
    activateInProcess(session, activate, 2);
    std::vector<std::string> queries = session.transcript.texts({LineKind::Query});
    // The body's first call is first(ITEM_BONE, body1.id), so its record heads the queries.
    EXPECT_EQ(queries[0], "query first bone of 1001 -> 1002");
    EXPECT_EQ(session.transcript.texts({LineKind::Violation}),
              (std::vector<std::string>{"violation query first bone of light 1003"}));
}

TEST(StandinBoneListing, QuestionsAboutARemovedItemAreViolations) {
    TestSession session;
    Scene &scene = session.scene;
    SceneItem &body1 = scene.addItem(ITEM_OBJECT, "Body");
    SceneItem &bone = scene.addItem(ITEM_BONE, "Bone");
    scene.setParent(bone, body1.id);
    // Copied while the bone exists; the body asks about it only after ClearAllBones has removed
    // it.
    ItemId removed = bone.id;
    // Only 1001 and 1002 are given out here, so this ID is unknown rather than removed, and the
    // violation words it differently.
    ItemId neverGiven = reinterpret_cast<ItemId>(uintptr_t{0x2000});
    char select[64];
    std::snprintf(select, sizeof select, "SelectItem %" PRIxPTR, reinterpret_cast<uintptr_t>(body1.id));
    body = [&](HostItemInfo *items) {
        // ClearAllBones works on the selection, so the object has to be selected first.
        executeCommand(session, select);
        executeCommand(session, "ClearAllBones");
        EXPECT_EQ(items->name(removed), nullptr);
        EXPECT_EQ(items->type(removed), -1);
        EXPECT_EQ(items->next(removed), nullptr);
        EXPECT_EQ(items->name(neverGiven), nullptr);
    };
    activateInProcess(session, activate, 2);
    EXPECT_EQ(session.transcript.texts({LineKind::Violation}),
              (std::vector<std::string>{"violation query name of removed item 1002",
                                        "violation query type of removed item 1002",
                                        "violation query next of removed item 1002",
                                        "violation query name of unknown item 0x2000"}));
}

}  // namespace
