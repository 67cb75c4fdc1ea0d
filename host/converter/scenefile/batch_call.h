// Part of the converter's scenefile/: reading, converting and writing LightWave scene files.
//
// What a command of many scenes (convert, restore) settles before any of
// its scenes runs: that no two outputs are one file and none replaces
// another scene of the call, the folders below --output-dir, how many
// workers run at once, and how an interrupt of a scene run alone ends.
#ifndef VACUIZE_SCENEFILE_BATCH_CALL_H
#define VACUIZE_SCENEFILE_BATCH_CALL_H

#include <string>
#include <vector>

#include "scenefile/scene_batch.h"

// Why the outputs (one a scene, "" for none) cannot be written as planned,
// naming the scenes; "" when they can. mirrored: they were placed by
// --output-dir, whose --relative-to can part them.
std::string batchOutputsProblem(const std::vector<std::string> &scenes, const std::vector<std::string> &outputs,
                                bool mirrored);

// Makes the folders the outputs go into; says what could not be made.
std::string makeOutputFolders(const std::vector<std::string> &outputs);

// --jobs as asked, or (0) as many as the free memory holds for the scenes.
unsigned batchJobs(unsigned asked, const std::vector<BatchScene> &scenes);

// A scene run alone, with an interrupt noted by its end: says
// "interrupted: 0 of 1 scenes done" and gives the exit code; 0 without one.
int interruptOfOneScene();

#endif
