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

// Only a member of a JSON object, without the outer braces: callers put "{" before it and go on
// with a comma. Ball leaves out the shadows value that Cube has.
const char sceneOfTwo[] = R"("scene": [
    {"name": "Cube", "type": "object", "file": "D:\\objects\\cube.lwo", "points": 8, "polygons": 6, "shadows": 1},
    {"name": "Ball", "type": "object", "file": "D:\\objects\\ball.lwo", "points": 8, "polygons": 6}])";

// Calls ActivateGeneric directly instead of loading the module file, so a test using this depends
// only on the code linked into it.
ScenarioOutcome runInProcess(const std::string &text) {
    RunOptions options;
    options.inProcess = ActivateGeneric;
    return runScenario(parseScenario(json::parse(text)), "writing", options);
}

// Puts one report line on each text line, for the message shown when a check fails.
std::string joined(const std::vector<std::string> &lines) {
    std::string text;
    for (const std::string &line : lines) text += line + "\n";
    return text;
}

std::string writeFile(const std::string &name, const std::string &text) {
    std::string path = ::testing::TempDir() + name;
    // The unnamed stream is closed at the end of this statement, so the file is complete when the
    // path is returned. Binary mode lets a later readFile compare byte for byte.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

std::string readFile(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(StandinScenarioWriting, FormSettingsApplyInTheOrderWritten) {
    // The labels are deliberately not in alphabetical order: ordered_json keeps members as
    // written, while the plain json type would sort "Prefix With" first. A checkbox set to true is
    // logged as 1, whereas setRaw passes numbers such as 2 and 3 through. The closing "user
    // accept" comes without being asked for in the scenario.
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
        "user": {"form": [{"set": {"Prefx With": "P_"}}, {"press": "Prefix With"}, "cancel"]}})");
    EXPECT_FALSE(outcome.passed);
    // Both mistakes are reported, so a wrong label does not stop the later form steps from being
    // checked. The label list lets the writer spot the typing error; "Prefix With" exists but is a
    // text field and cannot be pressed.
    EXPECT_EQ(outcome.report,
              (std::vector<std::string>{
                  "error: activation 1: the form has no control \"Prefx With\"; its labels are \"About\", "
                  "\"Prefix With\", \"Suffix With\", \"Vacuize Decendants\", \"Remove Bones\", "
                  "\"Disable Shadow Options\", \"Store Original Names\", \"Remove Morph Mixer\"",
                  "error: activation 1: the scenario presses \"Prefix With\", no button"}));
}

TEST(StandinScenarioWriting, PrintShowsTheModuleLinesApartFromEachActivation) {
    RunOptions options;
    // The built module file is needed here, because the load, startup, shutdown and unload lines
    // are the subject of the test.
    options.modulePath = VACUIZE_MODULE_PATH;
    options.print = true;
    // The reload on the second activation makes the module shut down, unload and load again
    // between the two. Both activations return 1 straight away, with nothing logged in between.
    Scenario scenario = parseScenario(json::parse(R"({"activations": [{"version": 1}, {"reload": true, "version": 3}]})"));
    ScenarioOutcome outcome = runScenario(scenario, "print", options);
    EXPECT_TRUE(outcome.passed) << joined(outcome.report);
    // These lines are expected twice, once before each activation, so they are kept in one list.
    const std::vector<std::string> load = {
        "  module load \"vacuize\"", "  module startup -> nonnull", "  module server \"LayoutGeneric\" \"KX-R_Vacuize\"",
        "  module tag 0x409 \"KX-R  Vacuize\"", "  module tag 0x10409 \"Vacuize\""};
    // The scenario names no scene, so the listings before and after hold only an empty selection
    // line.
    std::vector<std::string> expected = {"scene before:", "  selection", "module:"};
    expected.insert(expected.end(), load.begin(), load.end());
    for (const char *line : {"activation 1:", "  activate version 1", "  activate result 1", "module:",
                             "  module shutdown", "  module unload"})
        expected.push_back(line);
    // The reload's load lines follow the unload under the same "module:" heading, with no second
    // heading between them.
    expected.insert(expected.end(), load.begin(), load.end());
    for (const char *line : {"activation 2:", "  activate version 3", "  activate result 1", "module:",
                             "  module shutdown", "  module unload", "scene after:", "  selection"})
        expected.push_back(line);
    EXPECT_EQ(outcome.report, expected);
}

