// The stand-in's command interpreter: what it carries out, what it rejects
// (leaving the scene as it was) and how the channel records each text.
#include <gtest/gtest.h>

#include <pthread.h>

#include <cctype>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "session/commands.h"
#include "module/host_activation.h"
#include "test_session.h"

namespace {

class StandinCommandsTest : public ::testing::Test {
protected:
    TestSession session;
    SceneItem *cube = nullptr;
    SceneItem *lamp = nullptr;
    SceneItem *bone = nullptr;
    SceneItem *childBone = nullptr;
    SceneItem *ball = nullptr;

    void SetUp() override {
        Scene &scene = session.scene;
        cube = &scene.addItem(ITEM_OBJECT, "Cube");  // 1001
        scene.setFile(*cube, "D:\\objects\\cube.lwo");
        cube->points = 8;
        cube->polygons = 6;
        cube->shadows = 5;
        for (const char *name : {"Other", "LW_MorphMixer", "Third"}) scene.appendServer(*cube, "DisplacementHandler", name);
        lamp = &scene.addItem(ITEM_LIGHT, "Lamp");  // 1002
        bone = &scene.addItem(ITEM_BONE, "Bone");  // 1003, below Cube
        childBone = &scene.addItem(ITEM_BONE, "Bone2");  // 1004, below Bone
        ball = &scene.addItem(ITEM_OBJECT, "Ball");  // 1005, below Bone2
        scene.setParent(*bone, cube->id);
        scene.setParent(*childBone, bone->id);
        scene.setParent(*ball, childBone->id);
    }

    std::string run(const std::string &text) { return executeCommand(session, text); }
    // The ID as the plug-in formats it into a command: every hex digit of it.
    static std::string full(const SceneItem *item) {
        char text[32];
        std::snprintf(text, sizeof text, "%llx", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(item->id)));
        return text;
    }
    void select(std::vector<ItemId> items) { session.scene.setSelection(items); }
};

TEST_F(StandinCommandsTest, RejectedFormsLeaveTheSceneUnchanged) {
    struct Case {
        std::vector<ItemId> selection;
        const char *text;
    };
    std::vector<Case> cases = {
        {{}, ""},
        {{}, "Foo"},
        {{}, "selectitem 1001"},
        {{}, "AutoConfirm"},
        {{}, "AutoConfirm 2"},
        {{}, "AutoConfirm 1 "},
        {{}, "SelectItem"},
        {{}, "SelectItem "},
        {{}, "SelectItem 9999"},
        {{}, "SelectItem 0"},
        {{}, "SelectItem zz"},
        {{}, "SelectItem  1001"},
        {{}, "SelectItem 1001 1002"},
        {{}, "SelectItem 0x1001"},
        {{}, "AddToSelection 1006"},
        {{}, "ReplaceWithNull X"},
        {{cube->id}, "ReplaceWithNull"},
        {{cube->id, lamp->id}, "ReplaceWithNull X"},
        {{lamp->id}, "ReplaceWithNull X"},
        {{cube->id}, "SelfShadow on"},
        {{cube->id}, "CastShadow "},
        {{}, "ClearAllBones"},
        {{cube->id}, "ClearAllBones now"},
        {{cube->id}, "RemoveServer"},
        {{cube->id}, "RemoveServer DisplacementHandler"},
        {{cube->id}, "RemoveServer DisplacementHandler 0"},
        {{cube->id}, "RemoveServer DisplacementHandler 4"},
        {{cube->id}, "RemoveServer DisplacementHandler -1"},
        {{cube->id}, "RemoveServer DisplacementHandler 1x"},
        {{cube->id}, "RemoveServer  1"},
        {{cube->id}, "RemoveServer MotionHandler 1"},
        {{lamp->id, cube->id}, "RemoveServer DisplacementHandler 1"},
        {{}, "RemoveServer DisplacementHandler 1"},
        // A command's word followed by more letters, or its letters in a
        // word of their own: the word is read whole, never as a prefix.
        {{cube->id}, "SelfShadows"},
        {{cube->id}, "CastShadowX"},
        {{cube->id}, "SelfXhadow"},
        {{cube->id}, "ReplaceWithNullX Y"},
        {{cube->id}, "ReplaceWithNul Y"},
        {{cube->id}, "AutoConfirm1"},
        {{cube->id}, "Rece"},
        {{cube->id}, "Sel"},
        {{}, "AddToSelectionX 1001"},
    };
    for (const Case &c : cases) {
        select(c.selection);
        std::vector<std::string> before = session.scene.dump();
        bool confirmBefore = session.autoConfirm;
        EXPECT_NE(run(c.text), "") << "accepted: \"" << c.text << "\"";
        EXPECT_EQ(session.scene.dump(), before) << "changed by: \"" << c.text << "\"";
        EXPECT_EQ(session.autoConfirm, confirmBefore);
    }
    EXPECT_TRUE(session.transcript.texts({LineKind::Confirm}).empty());
}

