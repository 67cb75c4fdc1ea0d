// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
//
// The whole conversion of one scene file: read it, fill the stand-in's scene,
// run the module, write the converted scene and its sidecar, and report.
#ifndef STANDIN_SCENEFILE_SCENE_CONVERSION_H
#define STANDIN_SCENEFILE_SCENE_CONVERSION_H

#include <ostream>
#include <string>

#include "scenefile/conversion_job.h"

// Exit codes of `standin convert`.
enum : int { CONVERT_DONE = 0, CONVERT_REFUSED = 1, CONVERT_BAD_INPUT = 2 };

struct ConvertRequest {
    std::string scenePath;
    std::string outputPath;     // empty: nothing is written
    std::string contentFolder;  // empty: none
    ConvertOptions options;
    JobSetup setup;
};

struct ConvertSummary {
    size_t objectsConverted = 0;
    size_t bonesRemoved = 0;
    size_t serversRemoved = 0;
    size_t shadowOptionsSwitched = 0;
};

// The summary goes to out; progress lines, warnings and errors to errors.
// Returns one of the exit codes; on any but CONVERT_DONE nothing is written.
int convertSceneFile(const ConvertRequest &request, std::ostream &out, std::ostream &errors,
                     ConvertSummary *summary = nullptr);

#endif
