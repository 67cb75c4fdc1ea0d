// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
//
// Outputs of one call that a file system would take for one file: names
// that differ only in case (Windows, macOS), only in Unicode normalisation
// (macOS: "é" as one character or as "e" and its accent), or folders that
// are one through a link. They are compared so on every system, since the
// outputs may be copied to such a file system later and one would be lost.
#ifndef STANDIN_SCENEFILE_OUTPUT_COLLISIONS_H
#define STANDIN_SCENEFILE_OUTPUT_COLLISIONS_H

#include <string>
#include <vector>

struct PlannedOutput {
    std::string scene;
    std::string output;
};

// The name as such file systems compare it: accented Latin letters split
// into letter and accent, letters of Latin, Greek and Cyrillic in lower case.
std::string foldedName(const std::string &name);

// Why two of the outputs would be one file, naming both scenes and both
// outputs; "" when none would.
std::string outputCollisionProblem(const std::vector<PlannedOutput> &outputs);

#endif
