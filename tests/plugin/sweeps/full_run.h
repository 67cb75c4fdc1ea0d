// One activation with every option on a scene that needs each of them:
// shadows, bones, a morph mixer, an old OriginalItem tag, a file name too
// long for the fixed command buffer, an object without a file, an object
// below a light below a selected object, and a light in the selection.
#ifndef SWEEPS_FULL_RUN_H
#define SWEEPS_FULL_RUN_H

#include <map>
#include <string>
#include <vector>

std::string fullRunScenario();

// The objects the run converts, by item ID, with the bones below each.
extern const std::map<std::string, std::vector<std::string>> fullRunObjects;

#endif
