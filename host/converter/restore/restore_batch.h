// Part of the converter's restore/: `vacuize restore`, the objects put back into a converted scene.
//
// What a batch of `vacuize restore` makes of its workers, which run as
// convert's do: each worker's outcome as lines for its batch ("note",
// "deleted" and "refusal" lines, then "summary restored R L" when it
// wrote its output, "summary up-to-date 0 0" when it was current), and the batch's lines, --json results and total read
// back from them.
#ifndef CONVERTER_RESTORE_RESTORE_BATCH_H
#define CONVERTER_RESTORE_RESTORE_BATCH_H

#include <string>

#include "restore/restore_result.h"
#include "scenefile/scene_batch.h"

// The lines of a worker's outcome; the summary only when written.
std::string restoreWorkerLines(const RestoreOutcome &outcome, bool written);

const BatchKind &restoreBatchKind();

#endif
