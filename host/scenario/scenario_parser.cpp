// Part of the stand-in host's scenario/: scenario files, their parsing, running and comparing.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>

#include "panels/panel_api.h"
#include "scenario/line_pattern.h"
#include "scenario/scenario.h"
#include "scenario/panel_script_reader.h"
#include "scenario/scenario_error.h"
#include "session/session.h"

using json = nlohmann::ordered_json;

namespace {

// The keys of one activation. "user", "display" and "pictures" are allowed here but not read by
// parseActivation itself, which hands the same object on to readPanelScript. parseScenario also
// allows this set at the top level when there is no "activations" list, so a key added here is
// accepted in both forms.
const std::set<std::string> activationKeys = {"reload",  "version", "withhold", "selection",
                                              "answers", "user",    "display",  "pictures",
                                              "expect",  "channel", "reactions"};
const std::set<std::string> itemKeys = {"name",   "type",   "file", "points", "polygons",
                                        "shadows", "parent", "tags", "servers", "nameless"};
const std::set<std::string> reactionKeys = {"after", "selection"};
const std::set<std::string> expectKeys = {"result", "kinds", "ignore", "transcript", "scene"};
// The names a "withhold" list may use, taken from the services' own constants so that the two
// cannot drift apart.
const std::set<std::string> knownServices = {
    HostMessages::serviceName,   HostInterfaceInfo::serviceName, HostItemInfo::serviceName,
    HostBoneInfo::serviceName,   HostObjectInfo::serviceName,    PanelServices::serviceName,
    FormServices::serviceName};

// The first text brings only its opening quote, later ones the separator too: a and b give "a",
// "b". An empty collection gives an empty text.
template <typename Texts> std::string quotedList(const Texts &texts) {
    std::string list;
    for (const std::string &text : texts) list += (list.empty() ? "\"" : ", \"") + text + "\"";
    return list;
}

[[noreturn]] void fail(const std::string &where, const std::string &what) {
    throw ScenarioError(where + ": " + what);
}

void requireObject(const json &value, const std::string &where) {
    if (!value.is_object()) fail(where, "expected an object");
}

void checkKeys(const json &object, const std::set<std::string> &allowed, const std::string &where) {
    requireObject(object, where);
    for (auto entry = object.begin(); entry != object.end(); ++entry) {
        if (!allowed.count(entry.key())) fail(where, "unknown key \"" + entry.key() + "\"");
    }
}

std::string textValue(const json &value, const std::string &where) {
    if (!value.is_string()) fail(where, "expected a text");
    return value.get<std::string>();
}

long long integerValue(const json &value, const std::string &where, long long low, long long high) {
    if (!value.is_number_integer()) fail(where, "expected an integer");
    long long number = value.is_number_unsigned()
                           ? static_cast<long long>(std::min<uint64_t>(value.get<uint64_t>(), INT64_MAX))
                           : value.get<long long>();
    if (number < low || number > high) {
        fail(where, "expected " + std::to_string(low) + " to " + std::to_string(high));
    }
    return number;
}

bool flagValue(const json &value, const std::string &where) {
    if (!value.is_boolean()) fail(where, "expected true or false");
    return value.get<bool>();
}

std::vector<std::string> textList(const json &value, const std::string &where) {
    if (!value.is_array()) fail(where, "expected a list of texts");
    std::vector<std::string> texts;
    for (size_t i = 0; i < value.size(); ++i) {
        texts.push_back(textValue(value[i], where + "[" + std::to_string(i) + "]"));
    }
    return texts;
}

const long long int32Max = std::numeric_limits<int32_t>::max();

ScenarioItem parseItem(const json &value, const std::string &where) {
    checkKeys(value, itemKeys, where);
    ScenarioItem item;
    if (!value.contains("name")) fail(where, "missing \"name\"");
    item.name = textValue(value["name"], where + ".name");
    if (!value.contains("type")) fail(where, "missing \"type\"");
    std::string type = textValue(value["type"], where + ".type");
    if (!itemTypeFromName(type, &item.type)) {
        fail(where + ".type", "expected object, light, camera or bone, not \"" + type + "\"");
    }
    if (value.contains("file")) {
        item.hasFile = true;
        item.file = textValue(value["file"], where + ".file");
    }
    if (value.contains("points")) item.points = int32_t(integerValue(value["points"], where + ".points", 0, int32Max));
    if (value.contains("polygons")) {
        item.polygons = int32_t(integerValue(value["polygons"], where + ".polygons", 0, int32Max));
    }
    if (value.contains("shadows")) {
        item.shadows = uint32_t(integerValue(value["shadows"], where + ".shadows", 0, UINT32_MAX));
    }
    if (value.contains("parent")) item.parent = textValue(value["parent"], where + ".parent");
    if (value.contains("nameless")) item.nameless = flagValue(value["nameless"], where + ".nameless");
    if (value.contains("tags")) item.tags = textList(value["tags"], where + ".tags");
    if (value.contains("servers")) {
        const json &servers = value["servers"];
        requireObject(servers, where + ".servers");
        for (auto entry = servers.begin(); entry != servers.end(); ++entry) {
            item.servers[entry.key()] = textList(entry.value(), where + ".servers." + entry.key());
        }
    }
    return item;
}

// A hex text: the items' short numbers then start just above it (their IDs
// keep the high part, see Scene::addItem); it leaves room for 2^24 items
// below 2^32, so that every build shows the same numbers.
uintptr_t idBaseValue(const json &value, const std::string &where) {
    std::string text = textValue(value, where);
    if (text.empty() || text.size() > 2 * sizeof(uintptr_t) ||
        text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        fail(where, "expected a hex number that fits an item ID");
    }
    uintptr_t base = static_cast<uintptr_t>(std::stoull(text, nullptr, 16));
    if (base > 0xffffffffu - 0x1000000u) fail(where, "leaves no room for the items");
    return base;
}

// buildScenarioScene spells the same prefix when it names the objects, so the two must change
// together.
const char generatedPrefix[] = "Object";

// K for "ObjectK" with K from 1 to count, written without leading zeros.
bool generatedNumber(const std::string &name, size_t count, size_t *k) {
    // Without the closing zero that sizeof counts: 7 - 1 = 6.
    const size_t prefix = sizeof generatedPrefix - 1;
    // At least one digit and at most 19: the largest number of 19 digits is still below 2^64, so
    // stoull cannot overflow. "Object" alone, "Object0" and "Object07" all fail here.
    if (name.size() <= prefix || name.size() > prefix + 19 || name.compare(0, prefix, generatedPrefix) != 0 ||
        name[prefix] == '0' || name.find_first_not_of("0123456789", prefix) != std::string::npos) {
        return false;
    }
    unsigned long long number = std::stoull(name.substr(prefix));
    // With a count of 3, "Object3" gives 3 and "Object4" is no generated name. A count of 0
    // refuses every name. On false, k is left as it was.
    if (number < 1 || number > count) return false;
    *k = static_cast<size_t>(number);
    return true;
}

// Generated objects' parents are generated objects, so only the scene's own
// items can form a cycle.
void checkParents(Scenario &scenario) {
    const std::vector<ScenarioItem> &items = scenario.items;
    for (size_t i = 0; i < items.size(); ++i) {
        size_t k = 0;
        if (!scenario.itemIndex.emplace(items[i].name, i).second ||
            generatedNumber(items[i].name, scenario.generated.count, &k)) {
            fail("scene[" + std::to_string(i) + "].name", "\"" + items[i].name + "\" is used twice");
        }
    }
    std::vector<size_t> parent(items.size(), items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].parent.empty()) continue;
        size_t found = 0;
        if (!findScenarioItem(scenario, items[i].parent, &found)) {
            fail("scene[" + std::to_string(i) + "].parent", "no item \"" + items[i].parent + "\"");
        }
        parent[i] = found;  // a generated parent counts as the top
    }
    // Each item is walked up once: a walk stops at an item already known to
    // reach the top, and meeting its own walk again is a cycle.
    enum : char { unseen, walking, reachesTop };
    std::vector<char> state(items.size(), unseen);
    std::vector<size_t> path;
    for (size_t i = 0; i < items.size(); ++i) {
        size_t at = i;
        while (at < items.size() && state[at] == unseen) {
            state[at] = walking;
            path.push_back(at);
            at = parent[at];
        }
        if (at < items.size() && state[at] == walking) {
            fail("scene[" + std::to_string(at) + "].parent", "parents form a cycle");
        }
        for (size_t walked : path) state[walked] = reachesTop;
        path.clear();
    }
}

