// Every set of the host's services withheld, one full activation each: no
// crash and no contract violation, and the run either does its whole work,
// or does none of it and says so (result 2, or a message to the user).
#include <gtest/gtest.h>

#include "full_run.h"
#include "sweep_run.h"

namespace {

const char *const services[] = {"Info Messages 2", "LW Interface Info 3", "LW Item Info 3", "LW Bone Info 3",
                                "LW Object Info 4", "LWPanelServices",     "LWXPanel"};
const size_t serviceCount = sizeof services / sizeof services[0];

// Puts all commands before all tag writes, not in transcript order. Both runs are listed this way,
// so the comparison covers the order within each kind but not between the two.
std::vector<std::string> sentLines(const SweepRun &run) {
    std::vector<std::string> sent = run.texts(LineKind::Command);
    for (const std::string &tag : run.texts(LineKind::Tag)) sent.push_back(tag);
    return sent;
}

TEST(SweepServices, EachSetOfServicesWithheldGivesTheWholeRunOrNoneOfIt) {
    Scenario scenario = scenarioFromText(fullRunScenario());
    SweepRun whole = runInProcess(scenario);
    ASSERT_TRUE(whole.texts(LineKind::Violation).empty()) << joined(whole.texts(LineKind::Violation));
    std::vector<std::string> wholeSent = sentLines(whole);
    ASSERT_FALSE(wholeSent.empty());

    // Each bit stands for one entry of services, so the 7 entries give sets 1 to 127; set 5
    // (binary 101) withholds "Info Messages 2" and "LW Item Info 3". Set 0 is the whole run above.
    for (unsigned set = 1; set < (1u << serviceCount); ++set) {
        std::string names;
        // The scenario is reused, so the services of the set before have to be taken out first.
        scenario.activations[0].withhold.clear();
        for (size_t i = 0; i < serviceCount; ++i) {
            if (!(set & (1u << i))) continue;
            scenario.activations[0].withhold.insert(services[i]);
            names += std::string(names.empty() ? "" : ", ") + services[i];
        }
        SCOPED_TRACE("withheld: " + names);
        SweepRun run = runInProcess(scenario);
        EXPECT_TRUE(run.texts(LineKind::Violation).empty()) << joined(run.texts(LineKind::Violation));
        ASSERT_EQ(run.results.size(), 1u);
        int result = run.results[0];
        EXPECT_TRUE(result == 0 || result == 2) << result;
        std::vector<std::string> sent = sentLines(run);
        // A run that sent everything owes the user no explanation; the checks below are for the
        // others.
        if (sent == wholeSent) continue;
        EXPECT_TRUE(sent.empty()) << "part of the run:" << joined(sent);
        EXPECT_TRUE(result == 2 || !run.texts(LineKind::Message).empty())
            << "nothing done and nothing said; result " << result;
        // Result 2 already reports the failure, so a message on top of it is not accepted.
        if (result == 2) {
            EXPECT_TRUE(run.texts(LineKind::Message).empty()) << joined(run.texts(LineKind::Message));
        }
    }
}

}  // namespace
