// Scenarios the sweeps share with the scenario files they write for the
// Windows module under Wine.
#ifndef SWEEPS_SWEEP_SCENARIOS_H
#define SWEEPS_SWEEP_SCENARIOS_H

#include <nlohmann/json.hpp>

const int activationCount = 1000;
const int objectCount = 10;

// activationCount activations in one load on objectCount objects. Activation
// k sets the prefix "N<k>_" and every option, and selects one of the objects
// in turn (a null from an earlier activation is converted again). Every
// 10th presses About first, every 7th cancels the form, every 13th aborts at
// the first step of the walk.
nlohmann::json manyActivations();
bool convertsNothing(int activation);

#endif
