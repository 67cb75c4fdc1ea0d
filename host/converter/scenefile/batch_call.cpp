// Part of the converter's scenefile/: reading, converting and writing LightWave scene files.
#include "scenefile/batch_call.h"

#include <iostream>
#include <map>
#include <set>

#include "platform/folders.h"
#include "platform/interrupts.h"
#include "platform/memory.h"
#include "platform/processes.h"
#include "scenefile/batch_memory.h"
#include "scenefile/message_prefix.h"
#include "scenefile/output_collisions.h"
#include "scenefile/output_layout.h"
#include "scenefile/sidecar_writer.h"

namespace {

// Two scenes of one call never write one file, and no scene writes over
// another scene of the call.
std::string sharedOutputProblem(const std::vector<std::string> &scenes, const std::vector<std::string> &outputs,
                                bool mirrored) {
    std::map<std::string, std::string> written;  // output, as the system sees it: its scene
    for (size_t i = 0; i < scenes.size(); ++i) {
        const std::string &scene = scenes[i], &output = outputs[i];
        if (output.empty()) continue;
        // emplace keeps the entry already there, so on a clash known.first is the earlier scene:
        // if a and b both go to x, the message names a, then b.
        auto known = written.emplace(absolutePath(output), scene);
        if (!known.second) {
            return known.first->second + " and " + scene + " would both be written to " + output +
                   (mirrored ? "; give --relative-to a folder above both" : "");
        }
        for (const std::string &other : scenes) {
            // A scene may be its own output, so it is not compared with itself. The sidecar's path
            // is checked too, as it is written beside the output. A scene listed twice with an
            // output is caught by the map above.
            if (other != scene && (sameFile(other, output) || sameFile(other, sidecarPath(output)))) {
                return "the output of " + scene + " would replace the scene " + other;
            }
        }
    }
    return "";
}

}  // namespace

// The two lists run in parallel: outputs must hold an entry for each scene, "" included. Direct
// clashes are reported before outputCollisionProblem looks at the whole plan.
std::string batchOutputsProblem(const std::vector<std::string> &scenes, const std::vector<std::string> &outputs,
                                bool mirrored) {
    std::string problem = sharedOutputProblem(scenes, outputs, mirrored);
    if (!problem.empty()) return problem;
    std::vector<PlannedOutput> planned;
    for (size_t i = 0; i < scenes.size(); ++i) planned.push_back({scenes[i], outputs[i]});
    return outputCollisionProblem(planned);
}

std::string makeOutputFolders(const std::vector<std::string> &outputs) {
    std::set<std::string> folders;
    // The set has each folder made once. The first failure ends the loop, and folders made before
    // it stay.
    for (const std::string &output : outputs) folders.insert(parentFolder(output));
    for (const std::string &folder : folders) {
        std::string error;
        if (!folder.empty() && !makeFolders(folder, &error)) return "cannot make the folder " + folder + ": " + error;
    }
    return "";
}

unsigned batchJobs(unsigned asked, const std::vector<BatchScene> &scenes) {
    // A number asked for is taken as it is, with no look at memory. Otherwise each scene file is
    // read through once to count its objects; one that cannot be read counts as 0 and so is
    // reckoned at the base size alone.
    if (asked) return asked;
    std::vector<uint64_t> objects;
    for (const BatchScene &scene : scenes) objects.push_back(declaredObjects(scene.scenePath));
    return jobsWithinMemory(objects, availableMemoryBytes(), processorCount());
}

int interruptOfOneScene() {
    if (!interrupted()) return 0;
    std::cerr << messagePrefix() << "interrupted: 0 of 1 scenes done" << std::endl;
    return interruptExitCode();
}
