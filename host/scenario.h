// Scenario files: a scene, one or more activations of the plug-in with the
// scripted user's part, and what the transcript and the scene must show.
#ifndef STANDIN_SCENARIO_H
#define STANDIN_SCENARIO_H

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "session.h"
#include "shell/host_api.h"
#include "transcript.h"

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
    // Patterns (ECMAScript regular expressions) of transcript lines left out
    // of the comparison, for lines that change from build to build.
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
    nlohmann::json panelPart;  // the whole activation object, for the panels
    ScenarioExpectation expect;
};

struct Scenario {
    std::string description;
    uintptr_t idBase = 0;  // 0: the default IDs
    std::vector<ScenarioItem> items;
    std::vector<ScenarioActivation> activations;
};

// Checks the document strictly; throws ScenarioError naming the bad key.
Scenario parseScenario(const nlohmann::json &document);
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
};

struct ScenarioOutcome {
    bool passed = false;
    std::vector<std::string> report;  // what went wrong, and --print output
};

// Runs the scenario; a bad scenario or module is a failed outcome whose
// report says why.
ScenarioOutcome runScenario(const Scenario &scenario, const std::string &name,
                            const RunOptions &options);
ScenarioOutcome runScenarioFile(const std::string &path, const RunOptions &options);

// Expected against actual lines, unified-diff-like: "- " only expected,
// "+ " only actual, "  " both; long runs of equal lines are shortened.
std::vector<std::string> lineDiff(const std::vector<std::string> &expected,
                                  const std::vector<std::string> &actual);

#endif
