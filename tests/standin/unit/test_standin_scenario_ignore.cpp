// Expectations that leave out transcript lines by pattern, for lines that
// change from build to build (the About panel's build date).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "patterns/glob_pattern.h"
#include "scenario/scenario.h"
#include "session/session.h"
#include "shell/activation.h"

namespace {

using nlohmann::json;

// The empty selection makes an activation log the "At least one object must be selected" error,
// which gives the ignore patterns a known message line to act on.
json emptySelection(const json &expect) {
    json document = json::parse(R"({
        "scene": [{"name": "Cube", "type": "object", "file": "D:\\objects\\cube.lwo", "points": 8, "polygons": 6}],
        "selection": []})");
    document["expect"] = expect;
    return document;
}

// Sets no module path: the scenario runs straight against ActivateGeneric. A ScenarioError from
// parsing passes through to the caller.
ScenarioOutcome run(const json &document) {
    RunOptions options;
    options.inProcess = ActivateGeneric;
    return runScenario(parseScenario(document), "ignore", options);
}

TEST(StandinScenarioIgnore, MatchingLinesAreLeftOutAfterTheKindFilter) {
    // After the kind filter the first pattern drops lookups whose name starts with one of the
    // alternatives. "LW Item Info 3" contains Info but starts with none of them, so it stays. The
    // second pattern drops the error message.
    ScenarioOutcome outcome = run(emptySelection(json::parse(R"js({
        "kinds": ["lookup", "message"],
        "ignore": ["lookup \"{Info,LW Interface,LW Bone,LW Object,LWPanel,LWXPanel}*", "*Vacuize Error: At least*"],
        "transcript": ["lookup \"LW Item Info 3\" given"]})js")));
    EXPECT_TRUE(outcome.passed);
}

TEST(StandinScenarioIgnore, LinesNotMatchedStillFailTheComparison) {
    // "activate *" removes the version and result lines, so the message is the one line left to
    // clash with the empty transcript.
    ScenarioOutcome outcome = run(emptySelection(json::parse(R"({
        "kinds": ["message", "activate"],
        "ignore": ["activate *"],
        "transcript": []})")));
    EXPECT_FALSE(outcome.passed);
    EXPECT_EQ(outcome.report,
              (std::vector<std::string>{"activation 1 transcript (- expected, + actual):",
                                        "  + message error \"Vacuize Error: At least one object must be selected\" none"}));
}

TEST(StandinScenarioIgnore, ABadPatternIsAScenarioError) {
    for (const char *bad : {"[unclosed", "{unclosed", "a}b", "{a,{b}}", "[z-a]", "ends\\"}) {
        // The inner braces build a one-element array, giving {"ignore": ["[unclosed"]} for the
        // first pattern.
        json expect = {{"ignore", {bad}}};
        // The error must come from parsing, before anything is run.
        EXPECT_THROW(parseScenario(emptySelection(expect)), ScenarioError) << bad;
    }
    EXPECT_THROW(parseScenario(emptySelection(json::parse(R"({"ignore": [3]})"))), ScenarioError);
}

TEST(StandinGlobPattern, GlobsMatchWholeLines) {
    struct Case {
        const char *pattern;
        const char *line;
        bool matches;
    };
    // An alternative has to match in full: "draw text 1" fails because "text" is neither
    // "textwidth" nor "box". An alternative may also be empty, so "{,x}y" accepts plain "y".
    const Case cases[] = {
        {"query *", "query name 1001 -> \"Cube\"", true},
        {"query *", "xquery name", false},
        {"query", "query name", false},
        {"*Vacuize*", "message error \"Vacuize Error\" none", true},
        {"draw {textwidth,box} *", "draw box 1 0 0 0 1 1 2 2", true},
        {"draw {textwidth,box} *", "draw text 1 4139 1 1 \"x\"", false},
        {"a?c", "abc", true},
        {"a?c", "ac", false},
        {"[A-Z][a-z][a-z] [0-9]", "Dec 2", true},
        {"[!0-9]*", "7 up", false},
        {"[!0-9]*", "up 7", true},
        {"\\*", "*", true},
        {"\\*", "x", false},
        {"a\\{b\\}", "a{b}", true},
        {"{,x}y", "y", true},
        {"*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
        {"", "", true},
        {"*", "", true},
    };
    for (const Case &c : cases) EXPECT_EQ(GlobPattern(c.pattern).matches(c.line), c.matches) << c.pattern << " / " << c.line;
}

TEST(StandinGlobPattern, HugeLinesAndPatternsNeitherOverflowNorBlowUp) {
    std::string line(1000000, 'a');
    // Trying every placement of the eight a's in a million characters would never finish, so
    // failure has to be found without such backtracking.
    EXPECT_FALSE(GlobPattern("*a*a*a*a*a*a*a*a*b").matches(line));
    EXPECT_TRUE(GlobPattern("*a*a*a*a*a*a*a*a*").matches(line));
    std::string deep;
    // Each "*?" needs at least one character, so the pattern asks for 10000 and the line has
    // plenty.
    for (int i = 0; i < 10000; ++i) deep += "*?";
    EXPECT_TRUE(GlobPattern(deep).matches(line));
    // Every two-way group doubles the number of combinations. The constructor itself must refuse
    // the pattern, as matches is not called here.
    EXPECT_THROW(GlobPattern("{a,b}{a,b}{a,b}{a,b}{a,b}{a,b}{a,b}{a,b}{a,b}{a,b}{a,b}{a,b}{a,b}"), GlobError);
}

}  // namespace