// An ID is read whole, in either case; a character that is no hex digit,
// wherever it stands (the IDs' digits are read eight at a time), refuses
// the command, even one next to the digits and letters in the code table.
TEST_F(StandinCommandsTest, ItemIdsAreReadInEitherCaseAndAnyOtherCharacterRefusesThem) {
    std::string id = full(cube);
    std::string upper = id;
    for (char &c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(run("SelectItem " + upper), "");
    EXPECT_EQ(session.scene.selection(), std::vector<ItemId>{cube->id});
    for (char bad : {'/', ':', '@', 'G', '`', 'g', ' ', '\x01', '\x80', '\xff'}) {
        for (size_t at : {size_t(0), id.size() / 2 - 1, id.size() / 2, id.size() - 1}) {
            std::string text = id;
            text[at] = bad;
            EXPECT_EQ(run("SelectItem " + text), "expects an item ID") << int(bad) << " at " << at;
        }
    }
    EXPECT_EQ(session.scene.selection(), std::vector<ItemId>{cube->id});
    // Every byte value, at either end and inside: only a hex digit reads.
    for (int byte = 0; byte < 256; ++byte) {
        for (size_t at : {size_t(0), size_t(5), id.size() - 1}) {
            std::string text = id;
            text[at] = static_cast<char>(byte);
            bool read = run("SelectItem " + text) != "expects an item ID";
            EXPECT_EQ(read, std::isxdigit(byte) != 0) << byte << " at " << at;
        }
    }
}

TEST_F(StandinCommandsTest, SelectionCommandsKeepTheLiveListCurrent) {
    const HostInterfaceInfo *info = session.scene.interfaceRecord();
    EXPECT_EQ(info->selectedItems[0], nullptr);
    EXPECT_EQ(run("SelectItem " + full(lamp)), "");
    EXPECT_EQ(run("AddToSelection " + full(cube)), "");
    EXPECT_EQ(run("AddToSelection " + full(lamp)), "");  // already there: not repeated
    for (SceneItem *item : {bone, childBone, ball}) EXPECT_EQ(run("AddToSelection " + full(item)), "");
    ASSERT_EQ(session.scene.selection(), (std::vector<ItemId>{lamp->id, cube->id, bone->id, childBone->id, ball->id}));
    // The record the plug-in holds must follow every change.
    EXPECT_EQ(info->selectedItems[0], lamp->id);
    EXPECT_EQ(info->selectedItems[4], ball->id);
    EXPECT_EQ(info->selectedItems[5], nullptr);
    EXPECT_EQ(run("SelectItem " + full(cube)), "");
    EXPECT_EQ(info->selectedItems[0], cube->id);
    EXPECT_EQ(info->selectedItems[1], nullptr);
}

TEST_F(StandinCommandsTest, ReplaceWithNullKeepsIdTagsAndChildren) {
    session.scene.appendTag(*cube, "Keep");
    select({cube->id});
    session.autoConfirm = true;
    EXPECT_EQ(run("ReplaceWithNull N_cube.lwo_x"), "");
    EXPECT_EQ(session.scene.dump().front(),
              "item 1001 null \"N_cube.lwo_x\" parent none file none points 0 polygons 0 shadows 5 "
              "tags [\"Keep\"] servers DisplacementHandler [\"Other\", \"LW_MorphMixer\", \"Third\"]");
    EXPECT_EQ(session.scene.firstChild(cube->id), bone->id);
    EXPECT_TRUE(session.transcript.texts({LineKind::Confirm}).empty());
    // A replaced null can be replaced again, but never with an empty name.
    EXPECT_EQ(run("ReplaceWithNull Again"), "");
    EXPECT_EQ(session.scene.name(*cube), "Again");
    EXPECT_EQ(run("ReplaceWithNull "), "expects a name");
    EXPECT_EQ(session.scene.name(*cube), "Again");
}

// The null takes its name whatever its length against the old name's and
// the path's, and the path is gone after it.
TEST_F(StandinCommandsTest, ReplaceWithNullNamesTheNullWhateverItsNamesLength) {
    const std::string path = "D:\\objects\\a path long enough to hold a name\\cube.lwo";
    for (std::string name : {std::string("N"), std::string(20, 'n'), std::string(path.size() - 4, 'p'),
                             std::string(3 * path.size(), 'q')}) {
        session.scene.setName(*cube, "Cube");
        session.scene.setFile(*cube, path);
        select({cube->id});
        EXPECT_EQ(run("ReplaceWithNull " + name), "");
        EXPECT_EQ(session.scene.name(*cube), name);
        EXPECT_EQ(session.scene.file(*cube), "");
        EXPECT_FALSE(cube->hasFile);
        std::string shown = "item 1001 null \"" + name + "\" parent none file none ";
        EXPECT_EQ(session.scene.dump().front().substr(0, shown.size()), shown);
    }
}

TEST_F(StandinCommandsTest, ConfirmationIsRecordedOnlyWithAutoConfirmOff) {
    select({cube->id});
    EXPECT_EQ(run("ReplaceWithNull A"), "");
    EXPECT_EQ(run("AutoConfirm 1"), "");
    EXPECT_EQ(run("ReplaceWithNull B"), "");
    EXPECT_EQ(run("AutoConfirm 0"), "");
    EXPECT_EQ(run("ClearAllBones"), "");
    EXPECT_EQ(session.transcript.texts({LineKind::Confirm}),
              (std::vector<std::string>{"confirm \"Replace the selected object with a null?\"",
                                        "confirm \"Clear all bones of the selected item?\""}));
}

TEST_F(StandinCommandsTest, ShadowCommandsToggleTheirBitOnEachSelectedItem) {
    lamp->shadows = 2;
    select({cube->id, lamp->id});
    EXPECT_EQ(run("SelfShadow"), "");
    EXPECT_EQ(run("CastShadow"), "");
    EXPECT_EQ(run("ReceiveShadow"), "");
    EXPECT_EQ(cube->shadows, 2u);
    EXPECT_EQ(lamp->shadows, 5u);
    EXPECT_EQ(run("SelfShadow"), "");
    EXPECT_EQ(cube->shadows, 3u);
}

// A long bone chain is cleared on a small stack: the removal does not
// recurse with the chain's depth.
TEST(StandinCommands, ClearAllBonesOfALongChainNeedsNoDeepStack) {
    TestSession session;
    SceneItem &object = session.scene.addItem(ITEM_OBJECT, "Rig");
    ItemId above = object.id;
    for (int i = 0; i < 20000; ++i) {
        SceneItem &bone = session.scene.addItem(ITEM_BONE, "Bone" + std::to_string(i));
        session.scene.setParent(bone, above);
        above = bone.id;
    }
    SceneItem &tip = session.scene.addItem(ITEM_OBJECT, "Tip");
    session.scene.setParent(tip, above);
    session.scene.setSelection({object.id});
    session.autoConfirm = true;
    struct Job {
        HostSession *session;
        std::string result;
    } job = {&session, "not run"};
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 256 * 1024);
    pthread_t thread;
    auto clear = [](void *data) -> void * {
        Job *clearing = static_cast<Job *>(data);
        clearing->result = executeCommand(*clearing->session, "ClearAllBones");
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, clear, &job), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    EXPECT_EQ(job.result, "");
    EXPECT_EQ(session.scene.parentOf(tip), object.id);
    EXPECT_EQ(session.scene.dump().size(), 3u);  // the object, the tip and the selection
}

