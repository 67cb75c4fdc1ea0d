// Part of the stand-in host's scenario/: scenario files, their parsing, running and comparing.
#include <cstdint>
#include <limits>

#include "abi/panel_api.h"
#include "platform/regular_file.h"
#include "patterns/glob_pattern.h"
#include "scenario/json_field.h"
#include "scenario/scenario.h"
#include "scenario/panel_script_reader.h"
#include "scenario/scenario_error.h"
#include "session/session.h"

using json = nlohmann::ordered_json;

namespace {

// Reads a scenario file into a checked Scenario: the text is parsed to JSON with a limit on
// nesting, then parseScenario turns the document into typed values. The order inside parseScenario
// matters: items and generated objects come first, then checkParents fills the name index, and
// only then are activations read, because their selections and reactions look up items by name.
// Objects with fixed keys are checked against their key set before their values are used. Faults
// leave as ScenarioError, and readScenarioFile puts the path in front of those parseScenario
// finds.
const std::set<std::string> activationKeys = {"reload",  "version", "withhold", "selection",
                                              "answers", "user",    "display",  "pictures",
                                              "expect",  "channel", "reactions"};
const std::set<std::string> itemKeys = {"name",   "type",   "file", "points", "polygons",
                                        "shadows", "parent", "tags", "servers", "nameless"};
const std::set<std::string> reactionKeys = {"after", "selection"};
const std::set<std::string> expectKeys = {"result", "kinds", "ignore", "transcript", "scene"};
// The names a "withhold" list may hold; serviceSet checks against this set and also prints it in
// its message.
const std::set<std::string> knownServices = {
    HostMessages::serviceName,   HostInterfaceInfo::serviceName, HostItemInfo::serviceName,
    HostBoneInfo::serviceName,   HostObjectInfo::serviceName,    PanelServices::serviceName,
    FormServices::serviceName};

// The opening quote belongs to the separator, so the texts a and b give "a", "b", and no texts
// give an empty string.
template <typename Texts> std::string quotedList(const Texts &texts) {
    std::string list;
    for (const std::string &text : texts) list += (list.empty() ? "\"" : ", \"") + text + "\"";
    return list;
}

const long long int32Max = std::numeric_limits<int32_t>::max();

// The parent stays a plain name here, since it may belong to an item further down the list;
// checkParents resolves it once every item has been read.
ScenarioItem parseItem(const JsonField &in) {
    in.allowKeys(itemKeys);
    ScenarioItem item;
    item.name = in["name"].text();
    JsonField type = in["type"];
    std::string typeName = type.text();
    if (!itemTypeFromName(typeName, &item.type)) {
        type.fail("expected object, light, camera or bone, not \"" + typeName + "\"");
    }
    if (in.has("file")) {
        // The flag keeps an empty "file" text apart from no "file" key.
        item.hasFile = true;
        item.file = in["file"].text();
    }
    if (in.has("points")) item.points = int32_t(in["points"].integer(0, int32Max));
    if (in.has("polygons")) item.polygons = int32_t(in["polygons"].integer(0, int32Max));
    if (in.has("shadows")) item.shadows = uint32_t(in["shadows"].integer(0, UINT32_MAX));
    if (in.has("parent")) item.parent = in["parent"].text();
    if (in.has("nameless")) item.nameless = in["nameless"].flag();
    if (in.has("tags")) item.tags = in["tags"].texts();
    if (in.has("servers")) {
        in["servers"].eachMember([&item](const std::string &name, const JsonField &classes) {
            item.servers[name] = classes.texts();
        });
    }
    return item;
}

// A hex text: the items' short numbers then start just above it (their IDs
// keep the high part, see Scene::addItem); it leaves room for 2^24 items
// below 2^32, so that every build shows the same numbers.
uintptr_t idBaseValue(const JsonField &in) {
    std::string text = in.text();
    // Two hex digits per byte of uintptr_t is the longest text allowed, 16 digits where it has 8
    // bytes, so stoull cannot overflow. The digit test also refuses signs, blanks and a "0x"
    // prefix, which stoull would accept.
    if (text.empty() || text.size() > 2 * sizeof(uintptr_t) ||
        text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        in.fail("expected a hex number that fits an item ID");
    }
    uintptr_t base = static_cast<uintptr_t>(std::stoull(text, nullptr, 16));
    // The highest base accepted is 0xfeffffff; 0xff000000 is already refused. A base of 0 passes
    // and means the default IDs.
    if (base > 0xffffffffu - 0x1000000u) in.fail("leaves no room for the items");
    return base;
}

const char generatedPrefix[] = "Object";

// K for "ObjectK" with K from 1 to count, written without leading zeros.
bool generatedNumber(const std::string &name, size_t count, size_t *k) {
    // sizeof counts the closing zero byte, so the prefix length is 7 - 1 = 6.
    const size_t prefix = sizeof generatedPrefix - 1;
    // The length tests come first, so that name[prefix] is a real character. At most 19 digits may
    // follow, which fit in 64 bits, so stoull cannot throw. Refusing a leading zero gives each
    // object exactly one name: "Object7" is one, "Object07" is not.
    if (name.size() <= prefix || name.size() > prefix + 19 || name.compare(0, prefix, generatedPrefix) != 0 ||
        name[prefix] == '0' || name.find_first_not_of("0123456789", prefix) != std::string::npos) {
        return false;
    }
    unsigned long long number = std::stoull(name.substr(prefix));
    // With a count of 3, "Object3" is found and "Object4" is not; with a count of 0 no name
    // matches. On failure *k is left as it was.
    if (number < 1 || number > count) return false;
    *k = static_cast<size_t>(number);
    return true;
}

// Generated objects' parents are generated objects, so only the scene's own
// items can form a cycle.
void checkParents(Scenario &scenario) {
    const std::vector<ScenarioItem> &items = scenario.items;
    // This pass fills itemIndex for all items before the next one looks up parents, so a parent
    // may be listed after its child.
    for (size_t i = 0; i < items.size(); ++i) {
        size_t k = 0;
        // emplace keeps the first entry and reports false for a second item of the same name. An
        // item called "Object2" also clashes when two or more objects are generated, but not when
        // only one is.
        if (!scenario.itemIndex.emplace(items[i].name, i).second ||
            generatedNumber(items[i].name, scenario.generated.count, &k)) {
            failAt(elementPlace("scene", i) + ".name", "\"" + items[i].name + "\" is used twice");
        }
    }
    // items.size() is no valid index and stands for "no parent", which ends the walks below.
    std::vector<size_t> parent(items.size(), items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].parent.empty()) continue;
        size_t found = 0;
        if (!findScenarioItem(scenario, items[i].parent, &found)) {
            failAt(elementPlace("scene", i) + ".parent", "no item \"" + items[i].parent + "\"");
        }
        // The place of a generated object is items.size() or more, so the walk's range test stops
        // there.
        parent[i] = found;  // a generated parent counts as the top
    }
    // Each item is walked up once: a walk stops at an item already known to
    // reach the top, and meeting its own walk again is a cycle.
    enum : char { unseen, walking, reachesTop };
    std::vector<char> state(items.size(), unseen);
    std::vector<size_t> path;
    for (size_t i = 0; i < items.size(); ++i) {
        size_t at = i;
        // With item 0 under 1, 1 under 2 and 2 at the top, the walk from 0 marks all three, and
        // the walks from 1 and 2 end at once. Each item is therefore entered once, and the whole
        // check is linear in the number of items.
        while (at < items.size() && state[at] == unseen) {
            state[at] = walking;
            path.push_back(at);
            at = parent[at];
        }
        // With 0 under 1 and 1 under 0, the walk marks both and comes back to 0, still marked
        // walking. An item that is its own parent is caught the same way.
        if (at < items.size() && state[at] == walking) {
            failAt(elementPlace("scene", at) + ".parent", "parents form a cycle");
        }
        // The path must be marked before the next walk starts; otherwise a later child of one of
        // these items would meet the walking mark and be reported as a cycle.
        for (size_t walked : path) state[walked] = reachesTop;
        path.clear();
    }
}

