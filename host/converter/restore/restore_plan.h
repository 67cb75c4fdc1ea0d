// Part of the converter's restore/: `vacuize restore`, the objects put back into a converted scene.
//
// What a restore makes of a converted scene and its sidecar: the scene with
// the recorded objects put back (and only what the conversion took away),
// the sidecar that is left for the objects not restored, and what it could
// not do. A scene whose size and SHA-256 are those recorded is unedited and
// every change goes back to the line it was recorded at, so the original
// comes back byte for byte; in an edited scene each item and each change is
// found again, or refused.
#ifndef CONVERTER_RESTORE_RESTORE_PLAN_H
#define CONVERTER_RESTORE_RESTORE_PLAN_H

#include <string>
#include <vector>

#include "restore/restore_record_reader.h"
#include "scenefile/scene_file.h"

// Which converted objects to restore, by name (the null's, or the object's
// before the conversion) or by pattern; both empty: all.
struct RestoreChoice {
    std::vector<std::string> names;
    std::vector<std::string> patterns;
};

struct RestorePlan {
    std::string scene;    // the restored scene's text
    std::string sidecar;  // the sidecar left beside it: a JSON object, without its source
    size_t objectsRestored = 0;
    size_t objectsLeft = 0;                // not chosen: the sidecar keeps them
    std::vector<std::string> deleted;      // names of the converted objects gone since: skipped
    std::vector<std::string> notes;        // deleted objects skipped, names that cannot stay
    std::vector<std::string> refusals;     // any: nothing may be written
};

RestorePlan planRestore(const SceneFile &scene, const Sidecar &sidecar, const RestoreChoice &choice);

#endif
