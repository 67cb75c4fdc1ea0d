// Part of the converter's scenefile/: reading, converting and writing LightWave scene files.
#include "scenefile/scene_result.h"

#include <nlohmann/json.hpp>

std::string sceneResultJson(const SceneResult &result) {
    const ConvertSummary &counts = result.counts;
    nlohmann::ordered_json json = {
        {"input", result.input},
        {"output", result.output.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(result.output)},
        {"status", statusText(result.status)},
        {"exitCode", result.exitCode},
        {"counts",
         {{"objectsConverted", counts.objectsConverted},
          {"nullsRenamed", counts.nullsRenamed},
          {"bonesRemoved", counts.bonesRemoved},
          {"serversRemoved", counts.serversRemoved},
          {"shadowOptionsSwitched", counts.shadowOptionsSwitched}}},
        {"warnings", result.warnings},
        {"seconds", result.seconds},
    };
    // Paths and warnings that are not UTF-8 keep their place, replaced bytes
    // and all: the line is always JSON.
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}