// {"shape": count}; a fault of the count is named at the object, as its
// key is the shape.
GeneratedObjects generatedObjects(const JsonField &in) {
    const std::map<std::string, GeneratedObjects::Shape> shapes = {
        {"flat", GeneratedObjects::Flat}, {"chain", GeneratedObjects::Chain}, {"wide", GeneratedObjects::Wide}};
    in.allowKeys({"flat", "chain", "wide"});
    // After allowKeys and this test there is exactly one key, and it is one of the three in the
    // map, so shapes.at() cannot throw.
    if (in.value().size() != 1) in.fail("expected one of flat, chain or wide");
    GeneratedObjects generated;
    generated.shape = shapes.at(in.value().begin().key());
    generated.count = size_t(JsonField(in.value().begin().value(), in.place()).integer(1, 10000000));
    return generated;
}

// Names of the scene's items, each one there; a name that is not is named
// at the list.
std::vector<std::string> itemNames(const JsonField &in, const Scenario &scenario) {
    // Needs itemIndex and the generated count already in the scenario, as both take part in the
    // lookup. The names are returned, not their places, and repeated names are not refused.
    std::vector<std::string> names = in.texts();
    for (const std::string &name : names) {
        size_t index = 0;
        if (!findScenarioItem(scenario, name, &index)) in.fail("no item \"" + name + "\"");
    }
    return names;
}

