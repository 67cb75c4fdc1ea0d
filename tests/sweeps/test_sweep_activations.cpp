// A thousand activations in one load, each converting an object with every
// option (a null from an earlier one is converted again), some pressing
// About, cancelling or aborting: each does its work, and the plug-in's heap
// ends where it started.
#include <gtest/gtest.h>

#include "plugin_heap.h"
#include "sweep_run.h"

namespace {

const int activationCount = 1000;
const int objectCount = 10;

// Activation k selects one of the objects in turn; every 10th presses About first, every 7th
// cancels the form, every 13th aborts at the first step of the walk.
std::string manyActivations() {
    nlohmann::json activations = nlohmann::json::array();
    for (int k = 1; k <= activationCount; ++k) {
        nlohmann::json form = nlohmann::json::array();
        form.push_back({{"set",
                         {{"Prefix With", "N" + std::to_string(k) + "_"},
                          {"Vacuize Decendants", true},
                          {"Remove Bones", true},
                          {"Disable Shadow Options", true},
                          {"Store Original Names", true},
                          {"Remove Morph Mixer", true}}}});
        if (k % 10 == 0) form.push_back({{"press", "About"}, {"about", {{"keys", {27}}}}});
        form.push_back(k % 7 == 0 ? "cancel" : "accept");
        nlohmann::json user = {{"form", form}};
        nlohmann::json activation = {{"selection", {"Object" + std::to_string(k % objectCount + 1)}},
                                     {"display", {{"paint", false}}}};
        if (k % 13 == 0) {
            user["progress"] = {{"closeAt", {1}}};
            activation["answers"] = {"yes"};
        }
        activation["user"] = user;
        activations.push_back(activation);
    }
    return nlohmann::json{{"generate", {{"flat", objectCount}}}, {"activations", activations}}.dump();
}

TEST(SweepActivations, AThousandActivationsInOneLoadLeaveTheHeapAsItWas) {
    Scenario scenario = scenarioFromText(manyActivations());
    PluginHeap heap;
    size_t startBlocks = heap.liveBlocks();
    SweepRun run = runInProcess(scenario);
    EXPECT_EQ(heap.liveBlocks(), startBlocks);
    EXPECT_TRUE(heap.followedAll());
    EXPECT_GT(heap.requests(), size_t(activationCount)) << "the activations asked the heap for little";
    EXPECT_TRUE(run.texts(LineKind::Violation).empty()) << joined(run.texts(LineKind::Violation));
    EXPECT_EQ(run.results, std::vector<int>(activationCount, 0));

    std::vector<std::string> replaced;
    for (const std::string &line : run.texts(LineKind::Command))
        if (line.find("\"ReplaceWithNull ") != std::string::npos) replaced.push_back(line.substr(0, line.find('_')));
    std::vector<std::string> expected;
    for (int k = 1; k <= activationCount; ++k) {
        if (k % 7 != 0 && k % 13 != 0) expected.push_back("command \"ReplaceWithNull N" + std::to_string(k));
    }
    EXPECT_EQ(replaced, expected);
}

}  // namespace
