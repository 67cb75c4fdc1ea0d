// Part of the converter's scenefile/: reading, converting and writing LightWave scene files.
//
// What a batch of `vacuize convert` makes of its workers: each worker's
// warnings and summary as lines for its batch, and the batch's lines,
// --json results and total read back from them.
#ifndef VACUIZE_SCENEFILE_CONVERT_BATCH_H
#define VACUIZE_SCENEFILE_CONVERT_BATCH_H

#include <string>

#include "scenefile/scene_batch.h"
#include "scenefile/scene_conversion.h"

// A worker's last lines: a "warning TEXT" line for each warning, then
// "summary", the status and the summary's counts.
std::string workerSummaryLines(const SceneReport &report);

const BatchKind &convertBatchKind();

#endif