std::vector<LineKind> kindList(const JsonField &in) {
    std::vector<LineKind> kinds;
    for (const std::string &name : in.texts()) {
        LineKind kind;
        if (!lineKindFromName(name, &kind))
            in.fail("unknown line kind \"" + name + "\"; the kinds are " + quotedList(lineKindNames()));
        kinds.push_back(kind);
    }
    return kinds;
}

std::vector<std::string> patternList(const JsonField &in) {
    std::vector<std::string> patterns = in.texts();
    for (const std::string &pattern : patterns) {
        try {
            // Built only to find a malformed pattern while parsing; the object is dropped and the
            // pattern's text is what is kept.
            GlobPattern check(pattern);
        } catch (const GlobError &error) {
            in.fail(std::string("ignore ") + error.what());
        }
    }
    return patterns;
}

// The has flags keep an empty expectation apart from none: "transcript": [] expects no lines,
// while a missing key compares nothing. "ignore" needs no flag, because an empty list and a
// missing one mean the same.
ScenarioExpectation parseExpectation(const JsonField &in) {
    in.allowKeys(expectKeys);
    ScenarioExpectation expect;
    if (in.has("result")) {
        expect.hasResult = true;
        expect.result = int(in["result"].integer(INT32_MIN, INT32_MAX));
    }
    if (in.has("kinds")) {
        expect.hasKinds = true;
        expect.kinds = kindList(in["kinds"]);
    }
    if (in.has("ignore")) expect.ignore = patternList(in["ignore"]);
    if (in.has("transcript")) {
        expect.hasTranscript = true;
        expect.transcript = in["transcript"].texts();
    }
    if (in.has("scene")) {
        expect.hasScene = true;
        expect.scene = in["scene"].texts();
    }
    return expect;
}

std::deque<bool> answerList(const JsonField &in) {
    std::deque<bool> answers;
    for (const std::string &answer : in.texts()) {
        if (answer != "yes" && answer != "no") in.fail("expected yes or no, not \"" + answer + "\"");
        answers.push_back(answer == "yes");
    }
    return answers;
}

// Called only when the key is present; without it the activation keeps ChannelGiven::Whole, which
// has no text of its own here.
ChannelGiven channelValue(const JsonField &in) {
    std::string given = in.text();
    if (given == "none") return ChannelGiven::None;
    if (given == "withoutEvaluate") return ChannelGiven::WithoutEvaluate;
    // No return follows, so this relies on fail() leaving by an exception.
    in.fail("expected none or withoutEvaluate, not \"" + given + "\"");
}

std::set<std::string> serviceSet(const JsonField &in) {
    std::set<std::string> services;
    for (const std::string &service : in.texts()) {
        if (!knownServices.count(service))
            in.fail("unknown service \"" + service + "\"; the services are " + quotedList(knownServices));
        services.insert(service);
    }
    return services;
}

ScenarioReaction parseReaction(const JsonField &in, const Scenario &scenario) {
    in.allowKeys(reactionKeys);
    // Both keys are required, so a reaction never has a command text without a selection or the
    // reverse.
    if (!in.has("after") || !in.has("selection")) in.fail("needs \"after\" and \"selection\"");
    ScenarioReaction reaction;
    reaction.after = in["after"].text();
    reaction.selection = itemNames(in["selection"], scenario);
    return reaction;
}

ScenarioActivation parseActivation(const JsonField &in, const Scenario &scenario) {
    // The set also holds "user", "display" and "pictures", which readPanelScript reads at the end
    // without checking the activation's other keys.
    in.allowKeys(activationKeys);
    ScenarioActivation activation;
    if (in.has("reload")) activation.reload = in["reload"].flag();
    if (in.has("version")) activation.version = int(in["version"].integer(INT32_MIN, INT32_MAX));
    if (in.has("withhold")) activation.withhold = serviceSet(in["withhold"]);
    if (in.has("selection")) {
        activation.hasSelection = true;
        activation.selection = itemNames(in["selection"], scenario);
    }
    if (in.has("answers")) activation.answers = answerList(in["answers"]);
    if (in.has("channel")) activation.channel = channelValue(in["channel"]);
    if (in.has("reactions")) {
        activation.reactions = in["reactions"].list("a list of reactions", [&scenario](const JsonField &reaction) {
            return parseReaction(reaction, scenario);
        });
    }
    if (in.has("expect")) activation.expect = parseExpectation(in["expect"]);
    // Read here, once: its faults are found before any activation runs.
    activation.user = readPanelScript(in);
    return activation;
}

}  // namespace

