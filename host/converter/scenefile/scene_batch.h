// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
//
// Many scenes at once: each scene is handled by a worker process of its own
// (`vacuize convert --worker ... -- SCENE`, or restore's), at most `jobs` at
// a time. The module keeps its options in one set of globals per process,
// and the stand-in one active session, so scenes never share a process: a
// crash or a refusal of one stops no other. Each worker tells its batch how
// far it is and, at its end, its summary, in lines of their own on its
// output; what the summary means is its command's (BatchKind).
#ifndef STANDIN_SCENEFILE_SCENE_BATCH_H
#define STANDIN_SCENEFILE_SCENE_BATCH_H

#include <chrono>
#include <functional>
#include <map>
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

// What one scene's worker told, and how it ended. Its lines: "progress N",
// "summary WORD..." once at its end, and any other "KEY TEXT" (such as
// "warning TEXT"), kept under its key in order.
struct WorkerEnd {
    int code = CONVERT_DONE;
    bool outcomeUnknown = false;  // its output or exit code could not be had
    bool hasSummary = false;
    std::vector<std::string> summary;  // the words after "summary"
    std::map<std::string, std::vector<std::string>> lists;
    double seconds = 0;

    const std::vector<std::string> &list(const std::string &key) const;
};

// A worker's line "KEY TEXT" (line breaks in the text made blanks).
std::string workerLine(const std::string &key, const std::string &text);

// What a command makes of its workers' ends. "warning" lines are said as
// warnings of the scene; the rest is the command's.
struct BatchKind {
    std::string progressVerb;  // "converting"
    std::string refusal;       // how exit 1 is said: "refused by the plug-in"
    size_t summaryWords = 0;   // in a whole summary line; a worker without one crashed
    // The line of a scene that ended with 0, after "SCENE: ".
    std::function<std::string(const BatchScene &, const WorkerEnd &)> doneText;
    // The JSON line of any scene's end (--json).
    std::function<std::string(const BatchScene &, const WorkerEnd &)> resultJson;
    // The objects a scene that ended with 0 did, for the progress line.
    std::function<size_t(const WorkerEnd &)> objectsDone;
    // The counts of the scenes that ended with 0, after "total: ...; ".
    std::function<std::string(const std::vector<const WorkerEnd *> &)> totalText;
};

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
int runSceneBatch(const std::vector<BatchScene> &scenes, const BatchKind &kind, unsigned jobs, bool progressLine,
                  std::ostream &out, std::ostream &errors, const BatchOutput &output = {}, size_t upToDate = 0);

#endif
