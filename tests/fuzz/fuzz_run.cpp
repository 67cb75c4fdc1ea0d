// A whole run through the stand-in, in-process: a fuzzed scene, selection,
// options, scripted user, withheld services and failed heap requests. The
// pictures are not painted, so one run costs little. Any contract violation
// is a finding; the sanitizers report crashes and leaks.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "heap_gate.h"
#include "options/option_values.h"
#include "scenario/scenario.h"
#include "shell/activation.h"

namespace {

// Names that fuzzedActivation may withhold, each on its own coin flip, so one activation can miss
// none, some or all of them.
const char *const serviceNames[] = {"Info Messages 2", "LW Interface Info 3", "LW Item Info 3", "LW Bone Info 3",
                                    "LW Object Info 4", "LWPanelServices",    "LWXPanel"};
const char *const textControls[] = {"Prefix With", "Suffix With"};
const char *const switchControls[] = {"Vacuize Decendants", "Remove Bones", "Disable Shadow Options",
                                      "Store Original Names", "Remove Morph Mixer"};
// The first two names differ only in letter case, the third is unrelated and the last is empty.
const char *const handlerNames[] = {"LW_MorphMixer", "lw_morphmixer", "Ripples", ""};
const char *const fileNames[] = {"D:\\objects\\cube.lwo", "cube", "D:\\objects\\", "/a/b:c", ""};

// N is deduced from the array, so a name added to a list is drawn without any other change.
template <size_t N>
const char *pick(FuzzedDataProvider &data, const char *const (&names)[N]) {
    return names[data.ConsumeIntegralInRange<size_t>(0, N - 1)];
}

// Half the draws take a listed text, the rest up to 64 arbitrary bytes. count must be at least 1,
// or count - 1 wraps round.
std::string someText(FuzzedDataProvider &data, const char *const *usual, size_t count) {
    if (data.ConsumeBool()) return usual[data.ConsumeIntegralInRange<size_t>(0, count - 1)];
    return data.ConsumeRandomLengthString(64);
}

// Climbs the parent links from the proposed parent and reports whether they lead to index. If item
// 0 already has parent 1, proposing 0 as the parent of 1 goes 0, then 1, and returns true. The
// search by name has no end check, so each non-empty parent must name an item in the list;
// fuzzScene ensures this by copying the name from an item.
bool reachesItself(const std::vector<ScenarioItem> &items, size_t index, size_t parent) {
    for (size_t at = parent, steps = 0; steps <= items.size(); ++steps) {
        if (at == index) return true;
        const std::string &name = items[at].parent;
        if (name.empty()) return false;
        at = 0;
        while (items[at].name != name) ++at;
    }
    // More steps than there are items means some item came up twice, so the chain loops; true
    // makes the caller refuse the link.
    return true;
}

ScenarioItem fuzzedItem(FuzzedDataProvider &data, size_t index) {
    ScenarioItem item;
    item.name = data.ConsumeBool() ? data.ConsumeRandomLengthString(24) : "";
    // The digits after the last # are the index, so even equal random parts give different names.
    // The name is also never empty, which lets an empty parent mean that there is none.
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

// All items are made before any link, because a parent may stand later in the list than its child.
// Each link is tested against those already set, so the hierarchy never gets a loop. With no items
// the linking loop does not run, and count - 1 is never computed.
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

FormAction formAction(FuzzedDataProvider &data) {
    switch (data.ConsumeIntegralInRange(0, 4)) {
    case 0: {
        const char *label = pick(data, textControls);
        // Up to 300 bytes, a length that fuzzed_options.h treats as past the form's limit.
        return FormAction::setText(label, data.ConsumeRandomLengthString(300));
    }
    case 1: {
        const char *label = pick(data, switchControls);
        return FormAction::setNumber(label, data.ConsumeBool() ? 1 : 0);
    }
    case 2: {
        // setNumber serves only to fill in the control; the kind and the number are then replaced,
        // so a switch can get any 32-bit value instead of just 0 or 1.
        FormAction action = FormAction::setNumber(pick(data, switchControls), 0);
        action.kind = FormAction::Kind::SetRaw;
        action.number = data.ConsumeIntegral<int32_t>();
        return action;
    }
    case 3: {
        FormAction action;
        action.kind = FormAction::Kind::Clear;
        action.control = pick(data, textControls);
        return action;
    }
    default: {
        FormAction action;
        action.kind = FormAction::Kind::Press;
        action.control = "About";
        for (int n = data.ConsumeIntegralInRange(0, 3); n > 0; --n)
            action.aboutKeys.push_back(data.ConsumeIntegralInRange(0, 300));
        return action;
    }
    }
}

// Draws up to two numbers from 1 to most. The set may be empty, and equal draws merge: 5 and 5
// give just {5}.
std::set<int> counts(FuzzedDataProvider &data, int most) {
    std::set<int> numbers;
    for (int n = data.ConsumeIntegralInRange(0, 2); n > 0; --n) numbers.insert(data.ConsumeIntegralInRange(1, most));
    return numbers;
}

PanelScript panelScript(FuzzedDataProvider &data) {
    PanelScript script;
    if (data.ConsumeBool()) {
        // Set even when no action follows, so an empty list of actions stays distinct from having
        // no list.
        script.hasFormActions = true;
        for (int n = data.ConsumeIntegralInRange(0, 6); n > 0; --n) script.formActions.push_back(formAction(data));
        int end = data.ConsumeIntegralInRange(0, 2);
        // A draw of 2 adds neither Accept nor Cancel, so the script ends without closing the form.
        if (end < 2) {
            FormAction last;
            last.kind = end == 0 ? FormAction::Kind::Accept : FormAction::Kind::Cancel;
            script.formActions.push_back(last);
        }
    }
    if (data.ConsumeProbability<float>() < 0.3f) script.progressCloseAt = counts(data, 20);
    if (data.ConsumeProbability<float>() < 0.1f) script.failPanelCreate = counts(data, 4);
    if (data.ConsumeProbability<float>() < 0.05f) script.failFormCreate = true;
    script.paint = false;
    if (data.ConsumeProbability<float>() < 0.1f) script.textHeight = data.ConsumeIntegralInRange(1, 200);
    if (data.ConsumeProbability<float>() < 0.1f) {
        script.screenWidth = data.ConsumeIntegralInRange(1, 100000);
        script.screenHeight = data.ConsumeIntegralInRange(1, 100000);
    }
    return script;
}

ScenarioActivation fuzzedActivation(FuzzedDataProvider &data, const Scenario &scenario) {
    ScenarioActivation activation;
    activation.version = data.ConsumeProbability<float>() < 0.95f ? 2 : data.ConsumeIntegral<int>();
    if (data.ConsumeProbability<float>() < 0.1f) {
        for (const char *service : serviceNames)
            if (data.ConsumeBool()) activation.withhold.insert(service);
    }
    // hasSelection may be true while no name is drawn below, so a present but empty selection is
    // covered too.
    activation.hasSelection = !scenario.items.empty() && data.ConsumeProbability<float>() < 0.9f;
    if (activation.hasSelection) {
        std::vector<std::string> names;
        for (const ScenarioItem &item : scenario.items) names.push_back(item.name);
        for (int n = data.ConsumeIntegralInRange(0, 4); n > 0 && !names.empty(); --n) {
            size_t at = data.ConsumeIntegralInRange<size_t>(0, names.size() - 1);
            activation.selection.push_back(names[at]);
            // Erasing the drawn name keeps an item from being selected twice. With two items and n
            // at 4, the loop stops after two because names is empty.
            names.erase(names.begin() + static_cast<long>(at));
        }
    }
    for (int n = data.ConsumeIntegralInRange(0, 3); n > 0; --n) activation.answers.push_back(data.ConsumeBool());
    activation.user = panelScript(data);
    return activation;
}

// Fails the n-th heap request of the plug-in, or every one from the n-th on.
size_t failAt = 0;
bool failAfter = false;

// True lets the request through. With failAt 5, only request 5 fails, or requests 5 and up when
// failAfter is set; with failAt 0 none fails. The settings are globals because the callback gets
// only a number and a size.
bool served(long number, size_t) {
    size_t request = static_cast<size_t>(number);
    return failAt == 0 || (failAfter ? request < failAt : request != failAt);
}

// The run's outcome and the violations the session recorded.
ScenarioOutcome run(const Scenario &scenario, RunOptions options, std::vector<std::string> &violations) {
    // options is a copy, so the hook holding a reference to violations does not stay behind in the
    // caller's options.
    options.afterRun = [&violations](const HostSession &session, const Transcript &) {
        violations = session.violations;
    };
    // The gate is a local made just before the run, so building the scenario happens outside it,
    // and each call to run gets a new one.
    HeapGate gate(served);
    return runScenario(scenario, "fuzz", options);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size) {
    // A fresh load of the library starts from these.
    static const OptionValues defaults = optionValues;
    // optionValues outlives a call, so without this reset one input's options would leak into the
    // next and a finding might not repeat from its bytes alone.
    optionValues = defaults;

    // When the bytes run out, the provider returns false or the low end of a range, so even an
    // empty input gives a run: no items and one activation.
    FuzzedDataProvider data(bytes, size);
    Scenario scenario;
    fuzzScene(data, scenario);
    for (int n = data.ConsumeIntegralInRange(1, 3); n > 0; --n) {
        scenario.activations.push_back(fuzzedActivation(data, scenario));
    }
    // 0 turns heap failures off, and failAfter then has no effect.
    failAt = data.ConsumeBool() ? data.ConsumeIntegralInRange<size_t>(1, 100) : 0;
    failAfter = data.ConsumeBool();
    RunOptions options;
    options.inProcess = ActivateGeneric;
    std::vector<std::string> violations;
    run(scenario, options, violations);
    if (violations.empty()) return 0;
    // Again, with the transcript, to show what happened.
    optionValues = defaults;
    // The second run uses the same scenario and the same failAt and failAfter, so it should meet
    // the same violations, now with printing on.
    options.print = true;
    // The loop binds to a member of the returned temporary, which keeps the whole outcome alive
    // until the loop ends.
    for (const std::string &line : run(scenario, options, violations).report) fprintf(stderr, "%s\n", line.c_str());
    abort();
}
