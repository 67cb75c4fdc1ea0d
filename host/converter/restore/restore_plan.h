// Part of the converter's restore/: `vacuize restore`, the objects put back into a converted scene.
//
// What a restore makes of a converted scene and its sidecar: the scene with
// the recorded objects put back (and only what the conversion took away),
// the sidecar that is left for the objects not restored, and what it could
// not do. A scene whose size and SHA-256 are those recorded is unedited and
// every change goes back to the line it was recorded at, so the original
// comes back byte for byte; in an edited scene each item and each change is
// found again, or refused. The plan holds where each change goes, not the
// scene it makes: that is written as it is made.
#ifndef CONVERTER_RESTORE_RESTORE_PLAN_H
#define CONVERTER_RESTORE_RESTORE_PLAN_H

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "restore/restore_record_reader.h"
#include "scenefile/restore_record.h"
#include "scenefile/scene_file.h"

// Which converted objects to restore, by name (the null's, or the object's
// before the conversion) or by pattern; both empty: all.
struct RestoreChoice {
    std::vector<std::string> names;
    std::vector<std::string> patterns;
};

// The converted scene: its text, and, where it was edited since the
// conversion, what the reader found in it, by which every item and change
// is found again (the record must then be read whole). Without that, the
// scene is taken as unedited.
struct ConvertedSceneInput {
    std::string_view text;
    const SceneFile *edited = nullptr;
};

// The size and SHA-256 of a scene's text.
SceneDigest sceneDigest(std::string_view text);

// True when the scene of that digest is the converted scene as the record
// describes it: unedited since the conversion.
bool uneditedSince(const SceneDigest &scene, const RestoreRecord &record);

class RestorePlan {
public:
    // The scene and the sidecar must outlive the plan.
    RestorePlan(const ConvertedSceneInput &scene, const Sidecar &sidecar, const RestoreChoice &choice);
    ~RestorePlan();
    RestorePlan(RestorePlan &&) noexcept;

    size_t objectsRestored() const;
    size_t objectsLeft() const;  // not chosen: the sidecar keeps them
    const std::vector<std::string> &deleted() const;   // names of the converted objects gone since: skipped
    const std::vector<std::string> &notes() const;     // deleted objects skipped, names that cannot stay
    const std::vector<std::string> &refusals() const;  // any: nothing may be written

    // The sidecar left beside the restored scene (only without refusals),
    // but for that scene's size and SHA-256; throws RestoreError when the
    // sidecar cannot be read again for the objects it keeps.
    nlohmann::json leftSidecar() const;
    // The restored scene: its size and SHA-256.
    SceneDigest writeScene(std::ostream &out) const;

    // The left sidecar's text, with the restored scene's digest.
    static std::string sidecarText(nlohmann::json left, const SceneDigest &restored);

private:
    class Planner;
    std::unique_ptr<Planner> planner_;
};

#endif
