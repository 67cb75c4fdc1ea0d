// Through the stand-in, in-process: after ClearAllBones the restore re-adds
// only the captured items that the scene still lists (the scenario
// restore_skips_removed_bones shows that); with no memory for that list it
// re-adds none rather than ask about a removed item.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "heap_gate.h"
#include "module/host_activation.h"
#include "options/option_values.h"
#include "test_session.h"
#include "shell/activation.h"
#include "scenario/panel_script_reader.h"
#include "option_values_test.h"

namespace {

// Body (1001) with the bone Thigh (1002), a light (1003); all selected,
// Remove Bones on.
std::unique_ptr<TestSession> sessionWithSelectedBone() {
    auto session = std::make_unique<TestSession>();
    Scene &scene = session->scene;
    SceneItem &body = scene.addItem(ITEM_OBJECT, "Body");
    scene.setFile(body, "D:\\objects\\body.lwo");
    SceneItem &thigh = scene.addItem(ITEM_BONE, "Thigh");
    scene.setParent(thigh, body.id);
    SceneItem &lamp = scene.addItem(ITEM_LIGHT, "Lamp");
    scene.setSelection({body.id, thigh.id, lamp.id});
    nlohmann::json form = nlohmann::json::array(
        {{{"set", {{"Remove Bones", true}, {"Store Original Names", false}}}}, "accept"});
    session->panels.configure(readPanelScript({{"user", {{"form", form}}}}));
    return session;
}

bool restoreBegun(const TestSession &session) {
    for (const TranscriptLine &line : session.transcript.lines()) {
        if (line.text == "command \"AutoConfirm 0\" ok") return true;
    }
    return false;
}

class RestoreLiveItemsTest : public OptionValuesTest {};

TEST_F(RestoreLiveItemsTest, WithoutMemoryForTheListNothingIsReAdded) {
    std::unique_ptr<TestSession> session = sessionWithSelectedBone();
    TestSession *watched = session.get();
    {
        HeapGate gate([watched](long, size_t) { return !restoreBegun(*watched); });
        EXPECT_EQ(activateInProcess(*session, ActivateGeneric, 2), 0);
        EXPECT_GT(gate.refused(), 0);
    }
    EXPECT_EQ(session->transcript.violationCount(), 0);
    std::vector<std::string> commands = session->transcript.texts({LineKind::Command});
    EXPECT_EQ(commands.back(), "command \"AutoConfirm 0\" ok");
}

}  // namespace
