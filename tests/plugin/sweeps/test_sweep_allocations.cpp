// Every heap request of one full activation refused in turn: no crash, no
// leak, no contract violation, and nothing half done. Each object either
// gets everything the clean run sent for it or nothing, and the objects
// left unchanged are counted in one message.
#include <gtest/gtest.h>

#include "full_run.h"
#include "plugin_heap.h"
#include "sweep_run.h"

namespace {

// Kept apart from the full message so that a message with a wrong count is still found, and then
// fails the exact comparison.
const char *const unchangedWords = "objects were left unchanged";

std::string unchangedMessage(size_t count) {
    return "message error \"Vacuize Error: " + std::to_string(count) +
           " objects were left unchanged: not enough memory.\" none";
}

// "AutoConfirm 1" is taken as the sign that the run got as far as its walk over the objects.
bool walked(const SweepRun &run) {
    for (const std::string &line : run.texts(LineKind::Command))
        if (line.find("\"AutoConfirm 1\"") != std::string::npos) return true;
    return false;
}

// Checks one object of a failed run against the clean run; true when the
// object was left as it was.
bool checkObject(const std::string &id, const std::vector<std::string> &bones, const SweepRun &clean,
                 const SweepRun &failed) {
    // operator[] gives an empty list for an object without lines, which here means that nothing
    // was sent for it.
    std::vector<std::string> sent = linesByObject(failed.lines)[id];
    std::vector<std::string> whole = linesByObject(clean.lines)[id];
    EXPECT_TRUE(sent.empty() || sent == whole)
        << "object " << id << " half done; sent:" << joined(sent) << "\nwhole:" << joined(whole);

    std::string now = dumpLineOf(failed.after, id);
    // The clean run's first dump can stand for the failed run's start, as both runs begin from the
    // same scenario.
    std::string untouched = dumpLineOf(clean.before, id);
    bool unchanged = now == untouched;
    EXPECT_TRUE(unchanged || now == dumpLineOf(clean.after, id))
        << "object " << id << " is neither as it was nor converted:\n  " << now;
    // Transcript and scene have to agree: an object with lines sent must have changed, and one
    // without must not.
    EXPECT_EQ(unchanged, sent.empty()) << "object " << id;
    for (const std::string &bone : bones) {
        // If 1001 was converted, its bones 1002 and 1003 must be gone; if it was left alone, both
        // must still be there.
        EXPECT_EQ(!dumpLineOf(failed.after, bone).empty(), unchanged)
            << "bone " << bone << " of object " << id << (unchanged ? " removed" : " kept");
    }
    return unchanged;
}

TEST(SweepAllocations, EachRefusedRequestLeavesEveryObjectWholeOrUntouched) {
    Scenario scenario = scenarioFromText(fullRunScenario());
    PluginHeap heap;
    size_t startBlocks = heap.liveBlocks();
    SweepRun clean = runInProcess(scenario);
    size_t total = heap.requests();
    ASSERT_TRUE(clean.texts(LineKind::Violation).empty()) << joined(clean.texts(LineKind::Violation));
    ASSERT_EQ(clean.results, std::vector<int>{0});
    // With a total of 0 the loop below would try no request and the test would pass.
    ASSERT_GT(total, 0u) << "the run asked the heap for nothing";
    ASSERT_EQ(heap.liveBlocks(), startBlocks);
    std::map<std::string, std::vector<std::string>> cleanSent = linesByObject(clean.lines);
    for (const auto &object : fullRunObjects) {
        // An empty list here would make "nothing sent" and "everything sent" the same for that
        // object.
        ASSERT_FALSE(cleanSent[object.first].empty()) << "the clean run left " << object.first << " alone";
    }

    for (size_t n = 1; n <= total; ++n) {
        SCOPED_TRACE("request " + std::to_string(n) + " of " + std::to_string(total) + " refused");
        // Counting restarts here, so n is relative to this run and not to the runs before it.
        heap.failRequest(n);
        SweepRun failed = runInProcess(scenario);
        EXPECT_TRUE(failed.texts(LineKind::Violation).empty()) << joined(failed.texts(LineKind::Violation));
        EXPECT_EQ(heap.liveBlocks(), startBlocks) << "blocks left behind";
        EXPECT_EQ(linesByObject(failed.lines).count(unattributed), 0u)
            << joined(linesByObject(failed.lines)[unattributed]);
        size_t unchanged = 0;
        for (const auto &object : fullRunObjects) {
            if (checkObject(object.first, object.second, clean, failed)) ++unchanged;
        }
        std::vector<std::string> messages = failed.messagesWith(unchangedWords);
        // A refusal before the walk leaves all five objects unchanged too, but then no message
        // with a count may appear.
        if (walked(failed) && unchanged > 0) {
            EXPECT_EQ(messages, std::vector<std::string>{unchangedMessage(unchanged)});
        } else {
            EXPECT_TRUE(messages.empty()) << joined(messages);
        }
    }
    // The overflow mark is never reset, so one check after the loop covers all the runs.
    ASSERT_TRUE(heap.followedAll());
}

}  // namespace
