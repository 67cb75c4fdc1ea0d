/*
 * Builds, as JSON text, a scenario with one form that turns on every option, and keeps beside it
 * the table of objects the run has to convert. The table's IDs follow the position in the scene
 * array, 1001 for Cube up to 1009 for Stray, so inserting or moving an item there means
 * renumbering the table.
 */
#include "full_run.h"

#include <nlohmann/json.hpp>

// 1007 is the light Lamp and has no entry. Arm (1004) and Bulb (1008) are listed though not
// selected, since they hang below Cube.
const std::map<std::string, std::vector<std::string>> fullRunObjects = {
    {"1001", {"1002", "1003"}}, {"1004", {"1005"}}, {"1006", {}}, {"1008", {}}, {"1009", {}}};

std::string fullRunScenario() {
    std::string longFile = "D:\\objects\\" + std::string(1100, 'l') + ".lwo";
    nlohmann::json scene = nlohmann::json::parse(R"([
        {"name": "Cube", "type": "object", "file": "D:\\objects\\cube.lwo", "points": 8, "polygons": 6,
         "shadows": 7, "tags": ["OriginalItem 0 D:\\old\\cube.lwo", "Colour red"],
         "servers": {"DisplacementHandler": ["Ripples", "LW_MorphMixer"]}},
        {"name": "Thigh", "type": "bone", "parent": "Cube"},
        {"name": "Shin", "type": "bone", "parent": "Thigh"},
        {"name": "Arm", "type": "object", "parent": "Cube", "file": "D:\\objects\\arm.lwo", "points": 1,
         "shadows": 2},
        {"name": "ArmBone", "type": "bone", "parent": "Arm"},
        {"name": "Long", "type": "object", "points": 8, "polygons": 6, "shadows": 4,
         "servers": {"DisplacementHandler": ["lw_morphmixer"]}},
        {"name": "Lamp", "type": "light", "parent": "Cube"},
        {"name": "Bulb", "type": "object", "parent": "Lamp", "file": "D:\\objects\\bulb.lwo", "points": 8},
        {"name": "Stray", "type": "object"}
    ])");
    // Index 5 is Long, by position. Its file name comes to 11 + 1100 + 4 = 1115 characters.
    scene[5]["file"] = longFile;
    nlohmann::json document = {
        {"scene", scene},
        {"selection", {"Cube", "Long", "Stray", "Lamp"}},
        {"user",
         {{"form",
           {{{"set",
              {{"Prefix With", "N_"},
               {"Suffix With", "_x"},
               {"Vacuize Decendants", true},
               {"Remove Bones", true},
               {"Disable Shadow Options", true},
               {"Store Original Names", true},
               {"Remove Morph Mixer", true}}}},
            {{"press", "About"}, {"about", {{"keys", {13}}}}},
            "accept"}}}},
        {"display", {{"paint", false}}}};
    return document.dump();
}
