// Part of the stand-in host's scenario/: scenario files, their parsing, running and comparing.
// Input that a scenario file or the command line gets wrong.
#ifndef STANDIN_SCENARIO_ERROR_H
#define STANDIN_SCENARIO_ERROR_H

#include <stdexcept>

class ScenarioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

#endif
