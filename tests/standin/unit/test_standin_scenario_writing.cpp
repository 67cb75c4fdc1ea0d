// Writing scenarios: form settings apply in the order written, a label the
// form does not have is named with the ones it has, --print keeps the
// module's lines apart, and expectations taken from a run hold on the next.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "scenario/scenario.h"
#include "session/session.h"
#include "shell/activation.h"

namespace {

using json = nlohmann::ordered_json;

// A fragment without outer braces, so each test can add its own keys after it. Ball leaves out
// "shadows", which the scene lines then show as 0.
const char sceneOfTwo[] = R"("scene": [
    {"name": "Cube", "type": "object", "file": "D:\\objects\\cube.lwo", "points": 8, "polygons": 6, "shadows": 1},
    {"name": "Ball", "type": "object", "file": "D:\\objects\\ball.lwo", "points": 8, "polygons": 6}])";

// Parses with ordered_json, which keeps object keys as written. The sorted nlohmann::json would
// lose the order of the form settings before the scenario is even read.
ScenarioOutcome runInProcess(const std::string &text) {
    RunOptions options;
    options.inProcess = ActivateGeneric;
    return runScenario(parseScenario(json::parse(text)), "writing", options);
}

std::string joined(const std::vector<std::string> &lines) {
    std::string text;
    for (const std::string &line : lines) text += line + "\n";
    return text;
}

// Binary mode keeps line breaks from being translated, which the byte-for-byte comparisons rely
// on. The unnamed stream is destroyed at the end of its statement, so the file is flushed and
// closed before the path is handed on. An existing file of the same name is overwritten.
std::string writeFile(const std::string &name, const std::string &text) {
    std::string path = ::testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// Reads in binary to match writeFile, so that a text read back equals the text written.
std::string readFile(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(StandinScenarioWriting, FormSettingsApplyInTheOrderWritten) {
    // Suffix, Remove, Prefix is deliberately not alphabetical: sorted keys would give Prefix,
    // Remove, Suffix and fail. The transcript shows true arriving as 1, while setRaw passes 2 and
    // 3 through as numbers. The form has no closing step, and the run ends it with "user accept".
    ScenarioOutcome outcome = runInProcess(std::string("{") + sceneOfTwo + R"(, "selection": ["Cube"],
        "user": {"form": [{"set": {"Suffix With": "_s", "Remove Bones": true, "Prefix With": "P_"}},
                          {"setRaw": {"Vacuize Decendants": 2, "Disable Shadow Options": 3}}]},
        "expect": {"kinds": ["user"], "transcript": [
          "user set \"Suffix With\" \"_s\"", "user set \"Remove Bones\" 1", "user set \"Prefix With\" \"P_\"",
          "user set \"Vacuize Decendants\" 2", "user set \"Disable Shadow Options\" 3", "user accept"]}})");
    EXPECT_TRUE(outcome.passed) << joined(outcome.report);
}

TEST(StandinScenarioWriting, ALabelTheFormLacksIsAnErrorListingItsLabels) {
    ScenarioOutcome outcome = runInProcess(std::string("{") + sceneOfTwo + R"(, "selection": ["Cube"],
        "user": {"form": [{"set": {"Prefx With": "P_"}}, {"press": "Prefix With"}, "cancel"]},
        "expect": {"result": 0}})");
    EXPECT_FALSE(outcome.passed);
    // Both errors are reported, so a failed step does not stop the steps after it. "Prefix With"
    // is a label the form does have, but it cannot be pressed because it is no button.
    EXPECT_EQ(outcome.report,
              (std::vector<std::string>{
                  "error: activation 1: the form has no control \"Prefx With\"; its labels are \"About\", "
                  "\"Prefix With\", \"Suffix With\", \"Vacuize Decendants\", \"Remove Bones\", "
                  "\"Disable Shadow Options\", \"Store Original Names\", \"Remove Morph Mixer\"",
                  "error: activation 1: the scenario presses \"Prefix With\", no button"}));
}