GeneratedObjects generatedObjects(const json &value) {
    const std::map<std::string, GeneratedObjects::Shape> shapes = {
        {"flat", GeneratedObjects::Flat}, {"chain", GeneratedObjects::Chain}, {"wide", GeneratedObjects::Wide}};
    requireObject(value, "generate");
    checkKeys(value, {"flat", "chain", "wide"}, "generate");
    if (value.size() != 1) fail("generate", "expected one of flat, chain or wide");
    GeneratedObjects generated;
    generated.shape = shapes.at(value.begin().key());
    generated.count = size_t(integerValue(value.begin().value(), "generate", 1, 10000000));
    return generated;
}

bool isItem(const Scenario &scenario, const std::string &name) {
    size_t index = 0;
    return findScenarioItem(scenario, name, &index);
}

std::vector<LineKind> kindList(const json &value, const std::string &where) {
    std::vector<LineKind> kinds;
    std::vector<std::string> names = textList(value, where);
    for (const std::string &name : names) {
        LineKind kind;
        if (!lineKindFromName(name, &kind))
            fail(where, "unknown line kind \"" + name + "\"; the kinds are " + quotedList(lineKindNames()));
        kinds.push_back(kind);
    }
    return kinds;
}

ScenarioExpectation parseExpectation(const json &value, const std::string &where) {
    checkKeys(value, expectKeys, where);
    ScenarioExpectation expect;
    if (value.contains("result")) {
        expect.hasResult = true;
        expect.result = int(integerValue(value["result"], where + ".result", INT32_MIN, INT32_MAX));
    }
    if (value.contains("kinds")) {
        expect.hasKinds = true;
        expect.kinds = kindList(value["kinds"], where + ".kinds");
    }
    if (value.contains("ignore")) {
        expect.ignore = textList(value["ignore"], where + ".ignore");
        for (const std::string &pattern : expect.ignore) {
            try {
                LinePattern check(pattern);
            } catch (const ScenarioError &error) {
                fail(where + ".ignore", error.what());
            }
        }
    }

    if (value.contains("transcript")) {
        expect.hasTranscript = true;
        expect.transcript = textList(value["transcript"], where + ".transcript");
    }
    if (value.contains("scene")) {
        expect.hasScene = true;
        expect.scene = textList(value["scene"], where + ".scene");
    }
    return expect;
}

