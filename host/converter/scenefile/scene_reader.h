// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
//
// The reader: LWSC versions 1 to 5 and 8, items with their IDs (written or
// implicit), names, parents, shadow options and displacement servers.
// Every line is kept; lines the reader does not need are only owned.
#ifndef STANDIN_SCENEFILE_SCENE_READER_H
#define STANDIN_SCENEFILE_SCENE_READER_H

#include <string>
#include <string_view>
#include <vector>

#include "scenefile/scene_file.h"

// Throws SceneFileError naming the line at fault.
SceneFile parseSceneText(std::vector<char> bytes);
SceneFile parseSceneText(std::string_view text);

// Throws SceneFileError; line 0 when the file cannot be read at all: it is
// not a regular file, it cannot be opened or it is too large for memory.
SceneFile readSceneFile(const std::string &path);

#endif
