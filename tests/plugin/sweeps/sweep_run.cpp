/*
 * Runs a scenario with ActivateGeneric called in-process and turns the outcome into data a test
 * can compare. Callbacks copy the scene dumps and the transcript lines into a SweepRun; the
 * helpers then pick lines by kind, by text or by item. linesByObject and dumpLineOf take the same
 * item IDs, so what was sent for an item can be set against what became of it.
 */
#include "sweep_run.h"

#include "shell/activation.h"

const char *const unattributed = "unattributed";

std::vector<std::string> SweepRun::texts(LineKind kind) const {
    std::vector<std::string> found;
    for (const TranscriptLine &line : lines)
        if (line.kind == kind) found.push_back(line.text);
    return found;
}

std::vector<std::string> SweepRun::messagesWith(const std::string &text) const {
    std::vector<std::string> found;
    for (const std::string &line : texts(LineKind::Message))
        if (line.find(text) != std::string::npos) found.push_back(line);
    return found;
}

Scenario scenarioFromText(const std::string &json) { return parseScenario(nlohmann::ordered_json::parse(json)); }

SweepRun runInProcess(const Scenario &scenario) {
    SweepRun run;
    RunOptions options;
    options.inProcess = ActivateGeneric;
    options.observeOnly = true;
    options.beforeActivation = [&run](const HostSession &session) {
        // The empty check keeps the first activation's dump when a scenario has several.
        if (run.before.empty()) run.before = session.scene.dump();
    };
    options.afterRun = [&run](const HostSession &session, const Transcript &transcript) {
        run.lines = transcript.lines();
        run.after = session.scene.dump();
    };
    ScenarioOutcome outcome = runScenario(scenario, "sweep", options);
    for (const ObservedActivation &observed : outcome.observed) run.results.push_back(observed.result);
    run.report = outcome.report;
    return run;
}

namespace {

// The command text of a command line: between its first and last quote.
std::string commandOf(const std::string &line) {
    size_t open = line.find('"');
    size_t close = line.rfind('"');
    // A lone quote gives close == open and so an empty text. Searching for the last quote keeps
    // quotes inside the command as part of it.
    return open == std::string::npos || close <= open ? "" : line.substr(open + 1, close - open - 1);
}

std::string wordAt(const std::string &text, size_t index) {
    size_t start = 0;
    for (size_t i = 0; i < index && start != std::string::npos; ++i) {
        start = text.find(' ', start);
        if (start != std::string::npos) ++start;
    }
    if (start == std::string::npos) return "";
    // For the last word find gives npos, and substr cuts the oversized length at the end of the
    // text.
    return text.substr(start, text.find(' ', start) - start);
}

}  // namespace

std::map<std::string, std::vector<std::string>> linesByObject(const std::vector<TranscriptLine> &lines) {
    std::map<std::string, std::vector<std::string>> sent;
    std::string current;
    for (const TranscriptLine &line : lines) {
        // Tag lines name their item themselves and don't depend on current: "tag write 1001 1 ..."
        // goes to 1001.
        if (line.kind == LineKind::Tag && wordAt(line.text, 1) == "write") {
            sent[wordAt(line.text, 2)].push_back(line.text);
        }
        if (line.kind != LineKind::Command) continue;
        std::string command = commandOf(line.text);
        std::string word = wordAt(command, 0);
        if (word == "AutoConfirm" || word == "AddToSelection") {
            current.clear();
            continue;
        }
        // Set before the line is stored, so the SelectItem line itself counts for its object.
        if (word == "SelectItem") current = wordAt(command, 1);
        sent[current.empty() ? unattributed : current].push_back(line.text);
    }
    return sent;
}

std::string dumpLineOf(const std::vector<std::string> &dump, const std::string &id) {
    // The trailing space keeps ID 100 from matching the line of item 1001.
    std::string start = "item " + id + " ";
    for (const std::string &line : dump)
        if (line.compare(0, start.size(), start) == 0) return line;
    return "";
}

std::string joined(const std::vector<std::string> &lines) {
    std::string text;
    for (const std::string &line : lines) text += "\n  " + line;
    return text;
}
