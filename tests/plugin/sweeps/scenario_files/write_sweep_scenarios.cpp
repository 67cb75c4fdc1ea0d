// Writes some of the sweeps as scenario files, with what each must show, so
// that they also run with the Windows module under Wine:
//   write_sweep_scenarios FOLDER
// a thousand activations in one load, a hundred reloads of the module, long
// and odd texts for names, files and prefixes, and each service withheld
// (that one expects only no contract violation, and the same transcript
// natively and under Wine).
#include <cctype>
#include <fstream>
#include <iostream>
#include <map>
#include <string>

#include "full_run.h"
#include "sweep_scenarios.h"
#include "transcript/transcript.h"

namespace {

using nlohmann::json;

void write(const std::string &folder, const std::string &name, const json &scenario) {
    std::ofstream(folder + "/" + name + ".json") << scenario.dump(1) << "\n";
}

std::string commandLine(const std::string &command) { return "command " + quoteText(command.c_str()) + " ok"; }

// Only the ReplaceWithNull lines are compared.
json replaceOnly(const std::vector<std::string> &lines) {
    return {{"result", 0},
            {"kinds", {"command"}},
            {"ignore", {"command \"{AutoConfirm,SelectItem,AddToSelection,SelfShadow,CastShadow,ReceiveShadow,ClearAllBones,RemoveServer}*"}},
            {"transcript", lines}};
}

json manyActivationsWithExpectations() {
    json scenario = manyActivations();
    std::map<int, std::string> names;  // the null names given so far, by object
    for (int k = 1; k <= activationCount; ++k) {
        int object = k % objectCount + 1;
        std::vector<std::string> lines;
        if (!convertsNothing(k)) {
            // A null has no file: it is named from its own name.
            std::string base = names.count(object) ? names[object] : "object" + std::to_string(object) + ".lwo";
            names[object] = "N" + std::to_string(k) + "_" + base;
            lines.push_back(commandLine("ReplaceWithNull " + names[object]));
        }
        scenario["activations"][k - 1]["expect"] = replaceOnly(lines);
    }
    scenario["description"] = "1000 activations in one load, each converting with every option";
    return scenario;
}

// Each activation reloads the module: the form shows the default prefix
// again, whatever the activation before set.
json hundredReloads() {
    json activations = json::array();
    for (int k = 1; k <= 100; ++k) {
        std::string prefix = "C" + std::to_string(k) + "_";
        activations.push_back(
            {{"reload", true},
             {"selection", {"Object" + std::to_string(k)}},
             {"user", {{"form", {{{"set", {{"Prefix With", prefix}}}}, "accept"}}}},
             {"display", {{"paint", false}}},
             {"expect",
              {{"result", 0},
               {"kinds", {"form", "command"}},
               {"ignore", {"form {create,describe,hint,post,get,destroy,reread} *", "form set * 0x800[2-9] *", "command \"{AutoConfirm,SelectItem,AddToSelection,SelfShadow,CastShadow,ReceiveShadow,ClearAllBones,RemoveServer}*"}},
               {"transcript",
                {"form set 1 0x8001 \"\"",
                 commandLine("ReplaceWithNull " + prefix + "object" + std::to_string(k) + ".lwo")}}}}});
    }
    return {{"description", "100 unloads and loads of the module, one activation each"},
            {"generate", {{"flat", 100}}},
            {"activations", activations}};
}

// Whole UTF-8 characters only, as a scenario file holds them.
std::string filled(const std::string &pattern, size_t length) {
    std::string text;
    while (text.size() + pattern.size() <= length) text += pattern;
    while (text.size() < length) text += 'e';
    return text;
}

// One object with every option on, one of its texts replaced.
json textScenario(const std::string &field, const std::string &text) {
    json scenario = json::parse(fullRunScenario());
    json cube = scenario["scene"][0];
    std::string name = "Cube", file = "D:\\objects\\cube.lwo", prefix = "N_", suffix = "_x";
    if (field == "name") name = text, file = "D:\\objects\\";
    if (field == "file") file = text;
    if (field == "prefix") prefix = text;
    cube["name"] = name;
    cube["file"] = file;
    scenario["scene"] = {cube};
    scenario["selection"] = {name};
    scenario["user"]["form"][0]["set"]["Prefix With"] = prefix;
    scenario["user"]["form"][0]["set"]["Suffix With"] = suffix;
    std::string part = pathFileName(file);
    std::string nullName = prefix.substr(0, 255) + (part.empty() ? name : part) + suffix.substr(0, 255);
    std::vector<std::string> lines;
    if (!file.empty()) lines.push_back("tag write 1001 1 " + quoteText(("OriginalItem 1 " + file).c_str()));
    lines.push_back(commandLine("ReplaceWithNull " + nullName));
    scenario["expect"] = {{"result", 0},
                          {"kinds", {"tag", "command"}},
                          {"ignore", {"command \"{AutoConfirm,SelectItem,AddToSelection,SelfShadow,CastShadow,ReceiveShadow,ClearAllBones,RemoveServer}*"}},
                          {"transcript", lines}};
    scenario["description"] = "A " + field + " of " + std::to_string(text.size()) + " bytes, sent whole";
    return scenario;
}

void writeTextScenarios(const std::string &folder) {
    const size_t lengths[] = {1, 255, 256, 1023, 1024, 100000};
    const std::map<std::string, std::string> fillers = {
        {"percent", "%s%d%n%%"}, {"quotes", "\"'"}, {"separators", "\\/:"}, {"high", "\xc3\xa9"}};
    for (const char *field : {"name", "file", "prefix"}) {
        for (const auto &filler : fillers) {
            for (size_t length : lengths) {
                write(folder, std::string("sweep_text_") + field + "_" + filler.first + "_" + std::to_string(length),
                      textScenario(field, filled(filler.second, length)));
            }
        }
    }
}

void writeWithheldScenarios(const std::string &folder) {
    const char *const services[] = {"Info Messages 2", "LW Interface Info 3", "LW Item Info 3", "LW Bone Info 3",
                                    "LW Object Info 4", "LWPanelServices",     "LWXPanel"};
    for (const char *service : services) {
        json scenario = json::parse(fullRunScenario());
        scenario["withhold"] = {service};
        scenario["expect"] = {{"kinds", {"violation"}}, {"transcript", json::array()}};
        scenario["description"] = std::string("A full activation without \"") + service + "\"";
        std::string name = service;
        for (char &c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        write(folder, "sweep_withheld_" + name, scenario);
    }
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::cerr << "usage: write_sweep_scenarios FOLDER\n";
        return 2;
    }
    std::string folder = argv[1];
    write(folder, "sweep_activations_1000", manyActivationsWithExpectations());
    write(folder, "sweep_module_reloads_100", hundredReloads());
    writeTextScenarios(folder);
    writeWithheldScenarios(folder);
    return 0;
}
