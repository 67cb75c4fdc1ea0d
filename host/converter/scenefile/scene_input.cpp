// Part of the converter's scenefile/: reading, converting and writing LightWave scene files.
#include "scenefile/scene_input.h"

#include "platform/standard_input.h"
#include "scenefile/scene_reader.h"

const char standardInputName[] = "-";

bool isStandardInput(const std::string &path) { return path == standardInputName; }

SceneFile readInputScene(const std::string &path) {
    if (!isStandardInput(path)) return readSceneFile(path);
    std::string text, error;
    if (!readStandardInput(&text, &error)) throw SceneFileError(0, "cannot read standard input: " + error);
    return parseSceneText(std::move(text));
}
