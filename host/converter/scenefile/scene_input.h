// Part of the converter's scenefile/: reading, converting and writing LightWave scene files.
//
// The input scene of a conversion: a file, or standard input for "-".
#ifndef VACUIZE_SCENEFILE_SCENE_INPUT_H
#define VACUIZE_SCENEFILE_SCENE_INPUT_H

#include <string>

#include "scenefile/scene_file.h"

// The name that stands for standard input.
extern const char standardInputName[];

bool isStandardInput(const std::string &path);

// Reads and parses the scene; throws SceneFileError.
SceneFile readInputScene(const std::string &path);

#endif
