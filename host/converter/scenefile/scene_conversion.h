// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
//
// The whole conversion of one scene file: read it, fill the stand-in's scene,
// run the module, write the converted scene and its sidecar, and report.
#ifndef STANDIN_SCENEFILE_SCENE_CONVERSION_H
#define STANDIN_SCENEFILE_SCENE_CONVERSION_H

#include <ostream>
#include <string>

#include "scenefile/conversion_job.h"

// Exit codes of `standin convert`; a batch exits with the worst of its
// scenes'. CONVERT_CRASHED: the scene's worker process crashed.
enum : int { CONVERT_DONE = 0, CONVERT_REFUSED = 1, CONVERT_BAD_INPUT = 2, CONVERT_CRASHED = 3 };

struct ConvertRequest {
    std::string scenePath;      // "-": standard input
    std::string outputPath;     // empty: nothing is written (a dry run)
    bool inPlace = false;       // the output may be the scene itself
    std::string contentFolder;  // empty: none
    double waitSeconds = 30;    // for another run that writes the same output
    ConvertOptions options;
    JobSetup setup;
    bool force = false;  // convert even when the output pair is current
    bool quiet = false;  // no warnings, no progress, no summary: errors only
};

// "Objects converted" are the loaded objects the run replaced by nulls: with
// original names stored, each is one item of the sidecar. Nulls the run
// renamed are counted apart.
struct ConvertSummary {
    size_t objectsConverted = 0;
    size_t nullsRenamed = 0;
    size_t bonesRemoved = 0;
    size_t serversRemoved = 0;
    size_t shadowOptionsSwitched = 0;

    void add(const ConvertSummary &other);
};

// "objects converted: N, nulls renamed: N, ..." as the summary shows it.
std::string summaryText(const ConvertSummary &summary);

// How a scene ended. UpToDate: its output pair was made from the same
// input and options, and is left as it is. NothingToConvert: the scene has
// no loaded object; its output is the scene as it is.
enum class SceneStatus { Converted, UpToDate, NothingToConvert, Failed };

// "converted", "up to date", "nothing to convert", "failed".
const char *statusText(SceneStatus status);

struct SceneReport {
    SceneStatus status = SceneStatus::Failed;
    ConvertSummary summary;
    std::vector<std::string> warnings;  // each said once, without the scene's name
};

// The summary goes to out; progress lines, warnings and errors to errors,
// each naming the scene. Only the output is written: a journal beside the
// scene is the scene's own output's business, and a read leaves it alone.
// Returns one of the exit codes; on any but CONVERT_DONE nothing is written.
int convertSceneFile(const ConvertRequest &request, std::ostream &out, std::ostream &errors,
                     SceneReport *report = nullptr);

// Reads the scene and writes it back in memory (no file is written, and a
// journal beside it is left alone), nothing converted: out says
// whether the bytes are the same. CONVERT_DONE when they are,
// CONVERT_REFUSED when they differ, CONVERT_BAD_INPUT when it cannot be read.
int checkSceneFile(const std::string &scenePath, std::ostream &out, std::ostream &errors);

#endif
