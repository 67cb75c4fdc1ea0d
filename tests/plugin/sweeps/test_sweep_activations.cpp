// A thousand activations in one load, each converting an object with every
// option (a null from an earlier one is converted again), some pressing
// About, cancelling or aborting: each does its work, and the plug-in's heap
// ends where it started.
#include <gtest/gtest.h>

#include "plugin_heap.h"
#include "sweep_run.h"
#include "sweep_scenarios.h"

namespace {

TEST(SweepActivations, AThousandActivationsInOneLoadLeaveTheHeapAsItWas) {
    Scenario scenario = scenarioFromText(manyActivations().dump());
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
        if (!convertsNothing(k)) expected.push_back("command \"ReplaceWithNull N" + std::to_string(k));
    }
    EXPECT_EQ(replaced, expected);
}

}  // namespace
