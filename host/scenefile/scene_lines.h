// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
//
// Cutting a scene file's text into lines, refusing text that no scene holds.
#ifndef STANDIN_SCENEFILE_SCENE_LINES_H
#define STANDIN_SCENEFILE_SCENE_LINES_H

#include <string>
#include <vector>

#include "scenefile/scene_file.h"

// Longest line accepted, ending excluded.
constexpr size_t maxSceneLineLength = 1024 * 1024;

// Throws SceneFileError for binary data, a carriage return inside a line, a
// line over maxSceneLineLength and a last line without its ending.
std::vector<SceneLine> splitSceneLines(const std::string &text);

#endif