TEST(StandinScenarioWriting, UpdatedExpectationsKeepTheFiltersAndHoldOnTheNextRun) {
    // The first activation carries a wrong result and a stale transcript next to its filters, the
    // second no expectation at all, so the update has to both replace and add. The form step sets
    // each value, even the empty and false ones, so the expected lines do not depend on what the
    // form starts with.
    std::string original = std::string("{\n  \"description\": \"two activations\",\n  ") + sceneOfTwo + R"(,
  "activations": [
    {"selection": ["Cube"], "user": {"form": [{"set": {"Prefix With": "P_", "Suffix With": "", "Vacuize Decendants": false,
        "Remove Bones": false, "Disable Shadow Options": true, "Store Original Names": false, "Remove Morph Mixer": false}}]},
     "expect": {"result": 7, "kinds": ["user", "command"], "ignore": ["*AutoConfirm*"], "transcript": ["stale"]}},
    {"selection": ["Ball"]}
  ]
})";
    std::string path = writeFile("standin_update.json", original);
    RunOptions options;
    options.inProcess = ActivateGeneric;
    // The run must fail before the update; otherwise the later pass would prove nothing.
    EXPECT_FALSE(runScenarioFile(path, options).passed);

    ScenarioOutcome update = updateScenarioFile(path, options);
    EXPECT_TRUE(update.passed) << joined(update.report);
    EXPECT_TRUE(update.updated);
    // The file is read and run afresh, so this checks the expectations as written to disk and not
    // those held in memory.
    ScenarioOutcome rerun = runScenarioFile(path, options);
    EXPECT_TRUE(rerun.passed) << joined(rerun.report);

    json written = json::parse(readFile(path));
    // Members outside the expectations must come through the rewrite unchanged.
    EXPECT_EQ(written["description"], "two activations");
    EXPECT_EQ(written["scene"][0]["name"], "Cube");
    const json &first = written["activations"][0]["expect"];
    // The 7 in the original gives way to the actual result, while the filters checked next stay as
    // the writer put them.
    EXPECT_EQ(first["result"], 0);
    EXPECT_EQ(first["kinds"], json::parse(R"(["user", "command"])"));
    EXPECT_EQ(first["ignore"], json::parse(R"(["*AutoConfirm*"])"));
    // Filtered as compared: of its kinds only, the ignored lines left out.
    EXPECT_EQ(first["transcript"], json::parse(R"([
        "user set \"Prefix With\" \"P_\"", "user set \"Suffix With\" \"\"", "user set \"Vacuize Decendants\" 0",
        "user set \"Remove Bones\" 0", "user set \"Disable Shadow Options\" 1", "user set \"Store Original Names\" 0",
        "user set \"Remove Morph Mixer\" 0", "user accept", "command \"SelectItem 1001\" ok",
        "command \"ReplaceWithNull P_cube.lwo\" ok", "command \"SelfShadow\" ok", "command \"AddToSelection 1001\" ok"])"));
    EXPECT_EQ(first["scene"].back(), "selection 1001");
    // Without filters the whole transcript is kept.
    const json &second = written["activations"][1]["expect"];
    // The scenario names no version, so this line also shows that 2 is used by default.
    EXPECT_EQ(second["transcript"].front(), "activate version 2");
    EXPECT_EQ(second["scene"].back(), "selection 1002");

    // A second update finds nothing to change and leaves the file alone.
    std::string once = readFile(path);
    // updated tells whether the file was rewritten, and passed whether the run worked, so a run
    // with nothing to change gives true and false.
    ScenarioOutcome again = updateScenarioFile(path, options);
    EXPECT_TRUE(again.passed);
    EXPECT_FALSE(again.updated);
    EXPECT_EQ(readFile(path), once);
}

TEST(StandinScenarioWriting, AFailingRunUpdatesNothing) {
    RunOptions options;
    options.inProcess = ActivateGeneric;
    // The second text is not valid JSON and the third names an unknown kind. Each failure has to
    // come back as a report entry and not as an exception.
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
        // Stops before report[0] is read from an empty report.
        ASSERT_FALSE(outcome.report.empty()) << text;
        EXPECT_EQ(outcome.report[0].rfind("error: ", 0), 0u) << outcome.report[0];
        // The file must keep its exact bytes, so a failed update never costs the writer the
        // scenario.
        EXPECT_EQ(readFile(path), text);
    }
}

TEST(StandinScenarioWriting, ShippedScenariosAreLaidOutAsTheyReadBack) {
    // The layout keeps every value and keeps short entries on one line.
    std::string path = std::string(VACUIZE_SOURCE_DIR) + "/tests/scenarios/form_values_kept.json";
    json document = readScenarioDocument(path);
    std::string text = scenarioText(document);
    // ordered_json compares members in order, so this fails if the layout loses a value or moves a
    // member.
    EXPECT_EQ(json::parse(text), document);
    // A short list stays on one line, while each transcript entry below has a line of its own; the
    // line breaks and indents in the searched text pin down both.
    EXPECT_NE(text.find("\n      \"selection\": [\"Cube\"],\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n          \"user set \\\"Prefix With\\\" \\\"P_\\\"\",\n"), std::string::npos) << text;
    // Laying out the text a second time must change nothing, or repeated updates would keep
    // altering the file.
    EXPECT_EQ(scenarioText(json::parse(text)), text);
}

}  // namespace
