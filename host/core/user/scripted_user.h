// Part of the stand-in host's user/: the scripted user who answers forms and panels.
// Where the scripted user stands in one activation: the script it follows
// and how far it has got.
#ifndef STANDIN_SCRIPTED_USER_H
#define STANDIN_SCRIPTED_USER_H

#include <cstddef>
#include <string>
#include <vector>

#include "user/panel_script.h"

struct ScriptedUser {
    PanelScript script;              // this activation's panel part of the scenario
    int panelCreates = 0;            // panel create calls so far, for failPanelCreate
    int controlCreates = 0;          // control calls so far, for failControlCreate
    int polls = 0;                   // one-shot polls so far, for closeAt and progressAt
    std::size_t nextFormAction = 0;  // the next of the script's form actions
    // Keys for a modal panel: the press's under way, else the script's modal keys.
    std::vector<int> aboutKeys;
    // What the scenario asked for that the panels cannot do (a label no
    // control has): the scenario's fault, not the plug-in's.
    std::vector<std::string> scenarioErrors;

    // Starts an activation with its script.
    void begin(const PanelScript &activationScript);
};

#endif
