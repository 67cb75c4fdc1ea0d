// Part of the stand-in host's scenario/: scenario files, their parsing, running and comparing.
// Expectations taken from a run: what each activation showed, written into
// the scenario's "expect" in the shape it is compared in.
#include <fstream>
#include <sstream>

#include "scenario/scenario.h"
#include "scenario/scenario_error.h"

using json = nlohmann::ordered_json;

namespace {

// The new expectation: the filters as they were, then the observed values.
json expectation(const json &old, const ObservedActivation &observed) {
    json expect = json::object();
    expect["result"] = observed.result;
    for (const char *filter : {"kinds", "ignore"})
        if (old.is_object() && old.contains(filter)) expect[filter] = old[filter];
    expect["transcript"] = observed.transcript;
    expect["scene"] = observed.scene;
    return expect;
}

void replaceExpectation(json &activation, const ObservedActivation &observed) {
    json old = activation.contains("expect") ? activation["expect"] : json::object();
    activation["expect"] = expectation(old, observed);
}

std::string fileText(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

void writeExpectations(json &document, const std::vector<ObservedActivation> &observed) {
    if (!document.contains("activations")) {
        if (!observed.empty()) replaceExpectation(document, observed.front());
        return;
    }
    json &list = document["activations"];
    for (size_t i = 0; i < observed.size() && i < list.size(); ++i) replaceExpectation(list[i], observed[i]);
}

ScenarioOutcome updateScenarioFile(const std::string &path, const RunOptions &options) {
    ScenarioOutcome outcome;
    try {
        json document = readScenarioDocument(path);
        Scenario scenario;
        try {
            scenario = parseScenario(document);
        } catch (const ScenarioError &error) {
            throw ScenarioError(path + ": " + error.what());
        }
        RunOptions observing = options;
        observing.observeOnly = true;
        outcome = runScenario(scenario, scenarioName(path), observing);
        // A run that stopped early or broke the contract shows nothing worth keeping.
        if (!outcome.passed || outcome.observed.size() != scenario.activations.size()) return outcome;
        writeExpectations(document, outcome.observed);
        std::string text = scenarioText(document);
        if (text == fileText(path)) return outcome;
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        if (!(file << text) || !file.flush()) throw ScenarioError(path + ": cannot be written");
        outcome.updated = true;
    } catch (const ScenarioError &error) {
        outcome.passed = false;
        outcome.report.push_back(std::string("error: ") + error.what());
    }
    return outcome;
}
