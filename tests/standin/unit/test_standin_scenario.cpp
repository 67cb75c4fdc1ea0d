// Scenario files and module loading: bad input is a clear error, never a
// crash, and a good scenario runs and compares.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "module/module_loader.h"
#include "abi/panel_api.h"
#include "scenario/line_diff.h"
#include "scenario/panel_script_reader.h"
#include "scenario/scenario.h"
#include "test_session.h"
#include "shell/activation.h"

namespace {

using nlohmann::json;

// The message of the ScenarioError that `read` throws, or "".
std::string errorOf(const std::function<void()> &read) {
    // Only a ScenarioError is turned into text. Another exception, such as a syntax error from
    // json::parse, passes through and fails the test, so a slip in a test's JSON cannot be taken
    // for a refusal by the reader.
    try {
        read();
    } catch (const ScenarioError &error) {
        return error.what();
    }
    return "";
}

// Reads a whole scenario without running it, so a fault listed in these tests must be found on
// reading.
std::string parseError(const std::string &text) {
    return errorOf([&text] { parseScenario(json::parse(text)); });
}

// Reads the panel keys alone, so the places in its messages start at "user" or "display" and not
// at "scenario.user".
std::string panelScriptError(const std::string &text) {
    return errorOf([&text] { readPanelScript(json::parse(text)); });
}

// Matching a part lets a case stop before details that may change, as in "scene[0].points:
// expected 0 to", which leaves out the upper limit.
struct ParseErrorCase {
    const char *text;
    const char *error;  // a part of the message
};

// Goes through the whole table even after a mismatch. A text that is wrongly accepted gives an
// empty message, in which the expected part is not found, so it fails too.
void expectParseErrors(const std::vector<ParseErrorCase> &cases) {
    for (const ParseErrorCase &c : cases) {
        std::string error = parseError(c.text);
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << "\n  gave: " << error;
    }
}

TEST(StandinScenarioParser, RejectsWhatAScenarioGetsWrong) {
    // A message names the place as a path, such as scene[0].servers.D[0], and then the fault. The
    // idBase cases tell two refusals apart: "123456789abcdef01" needs 65 bits and does not fit an
    // item ID, while "ffffffffffffffff" can be read but leaves no numbers above it for the items.
    expectParseErrors({
        {R"([])", "scenario: expected an object"},
        {R"({"expct": {}})", "scenario: unknown key \"expct\""},
        {R"({"activations": [{}], "version": 2})", "scenario: unknown key \"version\""},
        {R"({"activations": []})", "activations: expected a non-empty list"},
        {R"({"activations": [{"verison": 2}]})", "activations[0]: unknown key \"verison\""},
        {R"({"scene": {}})", "scene: expected a list of items"},
        {R"({"scene": [{"type": "object"}]})", "scene[0]: missing \"name\""},
        {R"({"scene": [{"name": "A"}]})", "scene[0]: missing \"type\""},
        {R"({"scene": [{"name": "A", "type": "null"}]})", "scene[0].type: expected object, light, camera or bone"},
        {R"({"scene": [{"name": "A", "type": "object", "colour": 1}]})", "scene[0]: unknown key \"colour\""},
        {R"({"scene": [{"name": "A", "type": "object", "points": -1}]})", "scene[0].points: expected 0 to"},
        {R"({"scene": [{"name": "A", "type": "object", "points": 1.5}]})", "scene[0].points: expected an integer"},
        {R"({"scene": [{"name": "A", "type": "object", "tags": "x"}]})", "scene[0].tags: expected a list of texts"},
        {R"({"scene": [{"name": "A", "type": "object", "servers": {"D": [1]}}]})", "scene[0].servers.D[0]: expected a text"},
        {R"({"scene": [{"name": "A", "type": "object"}, {"name": "A", "type": "light"}]})",
         "scene[1].name: \"A\" is used twice"},
        {R"({"scene": [{"name": "A", "type": "object", "parent": "B"}]})", "scene[0].parent: no item \"B\""},
        {R"({"scene": [{"name": "A", "type": "object", "parent": "B"}, {"name": "B", "type": "object", "parent": "A"}]})",
         "parents form a cycle"},
        {R"({"scene": [{"name": "A", "type": "object", "parent": "A"}]})", "parents form a cycle"},
        {R"({"selection": ["Cube"]})", "scenario.selection: no item \"Cube\""},
        {R"({"withhold": ["LW Item Info"]})", "scenario.withhold: unknown service \"LW Item Info\""},
        {R"({"answers": ["maybe"]})", "scenario.answers: expected yes or no"},
        {R"({"reload": 1})", "scenario.reload: expected true or false"},
        {R"({"version": "2"})", "scenario.version: expected an integer"},
        {R"({"expect": {"kinds": ["command", "commands"]}})", "unknown line kind \"commands\""},
        {R"({"expect": {"transcript": "x"}})", "scenario.expect.transcript: expected a list of texts"},
        {R"({"expect": {"results": 0}})", "scenario.expect: unknown key \"results\""},
        // The panel part of a later activation is checked before the first runs.
        {R"({"activations": [{}, {"user": {"form": ["acept"]}}]})", "activations[1].user.form[0]: unknown form action \"acept\""},
        {R"({"activations": [{}, {"display": {"textHeight": 0}}]})", "activations[1].display.textHeight: expected 1 to 200"},
        {R"({"user": {"anything": [1, 2]}})", "scenario.user: unknown key \"anything\""},
        // Names from a fixed set are listed when one is wrong.
        {R"({"withhold": ["LWXPanels"]})", "the services are \"Info Messages 2\", \"LW Bone Info 3\""},
        {R"({"expect": {"kinds": ["commands"]}})", "the kinds are \"module\", \"activate\", \"lookup\""},
        {R"({"channel": "broken"})", "scenario.channel: expected none or withoutEvaluate"},
        {R"({"reactions": [{"after": "SelectItem 1001"}]})", "scenario.reactions[0]: needs \"after\" and \"selection\""},
        {R"({"reactions": [{"after": "X", "selection": ["Gone"]}]})", "scenario.reactions[0].selection: no item \"Gone\""},
        {R"({"reactions": [{"after": "X", "selection": [], "when": 1}]})", "scenario.reactions[0]: unknown key \"when\""},
        {R"({"scene": [{"name": "A", "type": "object", "nameless": 1}]})", "scene[0].nameless: expected true or false"},
        {R"({"idBase": "12g4"})", "idBase: expected a hex number that fits an item ID"},
        {R"({"idBase": "123456789abcdef01"})", "idBase: expected a hex number that fits an item ID"},
        {R"({"idBase": "ffffffffffffffff"})", "idBase: leaves no room for the items"},
        {R"({"idBase": "ff000000"})", "idBase: leaves no room for the items"},
        {R"({"activations": [{}], "idBase": 4096})", "idBase: expected a text"},
    });
}

// The panel part read on its own: each fault is named with its place, from
// the activation's keys.
TEST(StandinPanelScript, UnknownKeysAndValuesAreScenarioErrors) {
    TestSession session;
    // The limits follow what the values are used for: a key is handed to the callback as a 16-bit
    // number, so 70000 and -1 are refused, and polls and control creations count from 1, so 0 is
    // refused.
    const struct {
        const char *text;
        const char *error;
    } bad[] = {
        {R"({"user": {"failPanelCreat": [1]}})", "user: unknown key \"failPanelCreat\""},
        {R"({"user": {"form": ["accept", "maybe"]}})", "user.form[1]: unknown form action \"maybe\""},
        {R"({"user": {"form": [{"set": {"A": 1}, "clear": "B"}]}})", "user.form[0]: each form action does one thing"},
        {R"({"user": {"form": [{"press": "About", "about": {"keys": [70000]}}]}})",
         "user.form[0].about.keys[0]: expected 0 to 65535"},
        {R"({"user": {"form": [{"set": {"A": null}}]}})",
         "user.form[0].set.A: expected a text, true or false, or an integer"},
        {R"({"user": {"progress": {"closeAt": [0]}}})", "user.progress.closeAt[0]: expected 1 to 1000000"},
        {R"({"user": {"progress": {"pollAnswers": {"0": 1}}}})",
         "user.progress.pollAnswers: \"0\" is not a poll number from 1"},
        {R"({"display": {"textHeight": 14, "screen": [1280]}})", "display.screen: expected [width, height]"},
        {R"({"pictures": {"progressAt": "2"}})", "pictures.progressAt: expected a list of integers"},
        {R"({"user": {"failControlCreate": [0]}})", "user.failControlCreate[0]: expected 1 to 1000000"},
        {R"({"user": {"panelResults": {"opne": 1}}})", "user.panelResults: unknown key \"opne\""},
        {R"({"user": {"panelResults": {"modal": "7"}}})", "user.panelResults.modal: expected an integer"},
        {R"({"user": {"formGetNone": "Remove Bones"}})", "user.formGetNone: expected a list of texts"},
        {R"({"user": {"modal": {"keys": [-1]}}})", "user.modal.keys[0]: expected 0 to 65535"},
        {R"({"display": {"paint": 0}})", "display.paint: expected true or false"},
    };
    // The whole message is compared here, not a part as in expectParseErrors, so a wrong or
    // missing place fails as well.
    for (const auto &c : bad) EXPECT_EQ(panelScriptError(c.text), c.error) << c.text;
    // The text also carries "version", a key of the activation but not of its panel part. The
    // panel reader must let it pass, although it refuses unknown keys inside "user".
    EXPECT_NO_THROW(session.panels.configure(readPanelScript(json::parse(
        R"({"user": {"failPanelCreate": [1], "form": [{"clear": "A"}, "cancel"], "progress": {"closeAt": [3]}},
            "display": {"textHeight": 19}, "pictures": {"progressAt": [2, 5]}, "version": 2})"))));
    // Covers further keys with values at the edge: a modal result may be negative, unlike a modal
    // key, and painting may be switched off.
    EXPECT_NO_THROW(session.panels.configure(readPanelScript(json::parse(
        R"({"user": {"failControlCreate": [2], "panelResults": {"open": 1, "modal": -1}, "formGetNone": ["A"],
                     "formRereadsTitle": true,
                     "modal": {"keys": [27, 13]}},
            "display": {"paint": false}})"))));
}


// A scenario either puts the keys of its single activation at the top level or lists several under
// "activations"; both end up as a list of activations.
TEST(StandinScenarioParser, AcceptsBothFormsAndPassesThePanelPartOn) {
    Scenario single = parseScenario(json::parse(R"({
        "description": "d", "scene": [{"name": "Cube", "type": "object"}],
        "selection": ["Cube"], "user": {"progress": {"closeAt": [1, 2]}}, "display": {"textHeight": 14},
        "pictures": {}, "expect": {"result": 0}})"));
    ASSERT_EQ(single.activations.size(), 1u);
    EXPECT_EQ(single.activations[0].user.progressCloseAt, (std::set<int>{1, 2}));
    EXPECT_EQ(single.activations[0].user.textHeight, 14);
    // No version was given, so this is the default.
    EXPECT_EQ(single.activations[0].version, 2);
    // Kept apart from the selection itself, so that a scenario without "selection" differs from
    // one that selects nothing; the second scenario below has none and gives false.
    EXPECT_TRUE(single.activations[0].hasSelection);

    Scenario several = parseScenario(json::parse(R"({
        "activations": [{"version": 3}, {"reload": true, "answers": ["no", "yes"]}]})"));
    ASSERT_EQ(several.activations.size(), 2u);
    EXPECT_EQ(several.activations[0].version, 3);
    EXPECT_TRUE(several.activations[1].reload);
    // Answers keep the order of the text, with "no" as false and "yes" as true.
    EXPECT_EQ(several.activations[1].answers, (std::deque<bool>{false, true}));
    EXPECT_FALSE(several.activations[1].hasSelection);

    Scenario reacting = parseScenario(json::parse(R"({
        "idBase": "a0000", "scene": [{"name": "A", "type": "object", "nameless": true}],
        "channel": "withoutEvaluate", "reactions": [{"after": "SelectItem a0001", "selection": ["A"]}]})"));
    // The text is read as hex without a 0x in front: "a0000" becomes 0xa0000.
    EXPECT_EQ(reacting.idBase, 0xa0000u);
    EXPECT_TRUE(reacting.items[0].nameless);
    EXPECT_EQ(reacting.activations[0].channel, ChannelGiven::WithoutEvaluate);
    ASSERT_EQ(reacting.activations[0].reactions.size(), 1u);
    EXPECT_EQ(reacting.activations[0].reactions[0].after, "SelectItem a0001");
    EXPECT_EQ(reacting.activations[0].reactions[0].selection, std::vector<std::string>{"A"});
}

TEST(StandinScenarioDiff, MarksMissingAndExtraLinesAndShortensEqualRuns) {
    // Only h differs from x. Three equal lines are kept before the change, e to g, and the four
    // before them, a to d, shrink to "  ...".
    std::vector<std::string> expected = {"a", "b", "c", "d", "e", "f", "g", "h", "i"};
    std::vector<std::string> actual = {"a", "b", "c", "d", "e", "f", "g", "x", "i"};
    EXPECT_EQ(lineDiff(expected, actual),
              (std::vector<std::string>{"  ...", "  e", "  f", "  g", "- h", "+ x", "  i"}));
    // With one side empty, each line of the other is marked and there is nothing to shorten.
    EXPECT_EQ(lineDiff({}, {"new"}), (std::vector<std::string>{"+ new"}));
    EXPECT_EQ(lineDiff({"old"}, {}), (std::vector<std::string>{"- old"}));
}

// The stream is a temporary, so the file is closed and complete before the path is returned. Files
// stay in the shared temporary folder, so each caller needs a name of its own.
std::string writeFile(const std::string &name, const std::string &text) {
    std::string path = ::testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

TEST(StandinModuleLoader, FilesThatAreNotModulesAreClearErrors) {
    TestSession session;
    std::string text = writeFile("standin_not_a_module.so", "just text\n");
    struct Case {
        std::string path;
        const char *error;
    };
    // The three files fail at successive stages: there is no file, the file cannot be loaded, and
    // a real library loads but lacks the _mod_descrip export. The libm path ties this test to
    // 64-bit x86 Linux systems that keep it there.
    const Case cases[] = {
        {::testing::TempDir() + "standin_missing.so", "module file not found"},
        {text, "not a loadable module"},
        {"/lib/x86_64-linux-gnu/libm.so.6", "module exports no _mod_descrip"},
    };
    for (const Case &c : cases) {
        try {
            LoadedModule module(session, c.path);
            // Reached only if the constructor did not throw, which is itself the failure.
            ADD_FAILURE() << "loaded " << c.path;
        } catch (const LoadError &error) {
            EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << error.what();
        }
    }
    // A load is logged before its outcome is known, so all three appear. Only libm was really
    // loaded, so there is one unload. The logged name drops the folder and the last suffix, which
    // turns libm.so.6 into "libm.so".
    EXPECT_EQ(session.transcript.texts({LineKind::Module}),
              (std::vector<std::string>{"module load \"standin_missing\"", "module load \"standin_not_a_module\"",
                                        "module load \"libm.so\"", "module unload"}));
}

// The first record has the right class but another name, the second is the wanted server in
// different letter case, and the null record ends the list.
const ServerRecord sampleServers[] = {
    {"LayoutGeneric", "Other", ActivateGeneric, nullptr},
    {"layoutgeneric", "kx-r_VACUIZE", ActivateGeneric, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

TEST(StandinModuleLoader, DescriptorWordsAndServerAreChecked) {
    ModuleDescriptor good = {MODULE_SYNC_WORD, MODULE_INTERFACE_VERSION, MODULE_MACHINE_CODE,
                             moduleStartup,    moduleShutdown,           sampleServers};
    // The test program itself plays the module here: the image is found from the table's address,
    // so the table and its texts count as inside.
    ModuleImage image = ModuleImage::containing(sampleServers);
    EXPECT_NO_THROW(checkDescriptor(good, image));
    // The search must go past the first record, whose class alone matches, and ignore letter case
    // to accept the second.
    EXPECT_EQ(findServer(good, image, serverHostClass, serverName), &sampleServers[1]);
    // The name matches but the class does not, so there is no result.
    EXPECT_EQ(findServer(good, image, "ImageFilterHandler", serverName), nullptr);

    struct Case {
        // A pointer to the member lets one loop spoil a different field in each case.
        uint32_t ModuleDescriptor::*field;
        uint32_t value;
        const char *error;
    };
    const Case cases[] = {
        {&ModuleDescriptor::syncWord, 0x19941204u, "sync word 0x19941204, expected 0x4121994"},
        {&ModuleDescriptor::interfaceVersion, 2u, "interface version 0x2, expected 0x3"},
        {&ModuleDescriptor::machineCode, 0x200u, "machine code 0x200, expected 0x300"},
    };
    for (const Case &c : cases) {
        // Starting from a fresh copy leaves a single wrong field, so an earlier fault cannot hide
        // the one being tested.
        ModuleDescriptor bad = good;
        bad.*c.field = c.value;
        try {
            checkDescriptor(bad, image);
            ADD_FAILURE() << c.error;
        } catch (const LoadError &error) {
            EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << error.what();
        }
    }
    ModuleDescriptor noServers = good;
    // The table now starts at the null record. An empty list is not an error for findServer, which
    // returns null and leaves the refusal to its caller.
    noServers.serverTable = &sampleServers[2];
    EXPECT_EQ(findServer(noServers, image, serverHostClass, serverName), nullptr);
}

// Lists that a malformed module might hand over: no end, or pointers that
// lead out of the module.
ServerRecord unendedServers[300];
// Both arrays have 300 entries, more than the 256 the loader walks, and lie inside the program.
// The limit on the count therefore has to stop the walk, not the check of addresses.
ServerTag unendedTags[300];
// Address 16 lies outside the module, so comparing the name without checking the pointer first
// would crash the test.
const ServerRecord strayServers[] = {
    {"LayoutGeneric", reinterpret_cast<const char *>(16), ActivateGeneric, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

TEST(StandinModuleLoader, ListsThatLeaveTheModuleOrNeverEndAreRefused) {
    // Every entry is filled, so no null record ends the list, and the name "Other" keeps the
    // search from stopping early at a match.
    for (ServerRecord &record : unendedServers) record = {"LayoutGeneric", "Other", ActivateGeneric, nullptr};
    for (ServerTag &tag : unendedTags) tag = {"Vacuize", SERVER_TAG_BUTTON_NAME};
    ModuleImage image = ModuleImage::containing(unendedServers);
    ModuleDescriptor descriptor = {MODULE_SYNC_WORD, MODULE_INTERFACE_VERSION, MODULE_MACHINE_CODE,
                                   moduleStartup,    moduleShutdown,           unendedServers};
    // Returns the message of the LoadError, or "accepted" when nothing is thrown, so a missing
    // refusal shows up as a plain mismatch of texts.
    auto refusal = [&](auto check) -> std::string {
        try {
            check();
        } catch (const LoadError &error) {
            return error.what();
        }
        return "accepted";
    };
    EXPECT_EQ(refusal([&] { findServer(descriptor, image, serverHostClass, serverName); }),
              "module's server list has no end within 256 records");
    // The message counts records from 1, so index 0 is reported as record 1.
    descriptor.serverTable = strayServers;
    EXPECT_EQ(refusal([&] { findServer(descriptor, image, serverHostClass, serverName); }),
              "module's server record 1 points outside the module");
    // Here the table's own address is bad, so checkDescriptor must refuse it before a record is
    // read.
    descriptor.serverTable = reinterpret_cast<const ServerRecord *>(16);
    EXPECT_EQ(refusal([&] { checkDescriptor(descriptor, image); }), "module's server table lies outside the module");
    ServerRecord tagged = {"LayoutGeneric", "KX-R_Vacuize", ActivateGeneric, unendedTags};
    EXPECT_EQ(refusal([&] { checkTags(tagged, image); }), "module's tag list has no end within 256 tags");
    // The walk meets this pointer long before the limit of 256, so the message changes from the
    // missing end to the stray tag. Index 3 is reported as tag 4.
    unendedTags[3].tagText = reinterpret_cast<const char *>(16);
    EXPECT_EQ(refusal([&] { checkTags(tagged, image); }), "module's server tag 4 points outside the module");
}

TEST(StandinModuleLoader, RefusesModuleFilesWithAWrongSyncWordOrWithoutTheServer) {
    struct Case {
        const char *path;
        const char *error;
    };
    // The first module fails the check of its descriptor; the second passes that and fails the
    // search for its server.
    const Case cases[] = {
        {BROKEN_SYNC_MODULE_PATH, "sync word 0x19941204, expected 0x4121994"},
        {SERVERLESS_MODULE_PATH, "module offers no LayoutGeneric server KX-R_Vacuize"},
    };
    for (const Case &c : cases) {
        // A new session for each file keeps the lines of one module out of the other's transcript.
        TestSession session;
        try {
            LoadedModule module(session, c.path);
            ADD_FAILURE() << "loaded " << c.path;
        } catch (const LoadError &error) {
            EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << error.what();
        }
        // A refused module is unloaded again and never activated.
        std::vector<std::string> lines = session.transcript.texts({LineKind::Module, LineKind::Activate});
        // Must stop the test here, since back() on an empty vector is undefined.
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "module unload");
        for (const std::string &line : lines) EXPECT_EQ(line.find("activate"), std::string::npos) << line;
    }
}

TEST(StandinModuleLoader, TheBuiltModuleLoadsStartsAndShutsDown) {
    TestSession session;
    {
        // The inner block ends the module's life before the transcript is read, because the
        // shutdown and unload lines are written when it is destroyed.
        LoadedModule module(session, VACUIZE_MODULE_PATH);
        // The plug-in turns version 1 down with result 1, so nothing else is logged between the
        // two activate lines.
        EXPECT_EQ(module.activate(1), 1);
    }
    EXPECT_EQ(session.transcript.texts(),
              (std::vector<std::string>{"module load \"vacuize\"", "module startup -> nonnull",
                                        "module server \"LayoutGeneric\" \"KX-R_Vacuize\"",
                                        "module tag 0x409 \"KX-R  Vacuize\"", "module tag 0x10409 \"Vacuize\"",
                                        "activate version 1", "activate result 1", "module shutdown",
                                        "module unload"}));
}

TEST(StandinScenarioRun, ComparesExpectationsAndReportsEveryMismatch) {
    // The first activation meets its expectations and must stay out of the report. The second is
    // wrong on purpose in its result, its transcript and its scene, so all three kinds of mismatch
    // appear. With "kinds" set to message, other lines are left out of the comparison.
    Scenario scenario = parseScenario(json::parse(R"({
        "scene": [{"name": "Cube", "type": "object", "file": "D:\\objects\\cube.lwo", "points": 8, "polygons": 6},
                  {"name": "Lamp", "type": "light"}],
        "activations": [
          {"selection": [], "expect": {"result": 0, "kinds": ["message"],
            "transcript": ["message error \"Vacuize Error: At least one object must be selected\" none"]}},
          {"selection": ["Lamp"], "expect": {"result": 1, "kinds": ["message"], "transcript": [],
            "scene": ["selection 1002"]}}
        ]})"));
    RunOptions options;
    // Calls the plug-in's function directly, so no module file is loaded.
    options.inProcess = ActivateGeneric;
    ScenarioOutcome outcome = runScenario(scenario, "mixed", options);
    EXPECT_FALSE(outcome.passed);
    // Items are numbered from 1001 in scene order, which makes the Lamp 1002. The "selection 1002"
    // line was expected and occurs, so it is shown without a mark, as context for the two extra
    // item lines.
    EXPECT_EQ(outcome.report,
              (std::vector<std::string>{
                  "activation 2: result 0, expected 1",
                  "activation 2 transcript (- expected, + actual):",
                  "  + message error \"Vacuize Error: Vacuize only works on objects\" none",
                  "activation 2 scene (- expected, + actual):",
                  "  + item 1001 object \"Cube\" parent none file \"D:\\objects\\cube.lwo\" points 8 polygons 6 shadows 0 tags []",
                  "  + item 1002 light \"Lamp\" parent none file none points 0 polygons 0 shadows 0 tags []",
                  "    selection 1002"}));
}

// Generated objects are made straight into the scene, after its own items,
// in each shape; scene items may hang below them and name them.
TEST(StandinScenarioRun, GeneratedObjectsTakeTheirShape) {
    struct Case {
        const char *shape;
        const char *parents;  // of Object1, Object2, Object3
    };
    // The Lamp is the scene's own item and takes 1001, so Object1 to Object3 are 1002 to 1004. In
    // a chain each object hangs below the one before it, "none 1002 1003"; in the wide shape the
    // second and third both hang below Object1.
    const Case cases[] = {{"flat", "none none none"}, {"chain", "none 1002 1003"}, {"wide", "none 1002 1002"}};
    for (const Case &c : cases) {
        // The shape's name is spliced in as the key of "generate". Version 1 makes the plug-in
        // turn the activation down, so the scene seen afterwards is still the one that was
        // generated.
        Scenario scenario = parseScenario(json::parse(std::string(R"({"generate": {")") + c.shape + R"(": 3},
            "scene": [{"name": "Lamp", "type": "light", "parent": "Object3"}],
            "selection": ["Object2", "Lamp"], "version": 1, "expect": {"scene": []}})"));
        RunOptions options;
        options.inProcess = ActivateGeneric;
        // The run's results are taken from outcome.observed and checked here, so the empty "scene"
        // expectation does not matter.
        options.observeOnly = true;
        ScenarioOutcome outcome = runScenario(scenario, "generated", options);
        ASSERT_EQ(outcome.observed.size(), 1u) << c.shape;
        std::vector<std::string> scene = outcome.observed[0].scene;
        // One lamp, three objects and the selection; the fixed indexes below depend on this count.
        ASSERT_EQ(scene.size(), 5u) << c.shape;
        EXPECT_EQ(scene[0], "item 1001 light \"Lamp\" parent 1004 file none points 0 polygons 0 shadows 0 tags []");
        std::string parents;
        for (size_t k = 1; k <= 3; ++k) {
            std::string line = scene[k];
            // For k = 1 this gives item 1002 with the name Object1: the ID runs one ahead of the
            // object's number because of the Lamp.
            std::string prefix = "item 100" + std::to_string(k + 1) + " object \"Object" + std::to_string(k) + "\" parent ";
            ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
            EXPECT_NE(line.find("file \"C:\\objects\\object" + std::to_string(k) + ".lwo\" points 8 polygons 6"),
                      std::string::npos) << line;
            // Cuts out the word between the prefix and the next space. In the chain shape the
            // three rounds give none, 1002 and 1003, joined by spaces to match the case.
            parents += (k > 1 ? " " : "") + line.substr(prefix.size(), line.find(' ', prefix.size()) - prefix.size());
        }
        EXPECT_EQ(parents, c.parents) << c.shape;
        // Object2 comes before the Lamp because the selection keeps the scenario's order, not the
        // order of the IDs.
        EXPECT_EQ(scene[4], "selection 1003 1001");
    }
    // Generated names are Object followed by a number from 1 to the count, without leading zeros.
    // With three objects, "Object4", "Object01" and "Object" therefore name nothing, while a scene
    // item called "Object2" clashes.
    expectParseErrors({
        {R"({"generate": {"wide": 3}, "scene": [{"name": "Object2", "type": "object"}]})", "\"Object2\" is used twice"},
        {R"({"generate": {"wide": 3}, "selection": ["Object4"]})", "no item \"Object4\""},
        {R"({"generate": {"wide": 3}, "selection": ["Object01"]})", "no item \"Object01\""},
        {R"({"generate": {"wide": 3}, "selection": ["Object"]})", "no item \"Object\""},
        {R"({"generate": {"wide": 0}})", "generate: expected 1 to 10000000"},
        {R"({"generate": {"flat": 2, "wide": 3}})", "generate: expected one of flat, chain or wide"},
        {R"({"generate": {"tree": 3}})", "generate: unknown key \"tree\""},
    });
}

// A run that streams its transcript lays it out as --print shows it, and
// keeps in memory only the kinds its expectations compare.
TEST(StandinScenarioRun, AStreamedTranscriptHoldsWhatPrintShows) {
    // The first activation compares messages alone, and the second has no expectations, so the
    // stream must show lines that the comparison does not need.
    Scenario scenario = parseScenario(json::parse(R"({
        "scene": [{"name": "Lamp", "type": "light"}],
        "activations": [{"selection": ["Lamp"], "expect": {"kinds": ["message"], "transcript": [
            "message error \"Vacuize Error: Vacuize only works on objects\" none"]}}, {"version": 1}]})"));
    std::ostringstream stream;
    RunOptions options;
    options.inProcess = ActivateGeneric;
    options.print = true;
    options.transcriptOut = &stream;
    ScenarioOutcome outcome = runScenario(scenario, "streamed", options);
    EXPECT_TRUE(outcome.passed);
    std::vector<std::string> streamed;
    std::istringstream lines(stream.str());
    for (std::string line; std::getline(lines, line);) streamed.push_back(line);
    ASSERT_FALSE(streamed.empty());
    EXPECT_EQ(streamed.front(), "scenario streamed");
    // The same lines; the scene before comes once the selection is made, so
    // after the lines of a module's loading (none here: it is linked in).
    std::vector<std::string> expected = {"scenario streamed", "scene before:"};
    expected.insert(expected.end(), outcome.report.begin() + 1, outcome.report.begin() + 3);
    EXPECT_EQ(std::vector<std::string>(streamed.begin(), streamed.begin() + 4), expected);
    EXPECT_EQ(std::vector<std::string>(streamed.begin() + 4, streamed.end()),
              std::vector<std::string>(outcome.report.begin() + 3, outcome.report.end()));

    Transcript transcript;
    std::ostringstream all;
    // Limits what is kept in memory and not what is streamed: texts() below holds the message
    // alone, while the stream also has the query and the violation.
    transcript.keepOnly({LineKind::Message});
    transcript.streamTo(&all);
    // The heading waits for a line to stand above, and is written just before the query.
    transcript.headingForNextLine("module:");
    transcript.line(LineKind::Query, "query first object -> none");
    transcript.line(LineKind::Message, "message error \"E\" none");
    transcript.line(LineKind::Violation, "violation late");
    transcript.writeHeading("activation 1:");
    // No line follows before the next heading, so this one is dropped and "module:" appears once
    // in the stream.
    transcript.headingForNextLine("module:");
    transcript.writeHeading("scene after:");
    EXPECT_EQ(transcript.texts(), (std::vector<std::string>{"message error \"E\" none"}));
    // The violation is counted although its kind is not kept, so a run can still fail because of
    // it.
    EXPECT_EQ(transcript.violationCount(), 1);
    // Headings start at the margin and lines are indented by two spaces.
    EXPECT_EQ(all.str(), "module:\n  query first object -> none\n  message error \"E\" none\n  violation late\n"
                         "activation 1:\nscene after:\n");
}

// Plug-ins that each call one slot of the host's tables that the plug-in
// must never use: the scenario fails and names the slot.
int callItemTarget(int32_t, GlobalLookup lookup, void *, void *) {
    lookupService<HostItemInfo>(lookup)->target(nullptr);
    // The scenario expects result 0, so the violation alone makes the run fail.
    return 0;
}
int callMessagesInfo(int32_t, GlobalLookup lookup, void *, void *) {
    lookupService<HostMessages>(lookup)->info("hello", nullptr);
    return 0;
}
// The command channel arrives as the activation's local argument, unlike the other services here,
// which come from the lookup.
int callChannelLoad(int32_t, GlobalLookup, void *local, void *) {
    static_cast<CommandChannel *>(local)->loadScene("scene.lws", "scene");
    return 0;
}
int callSelectionFlags(int32_t, GlobalLookup lookup, void *, void *) {
    HostInterfaceInfo *info = lookupService<HostInterfaceInfo>(lookup);
    // Needs at least one selected item, which is why the scenario selects the Cube.
    info->itemFlags(info->selectedItems[0]);
    return 0;
}
int callPanelDraw(int32_t, GlobalLookup lookup, void *, void *) {
    lookupService<PanelServices>(lookup)->draw(nullptr, DRAW_RENDER);
    return 0;
}
// Reaches the drawing functions through the panel services without creating a panel.
int callDrawLine(int32_t, GlobalLookup lookup, void *, void *) {
    lookupService<PanelServices>(lookup)->drawFuncs->paletteLine(nullptr, COLOUR_BLACK_TEXT, 0, 0, 1, 1);
    return 0;
}
int callFormOpen(int32_t, GlobalLookup lookup, void *, void *) {
    lookupService<FormServices>(lookup)->openForm(nullptr);
    return 0;
}

TEST(StandinScenarioRun, ACallThroughAnUnusedSlotFailsNamingTheSlot) {
    struct Case {
        ActivateFunction plugin;
        const char *violation;
    };
    const Case cases[] = {
        {callItemTarget, "call through the unused slot target of LW Item Info 3"},
        {callMessagesInfo, "call through the unused slot info of Info Messages 2"},
        {callChannelLoad, "call through the unused slot load scene of the command channel"},
        {callSelectionFlags, "call through the unused slot item flags of LW Interface Info 3"},
        {callPanelDraw, "call through the unused slot draw of LWPanelServices"},
        {callDrawLine, "call through the unused slot line of the drawing functions"},
        {callFormOpen, "call through the unused slot open of LWXPanel"},
    };
    // One parsed scenario serves all the runs, with only the plug-in function changing. Its
    // expected result matches what these functions return.
    Scenario scenario = parseScenario(json::parse(R"({
        "scene": [{"name": "Cube", "type": "object"}], "selection": ["Cube"],
        "expect": {"result": 0}})"));
    for (const Case &c : cases) {
        RunOptions options;
        options.inProcess = c.plugin;
        ScenarioOutcome outcome = runScenario(scenario, "trap", options);
        EXPECT_FALSE(outcome.passed) << c.violation;
        std::string report;
        for (const std::string &line : outcome.report) report += line + "\n";
        // Searches the joined report, since the violation may stand on any line and be part of a
        // longer one.
        EXPECT_NE(report.find(c.violation), std::string::npos) << report;
    }
}

TEST(StandinScenarioRun, ShippedScenariosPassAgainstTheBuiltModule) {
    // Base names of scenario files in the source tree; the folder and ".json" are added below.
    const char *const files[] = {"activation_version_1_refused", "selection_empty", "selection_light_first",
                                 "services_form_withheld", "run_two_objects_default_options"};
    RunOptions options;
    // Loads the built module from its file, unlike the in-process runs above, so loading and
    // startup are covered too.
    options.modulePath = VACUIZE_MODULE_PATH;
    for (const char *name : files) {
        std::string path = std::string(VACUIZE_SOURCE_DIR) + "/tests/plugin/scenarios/" + name + ".json";
        ScenarioOutcome outcome = runScenarioFile(path, options);
        std::string report;
        for (const std::string &line : outcome.report) report += line + "\n";
        EXPECT_TRUE(outcome.passed) << name << "\n" << report;
    }
}

TEST(StandinScenarioRun, BadFilesFailWithTheirReason) {
    RunOptions options;
    options.modulePath = VACUIZE_MODULE_PATH;
    // The list is never closed, so this is not valid JSON. runScenarioFile turns the error into a
    // failed outcome with one line instead of throwing.
    ScenarioOutcome outcome = runScenarioFile(writeFile("standin_bad.json", "{\"scene\": ["), options);
    EXPECT_FALSE(outcome.passed);
    ASSERT_EQ(outcome.report.size(), 1u);
    EXPECT_NE(outcome.report[0].find("not valid JSON"), std::string::npos);

    // Nesting deep enough to overflow a recursive walk is refused on reading.
    outcome = runScenarioFile(writeFile("standin_deep.json", "{\"description\": " + std::string(100000, '[') +
                                                               std::string(100000, ']') + "}"),
                              options);
    EXPECT_FALSE(outcome.passed);
    ASSERT_EQ(outcome.report.size(), 1u);
    EXPECT_NE(outcome.report[0].find("nested deeper than 64 levels"), std::string::npos) << outcome.report[0];

    // The scenario is valid this time and the module is plain text, so the reason has to come from
    // the loader and still reach the report as a single line.
    options.modulePath = writeFile("standin_text_module.so", "text");
    outcome = runScenarioFile(writeFile("standin_ok.json", R"({"expect": {"result": 0}})"), options);
    EXPECT_FALSE(outcome.passed);
    ASSERT_EQ(outcome.report.size(), 1u);
    EXPECT_NE(outcome.report[0].find("error: not a loadable module"), std::string::npos);
}

}  // namespace
