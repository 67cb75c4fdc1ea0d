// Expectations that leave out transcript lines by pattern, for lines that
// change from build to build (the About panel's build date).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "scenario/scenario.h"
#include "session/session.h"
#include "shell/activation.h"

namespace {

using nlohmann::json;

// Builds a scenario with one object but nothing selected, which makes the module report that at
// least one object must be selected; `expect` is what the test varies.
json emptySelection(const json &expect) {
    json document = json::parse(R"({
        "scene": [{"name": "Cube", "type": "object", "file": "D:\\objects\\cube.lwo", "points": 8, "polygons": 6}],
        "selection": []})");
    document["expect"] = expect;
    return document;
}

ScenarioOutcome run(const json &document) {
    RunOptions options;
    options.inProcess = ActivateGeneric;
    return runScenario(parseScenario(document), "ignore", options);
}

TEST(StandinScenarioIgnore, MatchingLinesAreLeftOutAfterTheKindFilter) {
    // The lookahead drops every lookup whose name does not begin with "LW Item", leaving one line.
    // The second pattern matches in mid-line, so patterns are searched for and need not cover the
    // line. The js delimiter is needed because the first pattern contains a parenthesis followed
    // by a quote.
    ScenarioOutcome outcome = run(emptySelection(json::parse(R"js({
        "kinds": ["lookup", "message"],
        "ignore": ["^lookup \"(?!LW Item)", "Vacuize Error: At least"],
        "transcript": ["lookup \"LW Item Info 3\" given"]})js")));
    EXPECT_TRUE(outcome.passed);
}

TEST(StandinScenarioIgnore, LinesNotMatchedStillFailTheComparison) {
    // The activate lines are ignored but the message is not, so against an empty transcript it is
    // reported as an extra "+" line.
    ScenarioOutcome outcome = run(emptySelection(json::parse(R"({
        "kinds": ["message", "activate"],
        "ignore": ["^activate "],
        "transcript": []})")));
    EXPECT_FALSE(outcome.passed);
    EXPECT_EQ(outcome.report,
              (std::vector<std::string>{"activation 1 transcript (- expected, + actual):",
                                        "  + message error \"Vacuize Error: At least one object must be selected\" none"}));
}

TEST(StandinScenarioIgnore, ABadPatternIsAScenarioError) {
    // Both documents are refused while parsing, before any run: the first pattern is no valid
    // expression, the second no string.
    EXPECT_THROW(parseScenario(emptySelection(json::parse(R"js({"ignore": ["(unclosed"]})js"))), ScenarioError);
    EXPECT_THROW(parseScenario(emptySelection(json::parse(R"({"ignore": [3]})"))), ScenarioError);
}

}  // namespace