TEST_F(StandinCommandsTest, ClearAllBonesRemovesTheBoneTreeAndKeepsObjectsBelowIt) {
    select({cube->id, childBone->id});
    EXPECT_EQ(run("ClearAllBones"), "");
    EXPECT_EQ(session.scene.find(bone->id), nullptr);
    EXPECT_EQ(session.scene.find(childBone->id), nullptr);
    // The object that hung below the bones moves up to the cleared item.
    EXPECT_EQ(session.scene.parentOf(*ball), cube->id);
    EXPECT_EQ(session.scene.firstChild(cube->id), ball->id);
    EXPECT_EQ(session.scene.selection(), (std::vector<ItemId>{cube->id}));
    EXPECT_EQ(run("SelectItem " + full(bone)), "no item " + full(bone));
}

// Side by side bones, each with a bone and an object below it: the objects
// take their bones' places in order, and the child steps follow them.
TEST(StandinCommands, ClearAllBonesOfWideBonesKeepsTheOrderBelow) {
    TestSession session;
    Scene &scene = session.scene;
    SceneItem &rig = scene.addItem(ITEM_OBJECT, "Rig");
    std::vector<ItemId> kept;
    SceneItem &first = scene.addItem(ITEM_OBJECT, "First");
    scene.setParent(first, rig.id);
    kept.push_back(first.id);
    for (int i = 0; i < 3; ++i) {
        SceneItem &bone = scene.addItem(ITEM_BONE, "Bone" + std::to_string(i));
        scene.setParent(bone, rig.id);
        SceneItem &inner = scene.addItem(ITEM_BONE, "Inner" + std::to_string(i));
        scene.setParent(inner, bone.id);
        for (const char *side : {"A", "B"}) {
            SceneItem &object = scene.addItem(ITEM_OBJECT, std::string(side) + std::to_string(i));
            scene.setParent(object, side[0] == 'A' ? inner.id : bone.id);
            kept.push_back(object.id);
        }
    }
    scene.setSelection({rig.id});
    session.autoConfirm = true;
    EXPECT_EQ(executeCommand(session, "ClearAllBones"), "");
    std::vector<ItemId> below;
    for (ItemId child = scene.firstChild(rig.id); child; child = scene.nextChild(rig.id, child)) below.push_back(child);
    EXPECT_EQ(below, kept);
}

