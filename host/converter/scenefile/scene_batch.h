// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
//
// Many scenes at once: each scene is converted by a worker process of its
// own (`standin convert --worker SCENE ...`), at most `jobs` at a time. The
// module keeps its options in one set of globals per process, and the
// stand-in one active session, so scenes never share a process: a crash or a
// refusal of one stops no other. Each worker tells its batch how far it is
// and, at its end, its summary, in lines of their own on its output.
#ifndef STANDIN_SCENEFILE_SCENE_BATCH_H
#define STANDIN_SCENEFILE_SCENE_BATCH_H

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "scenefile/scene_conversion.h"

struct BatchScene {
    std::string scenePath;
    std::string outputPath;  // empty: a dry run
    std::vector<std::string> workerArguments;  // the program first
};

// A worker's "progress N" lines (objects done so far), at most 20 a second.
class WorkerProgress {
public:
    explicit WorkerProgress(std::ostream &out) : out_(&out) {}
    void operator()(size_t converted);

private:
    std::ostream *out_;
    std::chrono::steady_clock::time_point last_{};
};

// A worker's last lines: a "warning TEXT" line for each warning, then
// "summary", the status and the summary's counts.
std::string workerSummaryLines(const SceneReport &report);

// What a batch prints: with json, one result line a scene on out and the
// human lines on errors; with quiet, no human lines but errors.
struct BatchOutput {
    bool json = false;
    bool quiet = false;
};

// Runs every scene, at most jobs (and no more than the open-file limit
// allows) at once, prints a line for each as it ends (its worker's messages
// first) and a total; with progressLine, a line on the error stream counts
// the scenes and objects done meanwhile. upToDate scenes of the call, left
// alone, count in the total. Returns the worst exit code. A worker that
// crashed is cleaned up after. An interrupt stops every worker, cleans up
// after each, says "interrupted: N of M scenes done" and returns the
// interrupt's exit code (130, 143 or 129).
int runSceneBatch(const std::vector<BatchScene> &scenes, unsigned jobs, bool progressLine, std::ostream &out,
                  std::ostream &errors, const BatchOutput &output = {}, size_t upToDate = 0);

#endif
