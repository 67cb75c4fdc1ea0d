// Part of the stand-in host's scenario/: scenario files, their parsing, running and comparing.
// Expectations taken from a run: what each activation showed, written into
// the scenario file's text in the shape it is compared in. Only the values
// written change; the scene, the user's part and the rest keep their bytes.
#include <algorithm>

#include "scenario/file_replacement.h"
#include "scenario/json_spans.h"
#include "scenario/scenario.h"
#include "scenario/scenario_error.h"

using json = nlohmann::ordered_json;

namespace {

const char *const expectationKeys[] = {"result", "transcript", "scene"};

// Replaces [begin, end) of the text.
struct TextEdit {
    size_t begin;
    size_t end;
    std::string text;
};

json observedValue(const ObservedActivation &observed, const std::string &key) {
    if (key == "result") return observed.result;
    return key == "transcript" ? observed.transcript : observed.scene;
}

size_t lineStart(const std::string &text, size_t at) {
    size_t newline = at == 0 ? std::string::npos : text.rfind('\n', at - 1);
    return newline == std::string::npos ? 0 : newline + 1;
}

size_t indentAt(const std::string &text, size_t at) {
    size_t start = lineStart(text, at);
    size_t indent = 0;
    while (start + indent < text.size() && text[start + indent] == ' ') ++indent;
    return indent;
}

size_t columnOf(const std::string &text, size_t at) { return at - lineStart(text, at); }

const JsonMember *findMember(const std::vector<JsonMember> &members, const char *key) {
    for (const JsonMember &member : members)
        if (member.key == key) return &member;
    return nullptr;
}

// The value's new text where it differs from what the text holds.
void replaceValue(const std::string &text, const JsonMember &member, const json &value,
                  std::vector<TextEdit> &edits) {
    if (json::parse(text.substr(member.value.begin, member.value.end - member.value.begin)) == value) return;
    edits.push_back({member.value.begin, member.value.end,
                     scenarioValueText(value, indentAt(text, member.keyBegin), columnOf(text, member.value.begin))});
}

// A whole expectation: the result, the filters as they were, the transcript
// and the scene.
json wholeExpectation(const json &old, const ObservedActivation &observed) {
    json expect = json::object();
    expect["result"] = observed.result;
    for (const char *filter : {"kinds", "ignore"})
        if (old.contains(filter)) expect[filter] = old[filter];
    expect["transcript"] = observed.transcript;
    expect["scene"] = observed.scene;
    return expect;
}

// Adds "expect" after the activation's last member: on a line of its own
// when the members stand one a line, else on the same line.
void addExpectation(const std::string &text, JsonSpan activation, const std::vector<JsonMember> &members,
                    const json &expect, std::vector<TextEdit> &edits) {
    const char key[] = "\"expect\": ";
    size_t at = members.empty() ? activation.begin + 1 : members.back().value.end;
    std::string added;
    if (!members.empty() && columnOf(text, members.back().keyBegin) == indentAt(text, members.back().keyBegin)) {
        size_t indent = indentAt(text, members.back().keyBegin);
        added = ",\n" + std::string(indent, ' ') + key + scenarioValueText(expect, indent, indent + sizeof key - 1);
    } else {
        added = members.empty() ? key : std::string(", ") + key;
        added += scenarioValueText(expect, indentAt(text, at), columnOf(text, at) + added.size());
    }
    edits.push_back({at, at, added});
}

void fillActivation(const std::string &text, JsonSpan activation, const ObservedActivation &observed,
                    bool everything, std::vector<TextEdit> &edits) {
    std::vector<JsonMember> members = jsonMembers(text, activation);
    const JsonMember *expect = findMember(members, "expect");
    if (!everything) {
        if (!expect) return;
        std::vector<JsonMember> keys = jsonMembers(text, expect->value);
        for (const char *key : expectationKeys)
            if (const JsonMember *member = findMember(keys, key)) replaceValue(text, *member, observedValue(observed, key), edits);
        return;
    }
    json old = expect ? json::parse(text.substr(expect->value.begin, expect->value.end - expect->value.begin))
                      : json::object();
    json whole = wholeExpectation(old, observed);
    if (expect)
        replaceValue(text, *expect, whole, edits);
    else
        addExpectation(text, activation, members, whole, edits);
}

// The text with the observed values written in.
std::string filledText(const std::string &text, const Scenario &scenario,
                       const std::vector<ObservedActivation> &observed) {
    JsonSpan document = jsonValueSpan(text, 0);
    std::vector<JsonMember> members = jsonMembers(text, document);
    std::vector<JsonSpan> activations = {document};
    if (const JsonMember *list = findMember(members, "activations")) activations = jsonElements(text, list->value);
    bool everything = !comparesSomething(scenario);
    std::vector<TextEdit> edits;
    for (size_t i = 0; i < activations.size() && i < observed.size(); ++i)
        fillActivation(text, activations[i], observed[i], everything, edits);
    // Back to front, so that each edit's place still holds.
    std::sort(edits.begin(), edits.end(), [](const TextEdit &a, const TextEdit &b) { return a.begin > b.begin; });
    std::string filled = text;
    for (const TextEdit &edit : edits) filled.replace(edit.begin, edit.end - edit.begin, edit.text);
    return filled;
}

}  // namespace

ScenarioOutcome updateScenarioFile(const std::string &path, const RunOptions &options) {
    ScenarioOutcome outcome;
    try {
        std::string text;
        Scenario scenario;
        try {
            scenario = parseScenario(readScenarioDocument(path, &text));
        } catch (const ScenarioError &error) {
            throw ScenarioError(path + ": " + error.what());
        }
        RunOptions observing = options;
        observing.observeOnly = true;
        outcome = runScenario(scenario, scenarioName(path), observing);
        // A run that stopped early or broke the contract shows nothing worth keeping.
        if (!outcome.passed || outcome.observed.size() != scenario.activations.size()) return outcome;
        std::string filled = filledText(text, scenario, outcome.observed);
        if (filled == text) return outcome;
        std::string error;
        if (!replaceFileContent(path, filled, &error)) throw ScenarioError(path + ": cannot be written: " + error);
        outcome.updated = true;
    } catch (const ScenarioError &error) {
        outcome.passed = false;
        outcome.report.push_back(std::string("error: ") + error.what());
    }
    return outcome;
}
