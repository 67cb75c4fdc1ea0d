// A whole run through the stand-in, in-process: a fuzzed scene, selection,
// options, scripted user, withheld services and failed heap requests. The
// pictures are not painted, so one run costs little. Any contract violation
// is a finding; the sanitizers report crashes and leaks.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/memory.h"
#include "options/option_values.h"
#include "scenario/scenario.h"
#include "shell/activation.h"

namespace {

using nlohmann::json;

const char *const serviceNames[] = {"Info Messages 2", "LW Interface Info 3", "LW Item Info 3", "LW Bone Info 3",
                                    "LW Object Info 4", "LWPanelServices",    "LWXPanel"};
const char *const textControls[] = {"Prefix With", "Suffix With"};
const char *const switchControls[] = {"Vacuize Decendants", "Remove Bones", "Disable Shadow Options",
                                      "Store Original Names", "Remove Morph Mixer"};
const char *const handlerNames[] = {"LW_MorphMixer", "lw_morphmixer", "Ripples", ""};
const char *const fileNames[] = {"D:\\objects\\cube.lwo", "cube", "D:\\objects\\", "/a/b:c", ""};

template <size_t N>
const char *pick(FuzzedDataProvider &data, const char *const (&names)[N]) {
    return names[data.ConsumeIntegralInRange<size_t>(0, N - 1)];
}

std::string someText(FuzzedDataProvider &data, const char *const *usual, size_t count) {
    if (data.ConsumeBool()) return usual[data.ConsumeIntegralInRange<size_t>(0, count - 1)];
    return data.ConsumeRandomLengthString(64);
}

bool reachesItself(const std::vector<ScenarioItem> &items, size_t index, size_t parent) {
    for (size_t at = parent, steps = 0; steps <= items.size(); ++steps) {
        if (at == index) return true;
        const std::string &name = items[at].parent;
        if (name.empty()) return false;
        at = 0;
        while (items[at].name != name) ++at;
    }
    return true;
}

ScenarioItem fuzzedItem(FuzzedDataProvider &data, size_t index) {
    ScenarioItem item;
    item.name = data.ConsumeBool() ? data.ConsumeRandomLengthString(24) : "";
    item.name += "#" + std::to_string(index);  // names are unique
    item.type = data.ConsumeIntegralInRange<int32_t>(0, 3);
    item.hasFile = data.ConsumeBool();
    if (item.hasFile) item.file = someText(data, fileNames, std::size(fileNames));
    item.points = data.ConsumeIntegralInRange<int32_t>(0, 3);
    item.polygons = data.ConsumeIntegralInRange<int32_t>(0, 2);
    item.shadows = data.ConsumeIntegral<uint32_t>();
    for (int tags = data.ConsumeIntegralInRange(0, 3); tags > 0; --tags) {
        std::string tag = data.ConsumeBool() ? "OriginalItem" : "";
        item.tags.push_back(tag + data.ConsumeRandomLengthString(16));
    }
    for (int handlers = data.ConsumeIntegralInRange(0, 3); handlers > 0; --handlers) {
        item.servers["DisplacementHandler"].push_back(someText(data, handlerNames, std::size(handlerNames)));
    }
    return item;
}

void fuzzScene(FuzzedDataProvider &data, Scenario &scenario) {
    size_t count = data.ConsumeIntegralInRange<size_t>(0, 12);
    for (size_t i = 0; i < count; ++i) scenario.items.push_back(fuzzedItem(data, i));
    for (size_t i = 0; i < count; ++i) {
        if (!data.ConsumeBool()) continue;
        size_t parent = data.ConsumeIntegralInRange<size_t>(0, count - 1);
        if (!reachesItself(scenario.items, i, parent)) scenario.items[i].parent = scenario.items[parent].name;
    }
    for (size_t i = 0; i < count; ++i) scenario.itemIndex.emplace(scenario.items[i].name, i);
}

json formAction(FuzzedDataProvider &data) {
    switch (data.ConsumeIntegralInRange(0, 4)) {
    case 0:
        return {{"set", {{pick(data, textControls), data.ConsumeRandomLengthString(300)}}}};
    case 1:
        return {{"set", {{pick(data, switchControls), data.ConsumeBool()}}}};
    case 2:
        return {{"setRaw", {{pick(data, switchControls), data.ConsumeIntegral<int32_t>()}}}};
    case 3:
        return {{"clear", pick(data, textControls)}};
    default: {
        json keys = json::array();
        for (int n = data.ConsumeIntegralInRange(0, 3); n > 0; --n) keys.push_back(data.ConsumeIntegralInRange(0, 300));
        return {{"press", "About"}, {"about", {{"keys", keys}}}};
    }
    }
}

json counts(FuzzedDataProvider &data, int most) {
    json list = json::array();
    for (int n = data.ConsumeIntegralInRange(0, 2); n > 0; --n) list.push_back(data.ConsumeIntegralInRange(1, most));
    return list;
}

json panelPart(FuzzedDataProvider &data) {
    json user = json::object();
    if (data.ConsumeBool()) {
        json form = json::array();
        for (int n = data.ConsumeIntegralInRange(0, 6); n > 0; --n) form.push_back(formAction(data));
        int end = data.ConsumeIntegralInRange(0, 2);
        if (end < 2) form.push_back(end == 0 ? "accept" : "cancel");
        user["form"] = form;
    }
    if (data.ConsumeProbability<float>() < 0.3f) user["progress"] = {{"closeAt", counts(data, 20)}};
    if (data.ConsumeProbability<float>() < 0.1f) user["failPanelCreate"] = counts(data, 4);
    if (data.ConsumeProbability<float>() < 0.05f) user["failFormCreate"] = true;
    json display = {{"paint", false}};
    if (data.ConsumeProbability<float>() < 0.1f) display["textHeight"] = data.ConsumeIntegralInRange(1, 200);
    if (data.ConsumeProbability<float>() < 0.1f) {
        display["screen"] = {data.ConsumeIntegralInRange(1, 100000), data.ConsumeIntegralInRange(1, 100000)};
    }
    return {{"user", user}, {"display", display}};
}

ScenarioActivation fuzzedActivation(FuzzedDataProvider &data, const Scenario &scenario) {
    ScenarioActivation activation;
    activation.version = data.ConsumeProbability<float>() < 0.95f ? 2 : data.ConsumeIntegral<int>();
    if (data.ConsumeProbability<float>() < 0.1f) {
        for (const char *service : serviceNames)
            if (data.ConsumeBool()) activation.withhold.insert(service);
    }
    activation.hasSelection = !scenario.items.empty() && data.ConsumeProbability<float>() < 0.9f;
    if (activation.hasSelection) {
        std::vector<std::string> names;
        for (const ScenarioItem &item : scenario.items) names.push_back(item.name);
        for (int n = data.ConsumeIntegralInRange(0, 4); n > 0 && !names.empty(); --n) {
            size_t at = data.ConsumeIntegralInRange<size_t>(0, names.size() - 1);
            activation.selection.push_back(names[at]);
            names.erase(names.begin() + static_cast<long>(at));
        }
    }
    for (int n = data.ConsumeIntegralInRange(0, 3); n > 0; --n) activation.answers.push_back(data.ConsumeBool());
    activation.panelPart = panelPart(data);
    return activation;
}

// Fails the n-th heap request of the plug-in, or every one from the n-th on.
size_t requests = 0;
size_t failAt = 0;
bool failAfter = false;

bool gate(size_t) {
    ++requests;
    return failAt == 0 || (failAfter ? requests < failAt : requests != failAt);
}

ScenarioOutcome run(const Scenario &scenario, const RunOptions &options) {
    requests = 0;
    setAllocationGate(gate);
    ScenarioOutcome outcome = runScenario(scenario, "fuzz", options);
    setAllocationGate(nullptr);
    return outcome;
}

bool hasViolations(const ScenarioOutcome &outcome) {
    for (const std::string &line : outcome.report)
        if (line == "violations:") return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size) {
    // A fresh load of the library starts from these.
    static const OptionValues defaults = optionValues;
    optionValues = defaults;

    FuzzedDataProvider data(bytes, size);
    Scenario scenario;
    fuzzScene(data, scenario);
    for (int n = data.ConsumeIntegralInRange(1, 3); n > 0; --n) {
        scenario.activations.push_back(fuzzedActivation(data, scenario));
    }
    failAt = data.ConsumeBool() ? data.ConsumeIntegralInRange<size_t>(1, 100) : 0;
    failAfter = data.ConsumeBool();
    RunOptions options;
    options.inProcess = ActivateGeneric;
    if (!hasViolations(run(scenario, options))) return 0;
    // Again, with the transcript, to show what happened.
    optionValues = defaults;
    options.print = true;
    for (const std::string &line : run(scenario, options).report) fprintf(stderr, "%s\n", line.c_str());
    abort();
}
