// A hundred load, activation and unload cycles of the built module file:
// each load starts from the default options, does its work, and leaves
// nothing of the module mapped once it is unloaded.
#include <gtest/gtest.h>

#include <fstream>

#include "module/module_loader.h"
#include "test_session.h"
#include "scenario/panel_script_reader.h"

namespace {

bool moduleMapped() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find(VACUIZE_MODULE_PATH) != std::string::npos) return true;
    return false;
}

// The prefix this load's form showed first, and the commands it sent.
struct Cycle {
    std::vector<std::string> prefixShown;
    std::vector<std::string> commands;
};

Cycle loadActivateUnload(int cycle) {
    TestSession session;
    SceneItem &cube = session.scene.addItem(ITEM_OBJECT, "Cube");
    session.scene.setFile(cube, "D:\\objects\\cube.lwo");
    session.scene.setSelection({cube.id});
    {
        LoadedModule module(session, VACUIZE_MODULE_PATH);
        EXPECT_TRUE(moduleMapped());
        session.panels.configure(readPanelScript(nlohmann::json::parse(
            R"({"user": {"form": [{"set": {"Prefix With": "C)" + std::to_string(cycle) +
            R"(_"}}, "accept"]}, "display": {"paint": false}})")));
        EXPECT_EQ(module.activate(2), 0);
    }
    Cycle seen;
    for (const std::string &line : session.transcript.texts({LineKind::Form}))
        if (line.rfind("form set 1 0x8001 ", 0) == 0) seen.prefixShown.push_back(line);
    seen.commands = session.transcript.texts({LineKind::Command});
    EXPECT_TRUE(session.transcript.texts({LineKind::Violation}).empty());
    return seen;
}

TEST(SweepModuleLoads, AHundredLoadsEachStartFreshAndUnloadWhole) {
    for (int cycle = 1; cycle <= 100; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        Cycle seen = loadActivateUnload(cycle);
        EXPECT_FALSE(moduleMapped()) << "the module stays mapped after its unload";
        // The prefix set in the cycle before is gone with its load.
        EXPECT_EQ(seen.prefixShown, std::vector<std::string>{"form set 1 0x8001 \"\""});
        EXPECT_EQ(seen.commands,
                  (std::vector<std::string>{"command \"AutoConfirm 1\" ok", "command \"SelectItem 1001\" ok",
                                            "command \"ReplaceWithNull C" + std::to_string(cycle) + "_cube.lwo\" ok",
                                            "command \"AutoConfirm 0\" ok", "command \"AddToSelection 1001\" ok"}));
    }
}

}  // namespace
