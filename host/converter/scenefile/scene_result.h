// Part of the converter's scenefile/: reading, converting and writing LightWave scene files.
//
// One scene's result for machines, a JSON object on one line of standard
// output (--json); its form is docs/convert-result.schema.json.
#ifndef VACUIZE_SCENEFILE_SCENE_RESULT_H
#define VACUIZE_SCENEFILE_SCENE_RESULT_H

#include <string>
#include <vector>

#include "scenefile/scene_conversion.h"

struct SceneResult {
    std::string input;
    std::string output;  // empty: nothing is written (a dry run, --check)
    SceneStatus status = SceneStatus::Failed;
    int exitCode = CONVERT_DONE;
    ConvertSummary counts;
    std::vector<std::string> warnings;
    double seconds = 0;
};

std::string sceneResultJson(const SceneResult &result);

#endif
