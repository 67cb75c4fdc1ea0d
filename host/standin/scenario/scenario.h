// Part of the stand-in host's scenario/: scenario files, their parsing, running and comparing.
// Scenario files: a scene, one or more activations of the plug-in with the
// scripted user's part, and what the transcript and the scene must show.
#ifndef STANDIN_SCENARIO_H
#define STANDIN_SCENARIO_H

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "scenario/scenario_error.h"
#include "session/session.h"
#include "transcript/transcript.h"
#include "abi/host_api.h"
#include "user/panel_script.h"

struct ScenarioItem {
    std::string name;
    int32_t type = ITEM_OBJECT;
    bool hasFile = false;
    std::string file;
    int32_t points = 0;
    int32_t polygons = 0;
    uint32_t shadows = 0;
    std::string parent;  // empty: top level
    std::vector<std::string> tags;
    std::map<std::string, std::vector<std::string>> servers;
    bool nameless = false;
};

struct ScenarioExpectation {
    bool hasResult = false;
    int result = 0;
    bool hasKinds = false;
    std::vector<LineKind> kinds;
    // Globs (see patterns/glob_pattern.h) of whole transcript lines left out of the
    // comparison, for lines that change from build to build.
    std::vector<std::string> ignore;
    bool hasTranscript = false;
    std::vector<std::string> transcript;
    bool hasScene = false;
    std::vector<std::string> scene;
};

struct ScenarioReaction {
    std::string after;                   // the command text
    std::vector<std::string> selection;  // item names
};

struct ScenarioActivation {
    bool reload = false;
    ChannelGiven channel = ChannelGiven::Whole;
    std::vector<ScenarioReaction> reactions;
    int version = 2;
    std::set<std::string> withhold;
    bool hasSelection = false;  // without one, the selection stays as it is
    std::vector<std::string> selection;
    std::deque<bool> answers;
    PanelScript user;  // the panel part: the scripted user, the display, the pictures
    ScenarioExpectation expect;
};

// Objects "Object1" ... "ObjectN" made after the scene's items, for scale
// runs: side by side, each below the one before, or all but the first below
// the first. They are made straight into the scene, never listed one by one.
struct GeneratedObjects {
    enum Shape { None, Flat, Chain, Wide };
    Shape shape = None;
    size_t count = 0;
};

struct Scenario {
    std::string description;
    uintptr_t idBase = 0;  // 0: the default IDs
    std::vector<ScenarioItem> items;
    std::map<std::string, size_t> itemIndex;  // items by name
    GeneratedObjects generated;
    std::vector<ScenarioActivation> activations;
};

// The place in creation order of the item with that name, the scene's items
// first, then the generated objects; false when no item has it.
bool findScenarioItem(const Scenario &scenario, const std::string &name, size_t *index);

// Fills the scene with the scenario's items, then its generated objects;
// their IDs in that order (findScenarioItem gives an item's place).
std::vector<ItemId> buildScenarioScene(Scene &scene, const Scenario &scenario);

// Checks the whole document strictly, the panel part of every activation
// included, before anything runs; throws ScenarioError naming the bad key.
// Keys keep the order they are written in.
Scenario parseScenario(const nlohmann::ordered_json &document);
// The file's text, as read, goes to fileText when one is given.
nlohmann::ordered_json readScenarioDocument(const std::string &path, std::string *fileText = nullptr);
Scenario readScenarioFile(const std::string &path);

// The scenario's name: its file name without folder and ".json".
std::string scenarioName(const std::string &path);

struct RunOptions {
    std::string modulePath;
    // When set, this plug-in linked into the program runs instead of a
    // loaded module (a reload then keeps its state).
    ActivateFunction inProcess = nullptr;
    bool print = false;
    std::string picturesFolder;  // empty: no pictures
    // Only observe: the expectations are not compared (for writing them).
    bool observeOnly = false;
    // When set, every transcript line goes here as it is recorded, laid out
    // as --print shows it (headings, lines indented by two blanks, the scene
    // before and after), so that a big run needs no transcript in memory.
    std::ostream *transcriptOut = nullptr;
    // For a caller that reads the session itself: called just before each
    // activation (its selection made), and once after the run with its
    // transcript.
    std::function<void(const HostSession &session)> beforeActivation;
    std::function<void(const HostSession &session, const Transcript &transcript)> afterRun;
};

// What one activation showed, in the shape its expectation takes: the
// transcript filtered by the expectation's kinds and ignore patterns.
struct ObservedActivation {
    int result = 0;
    std::vector<std::string> transcript;
    std::vector<std::string> scene;
};

struct ScenarioOutcome {
    bool passed = false;
    bool updated = false;  // the file's expectations were rewritten
    std::vector<std::string> report;  // what went wrong, and --print output
    std::vector<ObservedActivation> observed;
};

// Runs the scenario; a bad scenario or module is a failed outcome whose
// report says why.
ScenarioOutcome runScenario(const Scenario &scenario, const std::string &name,
                            const RunOptions &options);
ScenarioOutcome runScenarioFile(const std::string &path, const RunOptions &options);

// True when some activation expects a result, a transcript or a scene: a
// scenario that compares nothing fails.
bool comparesSomething(const Scenario &scenario);

// Runs the scenario and writes what each activation showed into the
// expectations it already has (result, transcript, scene; each filtered as
// compared). A scenario that expects nothing yet gets all three in every
// activation. Only those values' text changes; every other byte stays, and
// the file is rewritten only when that changes it. A run with an error or a
// contract violation is a failure and leaves the file alone.
ScenarioOutcome updateScenarioFile(const std::string &path, const RunOptions &options);
// The value laid out as the scenario files are: two-blank indents, objects
// and lists that fit on the line kept on one line. `indent` is that of the
// line the value starts on, `used` the columns before it on that line.
std::string scenarioValueText(const nlohmann::ordered_json &value, size_t indent, size_t used);

#endif