TEST(StandinScenarioWriting, PrintShowsTheModuleLinesApartFromEachActivation) {
    RunOptions options;
    options.modulePath = VACUIZE_MODULE_PATH;
    options.print = true;
    // The second activation expects nothing; the result expected by the first is enough for the
    // scenario to count as comparing something. "reload" makes the module unload and load again
    // between the two.
    Scenario scenario = parseScenario(json::parse(R"({"activations": [{"version": 1, "expect": {"result": 1}}, {"reload": true, "version": 3}]})"));
    ScenarioOutcome outcome = runScenario(scenario, "print", options);
    EXPECT_TRUE(outcome.passed) << joined(outcome.report);
    // Kept apart because a reload logs exactly the same lines as the first load, and both places
    // below use them.
    const std::vector<std::string> load = {
        "  module load \"vacuize\"", "  module startup -> nonnull", "  module server \"LayoutGeneric\" \"KX-R_Vacuize\"",
        "  module tag 0x409 \"KX-R  Vacuize\"", "  module tag 0x10409 \"Vacuize\""};
    std::vector<std::string> expected = {"scene before:", "  selection", "module:"};
    expected.insert(expected.end(), load.begin(), load.end());
    // One "module:" heading covers both the unloading after activation 1 and the loading before
    // activation 2, so the load lines follow "module unload" directly.
    for (const char *line : {"activation 1:", "  activate version 1", "  activate result 1", "module:",
                             "  module shutdown", "  module unload"})
        expected.push_back(line);
    expected.insert(expected.end(), load.begin(), load.end());
    // The last unload comes before "scene after:". With no scene given, both scene listings
    // consist of a bare "selection" line.
    for (const char *line : {"activation 2:", "  activate version 3", "  activate result 1", "module:",
                             "  module shutdown", "  module unload", "scene after:", "  selection"})
        expected.push_back(line);
    EXPECT_EQ(outcome.report, expected);
}

// Runs --update on the file, then checks that the file holds on the next
// run and that a second update leaves it alone; gives the updated text. The
// module is loaded for each run, so that each starts from its defaults.
std::string updatedText(const std::string &name, const std::string &original) {
    std::string path = writeFile(name, original);
    RunOptions options;
    options.modulePath = VACUIZE_MODULE_PATH;
    ScenarioOutcome update = updateScenarioFile(path, options);
    EXPECT_TRUE(update.passed) << joined(update.report);
    std::string once = readFile(path);
    // The updated flag must be true exactly when the bytes changed, so one helper serves both the
    // files that change and those that already hold.
    EXPECT_EQ(update.updated, once != original);
    // A plain run, without updating, proves that the values written are ones the comparison
    // accepts.
    ScenarioOutcome rerun = runScenarioFile(path, options);
    EXPECT_TRUE(rerun.passed) << joined(rerun.report);
    // Updating must settle after one pass: the second finds nothing to change, reports so and
    // leaves the bytes alone. EXPECT checks do not end the helper, so the caller still compares
    // the text after a failure here.
    ScenarioOutcome again = updateScenarioFile(path, options);
    EXPECT_TRUE(again.passed) << joined(again.report);
    EXPECT_FALSE(again.updated);
    EXPECT_EQ(readFile(path), once);
    return once;
}

// The description holds what a careless scan of the text would take for
// the ends of values.
const char sceneOfTwoLaidOut[] = R"({
  "description": "two activations: \"quoted\", {braced}, [listed], \\",
  "scene": [
    {"name": "Cube", "type": "object", "file": "D:\\objects\\cube.lwo", "points": 8, "polygons": 6, "shadows": 1},
    {"name": "Ball", "type": "object", "file": "D:\\objects\\ball.lwo", "points": 8, "polygons": 6}],
)";

