// A folder with a scene to convert and an output pair already there, made
// again at the same path for every case, so that the sidecar's paths and
// so the expected bytes stay the same.
#ifndef VACUIZE_SWEEP_PAIR_FOLDER_H
#define VACUIZE_SWEEP_PAIR_FOLDER_H

#include <string>
#include <vector>

struct OutputPair {
    std::string scene;    // the input
    std::string output;   // the converted scene, its sidecar beside it
    std::string sidecar() const { return output + ".vacuize.json"; }
};

struct PairBytes {
    std::string scene, sidecar;
};

const PairBytes oldPairBytes = {"old scene\n", "old sidecar\n"};

// Makes the folder afresh with `count` scenes and their old output pairs,
// which only their owner may read: a new pair must keep that.
std::vector<OutputPair> freshPairs(const std::string &name, size_t count);

std::string fileBytes(const std::string &path);
PairBytes pairBytes(const OutputPair &pair);
// Whether both files of the pair are as private as the old ones.
bool keepsOldPermissions(const OutputPair &pair);
bool operator==(const PairBytes &a, const PairBytes &b);

// Names in the pair's output folder left by a write: temporaries and journals.
std::vector<std::string> leftovers(const OutputPair &pair);

// The convert command line of the pair, without the program's name.
std::vector<std::string> convertArguments(const OutputPair &pair);

// Runs `vacuize convert ARGUMENTS...` in this process; *report gets its
// output and errors.
int convertInProcess(const std::vector<std::string> &arguments, std::string *report);

#endif