std::deque<bool> answerList(const json &value, const std::string &where) {
    std::deque<bool> answers;
    for (const std::string &answer : textList(value, where)) {
        if (answer != "yes" && answer != "no") fail(where, "expected yes or no, not \"" + answer + "\"");
        answers.push_back(answer == "yes");
    }
    return answers;
}

ChannelGiven channelValue(const json &value, const std::string &where) {
    std::string given = textValue(value, where);
    if (given == "none") return ChannelGiven::None;
    if (given == "withoutEvaluate") return ChannelGiven::WithoutEvaluate;
    fail(where, "expected none or withoutEvaluate, not \"" + given + "\"");
}

std::vector<ScenarioReaction> reactionList(const json &value, const Scenario &scenario,
                                           const std::string &where) {
    if (!value.is_array()) fail(where, "expected a list of reactions");
    std::vector<ScenarioReaction> reactions;
    for (size_t i = 0; i < value.size(); ++i) {
        std::string at = where + "[" + std::to_string(i) + "]";
        checkKeys(value[i], reactionKeys, at);
        if (!value[i].contains("after") || !value[i].contains("selection")) fail(at, "needs \"after\" and \"selection\"");
        ScenarioReaction reaction;
        reaction.after = textValue(value[i]["after"], at + ".after");
        reaction.selection = textList(value[i]["selection"], at + ".selection");
        for (const std::string &name : reaction.selection) {
            if (!isItem(scenario, name)) fail(at + ".selection", "no item \"" + name + "\"");
        }
        reactions.push_back(reaction);
    }
    return reactions;
}

