// Through the stand-in, in-process: an object whose tag or replace text
// cannot be had is left untouched (nothing at all is sent for it), the walk
// goes on, and one message tells how many were left.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "convert/item_tree.h"
#include "heap_gate.h"
#include "module/host_activation.h"
#include "options/option_values.h"
#include "test_session.h"
#include "shell/activation.h"
#include "scenario/panel_script_reader.h"
#include "option_values_test.h"

namespace {

const std::string prefix = "N_";
const std::string suffix = "_x";

// Two objects with the given file, each with a bone, shadows and a morph
// mixer, around an ordinary one (1003, "plain.lwo"); all three selected
// and every option on. IDs: 1001 Left, 1002 its bone, 1003 Plain, 1004 its
// bone, 1005 Right, 1006 its bone.
std::unique_ptr<TestSession> sessionWithFile(const std::string &file) {
    auto session = std::make_unique<TestSession>();
    Scene &scene = session->scene;
    std::vector<ItemId> selection;
    for (std::string name : {"Left", "Plain", "Right"}) {
        SceneItem &object = scene.addItem(ITEM_OBJECT, name);
        scene.setFile(object, name == "Plain" ? "D:\\objects\\plain.lwo" : file);
        object.points = 8;
        object.polygons = 6;
        object.shadows = SHADOW_SELF | SHADOW_CAST | SHADOW_RECEIVE;
        scene.appendServer(object, "DisplacementHandler", "LW_MorphMixer");
        SceneItem &bone = scene.addItem(ITEM_BONE, name + "Bone");
        scene.setParent(bone, object.id);
        selection.push_back(object.id);
    }
    scene.setSelection(selection);
    nlohmann::json form = nlohmann::json::array({{{"set",
                                                   {{"Prefix With", prefix},
                                                    {"Suffix With", suffix},
                                                    {"Vacuize Decendants", true},
                                                    {"Remove Bones", true},
                                                    {"Disable Shadow Options", true},
                                                    {"Store Original Names", true},
                                                    {"Remove Morph Mixer", true}}}},
                                                 "accept"});
    session->panels.configure(readPanelScript({{"user", {{"form", form}}}}));
    return session;
}

class WholeOrUntouchedTest : public OptionValuesTest {};

struct Case {
    const char *what;
    std::string file;         // of Left and Right
    std::string refusedText;  // the text whose heap block is refused
};

TEST_F(WholeOrUntouchedTest, ObjectWithoutItsTagOrReplaceTextGetsNothingAtAll) {
    std::string longDirectory = "D:\\" + std::string(1100, 'd') + "\\left.lwo";
    std::string longName = "D:\\objects\\" + std::string(1100, 'n') + ".lwo";
    const Case cases[] = {
        {"tag text", longDirectory, "OriginalItem 1 " + longDirectory},
        {"replace text", longName, "ReplaceWithNull " + prefix + std::string(1100, 'n') + ".lwo" + suffix},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<TestSession> session = sessionWithFile(c.file);
        std::vector<std::string> before = session->scene.dump();
        size_t refusedSize = c.refusedText.size() + 1;
        int result;
        {
            HeapGate gate([refusedSize](long, size_t size) { return size != refusedSize; });
            result = activateInProcess(*session, ActivateGeneric, 2);
            EXPECT_EQ(gate.refused(), 2);  // the guard that the right block was refused
        }
        EXPECT_EQ(result, 0);
        EXPECT_EQ(session->transcript.violationCount(), 0);
        EXPECT_EQ(session->transcript.texts({LineKind::Command, LineKind::Tag, LineKind::Message}),
                  (std::vector<std::string>{
                      "command \"AutoConfirm 1\" ok",
                      "tag write 1003 0 \"OriginalItem 1 D:\\objects\\plain.lwo\"",
                      "command \"SelectItem 1003\" ok",
                      "command \"ReplaceWithNull N_plain.lwo_x\" ok",
                      "command \"SelfShadow\" ok",
                      "command \"CastShadow\" ok",
                      "command \"ReceiveShadow\" ok",
                      "command \"ClearAllBones\" ok",
                      "command \"RemoveServer DisplacementHandler 1\" ok",
                      "command \"AutoConfirm 0\" ok",
                      "command \"AddToSelection 1005\" ok",
                      "command \"AddToSelection 1003\" ok",
                      "command \"AddToSelection 1001\" ok",
                      "message error \"Vacuize Error: 2 objects were left unchanged: not enough memory.\" none",
                  }));
        // Left and Right, with their bones, are exactly as they were.
        std::vector<std::string> after = session->scene.dump();
        ASSERT_EQ(after.size(), before.size() - 1);  // Plain's bone is gone
        EXPECT_EQ(after[0], before[0]);
        EXPECT_EQ(after[1], before[1]);
        EXPECT_EQ(after[3], before[4]);
        EXPECT_EQ(after[4], before[5]);
    }
}

// The tree's nodes are made in this order: Left, Plain and Right at the top,
// then each one's bone. A node that finds no memory leaves its object
// untouched: a lost top-level object is never reached, and an object that
// lost its bone's node is not converted, since its bones would stay.
TEST_F(WholeOrUntouchedTest, ObjectsTheTreeCouldNotHoldWhollyAreLeftUntouchedAndCounted) {
    struct NodeCase {
        const char *what;
        long refusedNode;       // the n-th tree node made, from 1
        size_t untouchedIndex;  // in the selection: 0 Left, 2 Right
    };
    const NodeCase cases[] = {
        {"top-level node of Right", 3, 2},
        {"node of Left's bone", 4, 0},
    };
    for (const NodeCase &c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<TestSession> session = sessionWithFile("D:\\objects\\side.lwo");
        ItemId untouchedId = session->scene.selection()[c.untouchedIndex];
        long nodes = 0;
        // A block a node, so that the refused request is that node's.
        uint32_t kept = itemNodesPerBlock;
        itemNodesPerBlock = 1;
        {
            HeapGate gate([&nodes, &c](long, size_t size) {
                return size != itemNodeBlockBytes(1) || ++nodes != c.refusedNode;
            });
            EXPECT_EQ(activateInProcess(*session, ActivateGeneric, 2), 0);
            EXPECT_EQ(gate.refused(), 1);
        }
        itemNodesPerBlock = kept;
        EXPECT_EQ(session->transcript.violationCount(), 0);
        std::vector<std::string> commands = session->transcript.texts({LineKind::Command});
        std::string untouched = shortIdText(untouchedId);
        for (const std::string &line : commands) {
            EXPECT_EQ(line.find("SelectItem " + untouched), std::string::npos) << line;
        }
        EXPECT_EQ(session->transcript.texts({LineKind::Message}),
                  (std::vector<std::string>{
                      "message error \"Vacuize Error: 1 objects were left unchanged: not enough memory.\" none"}));
        const SceneItem *object = session->scene.find(untouchedId);
        ASSERT_NE(object, nullptr);
        EXPECT_FALSE(object->isNull);
        EXPECT_NE(session->scene.firstChild(untouchedId), nullptr);  // its bone is still there
    }
}

TEST_F(WholeOrUntouchedTest, LongTextsThatCanBeHadAreSentWholeWithoutAMessage) {
    std::string longName = "D:\\objects\\" + std::string(1100, 'n') + ".lwo";
    std::unique_ptr<TestSession> session = sessionWithFile(longName);
    EXPECT_EQ(activateInProcess(*session, ActivateGeneric, 2), 0);
    EXPECT_EQ(session->transcript.violationCount(), 0);
    EXPECT_TRUE(session->transcript.texts({LineKind::Message}).empty());
    std::vector<std::string> tags = session->transcript.texts({LineKind::Tag});
    ASSERT_EQ(tags.size(), 3u);
    EXPECT_EQ(tags[0], "tag write 1001 0 \"OriginalItem 1 " + longName + "\"");
    std::vector<std::string> commands = session->transcript.texts({LineKind::Command});
    EXPECT_EQ(commands[2], "command \"ReplaceWithNull " + prefix + std::string(1100, 'n') + ".lwo" + suffix +
                               "\" ok");
}

}  // namespace