TEST_F(StandinCommandsTest, RemoveServerTakesTheIndexOfTheFirstSelectedItem) {
    select({cube->id, lamp->id});
    EXPECT_EQ(run("RemoveServer DisplacementHandler 2"), "");
    EXPECT_EQ(session.scene.servers(*cube, "DisplacementHandler"), (std::vector<std::string>{"Other", "Third"}));
    EXPECT_EQ(run("RemoveServer DisplacementHandler 1"), "");
    EXPECT_EQ(run("RemoveServer DisplacementHandler 1"), "");
    EXPECT_TRUE(session.scene.servers(*cube, "DisplacementHandler").empty());
    EXPECT_NE(run("RemoveServer DisplacementHandler 1"), "");
}

// A plug-in stand-in that runs a body of calls inside a real activation.
std::function<void(GlobalLookup, CommandChannel *)> pluginBody;

int scriptedActivate(int32_t, GlobalLookup lookup, void *local, void *) {
    pluginBody(lookup, static_cast<CommandChannel *>(local));
    return 0;
}

TEST_F(StandinCommandsTest, ChannelRecordsEachTextAndRefusesBadUse) {
    CommandChannel kept = {};
    pluginBody = [&](GlobalLookup, CommandChannel *channel) {
        EXPECT_EQ(channel->evaluate(channel->data, ("SelectItem " + full(cube)).c_str()), 1);
        EXPECT_EQ(channel->evaluate(channel->data, "Foo \"bar\""), 0);
        EXPECT_EQ(channel->evaluate(channel->data, nullptr), 0);
        kept = *channel;
    };
    activateInProcess(session, scriptedActivate, 2);
    // Using the channel after the activation has returned.
    setActiveSession(&session);
    EXPECT_EQ(kept.evaluate(kept.data, ("SelectItem " + full(lamp)).c_str()), 0);
    setActiveSession(nullptr);
    EXPECT_EQ(kept.evaluate(kept.data, "SelectItem 1002"), 0);  // no session: ignored, no crash
    EXPECT_EQ(session.transcript.texts({LineKind::Command, LineKind::Violation}),
              (std::vector<std::string>{"command \"SelectItem 1001\" ok",
                                        "command \"Foo \\\"bar\\\"\" rejected unknown command",
                                        "violation command text none",
                                        "violation command outside an activation"}));
    EXPECT_EQ(session.scene.selection(), (std::vector<ItemId>{cube->id}));
}

// Commands carry the full ID and the transcript shows its short form, the
// same in every build; where IDs lie above 2^32, an ID cut to 32 bits names
// no item and is refused.
TEST_F(StandinCommandsTest, CommandsFindItemsByTheFullIdAndRefuseACutOne) {
    char cut[16];
    std::snprintf(cut, sizeof cut, "%x", static_cast<unsigned>(reinterpret_cast<uintptr_t>(lamp->id) & 0xffffffffu));
    pluginBody = [&](GlobalLookup, CommandChannel *channel) {
        EXPECT_EQ(channel->evaluate(channel->data, ("SelectItem " + full(lamp)).c_str()), 1);
        EXPECT_EQ(channel->evaluate(channel->data, (std::string("AddToSelection ") + cut).c_str()), sizeof(void *) == 8 ? 0 : 1);
    };
    session.script.reactions = {{"SelectItem 1002", {ball->id}}};
    activateInProcess(session, scriptedActivate, 2);
    std::vector<std::string> expected = {"command \"SelectItem 1002\" ok"};
    if (sizeof(void *) == 8) {
        EXPECT_GT(full(lamp).size(), 8u);
        expected.push_back("command \"AddToSelection 1002\" rejected no item 1002");
    } else {
        expected.push_back("command \"AddToSelection 1002\" ok");
    }
    EXPECT_EQ(session.transcript.texts({LineKind::Command}), expected);
    // The reaction is matched against the text as the transcript shows it.
    EXPECT_EQ(session.scene.selection().front(), ball->id);
}

}  // namespace