TEST(StandinScenarioWriting, UpdateWritesOnlyTheValuesAlreadyExpected) {
    // Stale values are replaced where they stand; a key that is not there is
    // not added; every other byte, odd line breaks included, stays.
    std::string original = std::string(sceneOfTwoLaidOut) + R"(  "activations": [
    {"selection": ["Cube"], "user": {"form": [{"set": {"Prefix With": "P_",
                                                       "Disable Shadow Options": true}}]},
     "expect": {"result": 7, "kinds": ["command"], "ignore": ["*AutoConfirm*", "*Select*", "*Shadow*"],
                "transcript": ["stale"]}},
    {"selection": ["Ball"],
     "expect": {"result": 3, "scene": []}}
  ]
}
)";
    // In the first activation 7 becomes 0, and the filters leave one command line to replace
    // "stale". The second has no transcript key and gets none, while its empty scene list is
    // filled in. State carries over between activations of one run: Cube is already a null from
    // the first, and Ball becomes "P_ball.lwo" although its activation sets no prefix, because the
    // module stays loaded.
    EXPECT_EQ(updatedText("standin_update_expected.json", original), std::string(sceneOfTwoLaidOut) + R"(  "activations": [
    {"selection": ["Cube"], "user": {"form": [{"set": {"Prefix With": "P_",
                                                       "Disable Shadow Options": true}}]},
     "expect": {"result": 0, "kinds": ["command"], "ignore": ["*AutoConfirm*", "*Select*", "*Shadow*"],
                "transcript": ["command \"ReplaceWithNull P_cube.lwo\" ok"]}},
    {"selection": ["Ball"],
     "expect": {"result": 0, "scene": [
       "item 1001 null \"P_cube.lwo\" parent none file none points 0 polygons 0 shadows 0 tags [\"OriginalItem 1 D:\\objects\\cube.lwo\"]",
       "item 1002 null \"P_ball.lwo\" parent none file none points 0 polygons 0 shadows 0 tags [\"OriginalItem 1 D:\\objects\\ball.lwo\"]",
       "selection 1002"
     ]}}
  ]
}
)");
    // Already as it is: nothing is written.
    std::string holding = std::string(sceneOfTwoLaidOut) + R"(  "selection": ["Ball"],
  "expect": {"result":   0}
}
)";
    // The three spaces before 0 would be lost if the value were written again, so an equal value
    // must be left untouched.
    EXPECT_EQ(updatedText("standin_update_holding.json", holding), holding);
}

TEST(StandinScenarioWriting, AScenarioThatExpectsNothingGetsEveryExpectation) {
    // At the top level, on a line of its own as the keys stand.
    std::string single = std::string(sceneOfTwoLaidOut) + R"(  "selection": []
}
)";
    // The new key needs a comma after "selection": [] and takes that key's indentation. The
    // scenario names no version, and the run records version 2. The result is 0 even though the
    // error message was shown.
    EXPECT_EQ(updatedText("standin_update_single.json", single), std::string(sceneOfTwoLaidOut) + R"(  "selection": [],
  "expect": {
    "result": 0,
    "transcript": [
      "activate version 2",
      "lookup \"Info Messages 2\" given",
      "lookup \"LWPanelServices\" given",
      "lookup \"Info Messages 2\" given",
      "lookup \"LW Interface Info 3\" given",
      "lookup \"LW Item Info 3\" given",
      "lookup \"LW Bone Info 3\" given",
      "lookup \"LW Object Info 4\" given",
      "lookup \"LWPanelServices\" given",
      "message error \"Vacuize Error: At least one object must be selected\" none",
      "activate result 0"
    ],
    "scene": [
      "item 1001 object \"Cube\" parent none file \"D:\\objects\\cube.lwo\" points 8 polygons 6 shadows 1 tags []",
      "item 1002 object \"Ball\" parent none file \"D:\\objects\\ball.lwo\" points 8 polygons 6 shadows 0 tags []",
      "selection"
    ]
  }
}
)");

    // In a list: after the last key on its line, or in place of the filters alone.
    std::string list = std::string(sceneOfTwoLaidOut) + R"(  "activations": [
    {"version": 1},
    {"expect": {"kinds": ["message", "lookup"], "ignore": ["* given"]}, "withhold": ["LW Item Info 3"]}
  ]
}
)";
    // The first activation has its keys on one line, so "expect" continues that line after
    // "version". The second holds filters alone, which counts as expecting nothing: result,
    // transcript and scene are added around them, and "withhold" keeps its place behind. Its "*
    // given" pattern drops the successful lookups and leaves the withheld one. No message line
    // appears, since the activation ends with result 2 before it complains about the selection.
    EXPECT_EQ(updatedText("standin_update_list.json", list), std::string(sceneOfTwoLaidOut) + R"(  "activations": [
    {"version": 1, "expect": {
      "result": 1,
      "transcript": ["activate version 1", "activate result 1"],
      "scene": [
        "item 1001 object \"Cube\" parent none file \"D:\\objects\\cube.lwo\" points 8 polygons 6 shadows 1 tags []",
        "item 1002 object \"Ball\" parent none file \"D:\\objects\\ball.lwo\" points 8 polygons 6 shadows 0 tags []",
        "selection"
      ]
    }},
    {"expect": {
      "result": 2,
      "kinds": ["message", "lookup"],
      "ignore": ["* given"],
      "transcript": ["lookup \"LW Item Info 3\" withheld"],
      "scene": [
        "item 1001 object \"Cube\" parent none file \"D:\\objects\\cube.lwo\" points 8 polygons 6 shadows 1 tags []",
        "item 1002 object \"Ball\" parent none file \"D:\\objects\\ball.lwo\" points 8 polygons 6 shadows 0 tags []",
        "selection"
      ]
    }, "withhold": ["LW Item Info 3"]}
  ]
}
)");

}

