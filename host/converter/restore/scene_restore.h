// Part of the converter's restore/: `vacuize restore`, the objects put back into a converted scene.
//
// One scene restored: read with its sidecar, planned, and written as a unit
// as `convert` writes (journal, exclusive temporaries), or nothing written.
#ifndef CONVERTER_RESTORE_SCENE_RESTORE_H
#define CONVERTER_RESTORE_SCENE_RESTORE_H

#include <ostream>
#include <string>

#include "restore/restore_plan.h"
#include "restore/restore_result.h"

struct RestoreRequest {
    std::string scenePath;
    std::string outputPath;
    bool inPlace = false;
    double waitSeconds = 30;  // for another run that writes the same output
    bool quiet = false;       // no notes and no summary: errors only
    bool force = false;       // restore even when the output pair is current
    RestoreChoice choice;
};

// Whether the output pair was restored from this scene, its sidecar and
// the same choice, with no journal beside it: then it is "up to date" and
// left alone, as convert leaves a current pair.
bool restoredPairIsCurrent(const RestoreRequest &request);

// Exit codes as convert's: 0 done, 1 refused (nothing written), 2 bad input.
// The summary goes to out; notes and errors to errors, each naming the
// scene. What it did, or refused, is left in *outcome.
int restoreSceneFile(const RestoreRequest &request, std::ostream &out, std::ostream &errors,
                     RestoreOutcome *outcome = nullptr);

#endif
