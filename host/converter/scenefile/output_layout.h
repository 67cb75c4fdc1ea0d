// Part of the converter's scenefile/: reading, converting and writing LightWave scene files.
//
// Where --output-dir puts each scene: at its path relative to the inputs'
// common folder (or to --relative-to), so that shots/a/scene.lws and
// shots/b/scene.lws go to OUT/a/scene.lws and OUT/b/scene.lws.
#ifndef VACUIZE_SCENEFILE_OUTPUT_LAYOUT_H
#define VACUIZE_SCENEFILE_OUTPUT_LAYOUT_H

#include <string>
#include <vector>

// The output path of each input, or empty with *problem set when an input
// is not below relativeTo. An empty relativeTo means the common folder.
std::vector<std::string> mirroredOutputs(const std::vector<std::string> &inputs, const std::string &outputFolder,
                                         const std::string &relativeTo, std::string *problem);

// The folder part of a path ("" for a bare name).
std::string parentFolder(const std::string &path);

#endif
