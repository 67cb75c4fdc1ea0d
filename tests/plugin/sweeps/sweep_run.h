// The sweeps' way through the stand-in: a scenario run by the scenario
// runner, in-process with the plug-in linked into the test, keeping what a
// sweep looks at afterwards.
#ifndef SWEEPS_SWEEP_RUN_H
#define SWEEPS_SWEEP_RUN_H

#include <map>
#include <string>
#include <vector>

#include "scenario/scenario.h"
#include "transcript/transcript.h"

struct SweepRun {
    std::vector<int> results;  // one per activation
    std::vector<TranscriptLine> lines;
    std::vector<std::string> before;  // scene dump before the first activation
    std::vector<std::string> after;
    std::vector<std::string> report;  // the runner's errors and violations

    std::vector<std::string> texts(LineKind kind) const;
    // The texts of the messages that carry this text.
    std::vector<std::string> messagesWith(const std::string &text) const;
};

Scenario scenarioFromText(const std::string &json);
SweepRun runInProcess(const Scenario &scenario);

// What was sent for each object, by item ID as the transcript prints it:
// its tag writes, and the commands from its "SelectItem" up to the next
// command that is for no object ("AutoConfirm", "AddToSelection") or for
// another. Object commands sent before any "SelectItem" are "unattributed".
std::map<std::string, std::vector<std::string>> linesByObject(const std::vector<TranscriptLine> &lines);
extern const char *const unattributed;

// The scene dump's line of that item ID; empty when it is gone.
std::string dumpLineOf(const std::vector<std::string> &dump, const std::string &id);

// Joins lines for a failure message.
std::string joined(const std::vector<std::string> &lines);

#endif