bool findScenarioItem(const Scenario &scenario, const std::string &name, size_t *index) {
    // The scene's items are looked up first, and checkParents has made sure that no generated
    // object shares a name with them. With 3 items, "Object1" gets place 3 + 1 - 1 = 3 and
    // "Object2" place 4. When nothing is found, *index is not written.
    auto found = scenario.itemIndex.find(name);
    if (found != scenario.itemIndex.end()) {
        *index = found->second;
        return true;
    }
    size_t k = 0;
    if (!generatedNumber(name, scenario.generated.count, &k)) return false;
    *index = scenario.items.size() + k - 1;
    return true;
}

Scenario parseScenario(const json &document) {
    JsonField in = JsonField::document(document, "scenario");
    in.requireObject();
    // A document takes one of two forms: with "activations" each run is an entry of that list, and
    // without it the top level is itself the single activation.
    bool separate = in.has("activations");
    std::set<std::string> topKeys = {"description", "scene", "generate", "idBase"};
    if (separate) {
        topKeys.insert("activations");
    } else {
        // Activation keys are allowed at the top only in the single form, so a top-level "expect"
        // beside "activations" is refused rather than ignored.
        topKeys.insert(activationKeys.begin(), activationKeys.end());
    }
    in.allowKeys(topKeys);

    Scenario scenario;
    if (in.has("description")) scenario.description = in["description"].text();
    if (in.has("idBase")) scenario.idBase = idBaseValue(in["idBase"]);
    if (in.has("scene")) scenario.items = in["scene"].list("a list of items", parseItem);
    if (in.has("generate")) scenario.generated = generatedObjects(in["generate"]);
    // Must come after "generate" is read, since the generated count decides which names clash and
    // which parents exist, and before any activation is parsed.
    checkParents(scenario);

    if (!separate) {
        // Works on a copy without the scenario-wide keys, because parseActivation would refuse
        // them as unknown. Erasing a key that is absent does nothing.
        json single = document;
        single.erase("description");
        single.erase("scene");
        single.erase("generate");
        single.erase("idBase");
        scenario.activations.push_back(parseActivation(JsonField(single, "scenario"), scenario));
        return scenario;
    }
    scenario.activations = in["activations"].list("a non-empty list", [&scenario](const JsonField &activation) {
        return parseActivation(activation, scenario);
    });
    // An empty list gets through list() without a fault, so it is refused here.
    if (scenario.activations.empty()) in["activations"].fail("expected a non-empty list");
    return scenario;
}

json readScenarioDocument(const std::string &path, std::string *fileText) {
    std::string text, problem;
    // Thrown outside the try block below, so the problem text goes out as it is, without the path
    // put in front.
    if (!readRegularFile(path, &text, &problem)) throw ScenarioError(problem);
    // Handed over before parsing, so the caller has the text even when the JSON turns out to be
    // invalid.
    if (fileText) *fileText = text;
    json document;
    // No scenario nests deeply; refusing it while parsing keeps every later
    // walk over the document shallow.
    const int deepestNesting = 64;
    auto shallow = [](int depth, json::parse_event_t, json &) {
        if (depth > deepestNesting) throw ScenarioError("nested deeper than " + std::to_string(deepestNesting) + " levels");
        // Returning true makes the parser keep the value; false would drop it from the document.
        return true;
    };
    try {
        // The callback's ScenarioError passes out through the parser and is not a json::exception,
        // so it needs the second handler to get the path in front.
        document = json::parse(text, shallow);
    } catch (const json::exception &error) {
        throw ScenarioError(path + ": not valid JSON: " + error.what());
    } catch (const ScenarioError &error) {
        throw ScenarioError(path + ": " + error.what());
    }
    return document;
}

Scenario readScenarioFile(const std::string &path) {
    // Stays outside the try block because parse faults from this call already carry the path and
    // would otherwise name it twice.
    json document = readScenarioDocument(path);
    try {
        return parseScenario(document);
    } catch (const ScenarioError &error) {
        throw ScenarioError(path + ": " + error.what());
    }
}

std::string scenarioName(const std::string &path) {
    std::string name = pathFileName(path);
    const std::string extension = ".json";
    // The strict size test leaves a file named just ".json" with its whole name instead of an
    // empty one; "runs/box.json" gives "box". The comparison is case-sensitive, so "box.JSON"
    // stays as it is.
    if (name.size() > extension.size() && name.compare(name.size() - extension.size(), extension.size(), extension) == 0) {
        name.erase(name.size() - extension.size());
    }
    return name;
}
