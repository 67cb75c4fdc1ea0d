// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
//
// One activation of the real module on the scene read from the file: the
// starting selection, a scripted user who sets every option on the form and
// accepts it, and what the run did, read from the session and the scene.
#ifndef STANDIN_SCENEFILE_CONVERSION_JOB_H
#define STANDIN_SCENEFILE_CONVERSION_JOB_H

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "scenefile/scene_file.h"
#include "scenefile/removed_slots.h"
#include "scenefile/scene_loading.h"
#include "session/session.h"
#include "user/panel_script.h"

struct ConvertOptions {
    std::vector<std::string> select;          // item names, as the scene has them
    std::vector<std::string> selectPatterns;  // globs of item names
    std::vector<std::string> selectFiles;     // globs of loaded objects' file paths, with slashes
    bool selectAll = false;                   // every loaded object
    std::string prefix;
    std::string suffix;
    bool descendants = false;
    bool removeBones = false;
    bool disableShadows = false;
    bool storeOriginalNames = true;
    bool removeMorphMixer = false;
};

// The named items (every item of each name, in file order), the items whose
// names match a pattern, the loaded objects whose file matches one (its
// backslashes read as slashes), or every loaded object, or the scene's
// current object; throws SceneFileError for a name or a pattern that no
// item has, and for a current object that names none when it is the one to
// decide.
std::vector<ItemId> startingSelection(const SceneFile &file, const LoadedScene &loaded, const ConvertOptions &options);

// A scripted user who sets every option and accepts the form.
PanelScript formScript(const ConvertOptions &options);

struct JobSetup {
    std::string modulePath;
    ActivateFunction inProcess = nullptr;  // instead of loading the module
    std::string picturesFolder;            // empty: no pictures, and panels paint nothing
    std::function<void(size_t converted)> progress;  // after each object
};

// Whether a progress line after this many objects reads the clock: only
// every 64th does, since reading it costs more than the rest of the object's
// part of the job.
inline bool progressClockDue(size_t converted) { return converted % 64 == 0; }

// What the run did, read from the session's records and the scene's state
// afterwards: a job makes no line unless the session has an observer.
struct JobOutcome {
    int result = 0;                      // the activation's result
    std::vector<ShownMessage> messages;  // the error messages the plug-in showed
    std::vector<std::string> violations;
    RemovedSlots removedSlots;
    size_t converted = 0;  // loaded objects that are nulls now
};

// Runs the module once on the session's scene; its panels paint only when
// the setup names a pictures folder. Throws LoadError when the module cannot
// be loaded.
JobOutcome runConversionJob(HostSession &session, const LoadedScene &loaded, const ConvertOptions &options,
                            const JobSetup &setup);

#endif