TEST(StandinScenarioWriting, AScenarioThatComparesNothingFails) {
    RunOptions options;
    options.inProcess = ActivateGeneric;
    // The second scenario does have an "expect", but kinds and ignore only filter a transcript and
    // compare nothing by themselves.
    const char *const scenarios[] = {
        R"({"selection": []})",
        R"({"activations": [{"selection": []}, {"expect": {"kinds": ["command"], "ignore": ["*"]}}]})",
    };
    for (const char *text : scenarios) {
        ScenarioOutcome outcome = runScenario(parseScenario(json::parse(text)), "nothing", options);
        EXPECT_FALSE(outcome.passed) << text;
        // The error is given once for the whole scenario, not once for each activation.
        EXPECT_EQ(outcome.report, (std::vector<std::string>{
                                      "error: nothing to compare: no activation expects a result, a transcript or a scene"}))
            << text;
    }
}

TEST(StandinScenarioWriting, AFailingRunUpdatesNothing) {
    RunOptions options;
    options.inProcess = ActivateGeneric;
    // The second text is not even JSON, while the first and third are and have to fail at a later
    // stage. In each case updateScenarioFile must return the failure in its outcome rather than
    // throw, and must not have begun to write.
    const std::string files[] = {
        std::string("{") + sceneOfTwo + R"(, "selection": ["Cube"], "user": {"form": [{"clear": "Remove Bones"}]}})",
        "{\"scene\": [}",
        R"({"expect": {"kinds": ["nonsense"]}})",
    };
    for (const std::string &text : files) {
        std::string path = writeFile("standin_update_failing.json", text);
        ScenarioOutcome outcome = updateScenarioFile(path, options);
        EXPECT_FALSE(outcome.passed) << text;
        EXPECT_FALSE(outcome.updated) << text;
        // An ASSERT, because report[0] on the next line must not be read from an empty vector.
        ASSERT_FALSE(outcome.report.empty()) << text;
        // Searching backwards from position 0 can only match at the very start, so a result of 0
        // means the line begins with "error: ".
        EXPECT_EQ(outcome.report[0].rfind("error: ", 0), 0u) << outcome.report[0];
        // The file must still hold the original bytes, including the text that could not be
        // parsed.
        EXPECT_EQ(readFile(path), text);
    }
}

}  // namespace
