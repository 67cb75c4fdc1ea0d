// Part of the stand-in host's scenario/: scenario files, their parsing, running and comparing.
// Reads the panel part of one activation of a scenario file into the typed
// script the scripted user follows.
#ifndef STANDIN_PANEL_SCRIPT_READER_H
#define STANDIN_PANEL_SCRIPT_READER_H

#include <nlohmann/json.hpp>

#include "user/panel_script.h"

// Throws ScenarioError on keys or values it does not know.
PanelScript readPanelScript(const nlohmann::ordered_json &activation);

#endif