ScenarioActivation parseActivation(const json &value, const Scenario &scenario,
                                   const std::string &where) {
    checkKeys(value, activationKeys, where);
    ScenarioActivation activation;
    if (value.contains("reload")) {
        if (!value["reload"].is_boolean()) fail(where + ".reload", "expected true or false");
        activation.reload = value["reload"].get<bool>();
    }
    if (value.contains("version")) {
        activation.version = int(integerValue(value["version"], where + ".version", INT32_MIN, INT32_MAX));
    }
    if (value.contains("withhold")) {
        for (const std::string &service : textList(value["withhold"], where + ".withhold")) {
            if (!knownServices.count(service))
                fail(where + ".withhold", "unknown service \"" + service + "\"; the services are " + quotedList(knownServices));
            activation.withhold.insert(service);
        }
    }
    if (value.contains("selection")) {
        activation.hasSelection = true;
        activation.selection = textList(value["selection"], where + ".selection");
        for (const std::string &name : activation.selection) {
            if (!isItem(scenario, name)) fail(where + ".selection", "no item \"" + name + "\"");
        }
    }
    if (value.contains("answers")) activation.answers = answerList(value["answers"], where + ".answers");
    if (value.contains("channel")) activation.channel = channelValue(value["channel"], where + ".channel");
    if (value.contains("reactions")) activation.reactions = reactionList(value["reactions"], scenario, where + ".reactions");
    if (value.contains("expect")) activation.expect = parseExpectation(value["expect"], where + ".expect");
    // Read here, once: its faults are found before any activation runs.
    try {
        activation.user = readPanelScript(value);
    } catch (const ScenarioError &error) {
        fail(where, error.what());
    }
    return activation;
}

}  // namespace

// The index fits the IDs that buildScenarioScene returns. With 3 scene items and 5 generated
// objects, "Object2" is at 3 + 2 - 1 = 4. When no item has the name, index is not written.
bool findScenarioItem(const Scenario &scenario, const std::string &name, size_t *index) {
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
    requireObject(document, "scenario");
    bool separate = document.contains("activations");
    std::set<std::string> topKeys = {"description", "scene", "generate", "idBase"};
    if (separate) {
        topKeys.insert("activations");
    } else {
        topKeys.insert(activationKeys.begin(), activationKeys.end());
    }
    checkKeys(document, topKeys, "scenario");

    Scenario scenario;
    if (document.contains("description")) scenario.description = textValue(document["description"], "description");
    if (document.contains("idBase")) scenario.idBase = idBaseValue(document["idBase"], "idBase");
    if (document.contains("scene")) {
        const json &scene = document["scene"];
        if (!scene.is_array()) fail("scene", "expected a list of items");
        for (size_t i = 0; i < scene.size(); ++i) {
            scenario.items.push_back(parseItem(scene[i], "scene[" + std::to_string(i) + "]"));
        }
    }
    if (document.contains("generate")) scenario.generated = generatedObjects(document["generate"]);
    checkParents(scenario);

    if (!separate) {
        json single = document;
        single.erase("description");
        single.erase("scene");
        single.erase("generate");
        single.erase("idBase");
        scenario.activations.push_back(parseActivation(single, scenario, "scenario"));
        return scenario;
    }
    const json &list = document["activations"];
    if (!list.is_array() || list.empty()) fail("activations", "expected a non-empty list");
    for (size_t i = 0; i < list.size(); ++i) {
        scenario.activations.push_back(
            parseActivation(list[i], scenario, "activations[" + std::to_string(i) + "]"));
    }
    return scenario;
}

json readScenarioDocument(const std::string &path, std::string *fileText) {
    // Binary, so that fileText holds the file's own bytes, line ends included.
    std::ifstream file(path, std::ios::binary);
    if (!file) throw ScenarioError(path + ": cannot be read");
    std::stringstream text;
    text << file.rdbuf();
    // Set before parsing, so the caller has the text even when the JSON is bad.
    if (fileText) *fileText = text.str();
    json document;
    // No scenario nests deeply; refusing it while parsing keeps every later
    // walk over the document shallow.
    const int deepestNesting = 64;
    // The parser calls this as it goes, so the throw stops it at the first level too deep.
    // Returning true keeps the value.
    auto shallow = [](int depth, json::parse_event_t, json &) {
        if (depth > deepestNesting) throw ScenarioError("nested deeper than " + std::to_string(deepestNesting) + " levels");
        return true;
    };
    try {
        document = json::parse(text.str(), shallow);
    } catch (const json::exception &error) {
        throw ScenarioError(path + ": not valid JSON: " + error.what());
    } catch (const ScenarioError &error) {
        throw ScenarioError(path + ": " + error.what());
    }
    return document;
}

// The document is read outside the try because its errors already carry the path; inside, they
// would name it twice.
Scenario readScenarioFile(const std::string &path) {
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
    // Strictly longer, so that a file called just ".json" keeps its name. "door.json" gives
    // "door"; "door.JSON" stays whole, as case counts.
    if (name.size() > extension.size() && name.compare(name.size() - extension.size(), extension.size(), extension) == 0) {
        name.erase(name.size() - extension.size());
    }
    return name;
}
