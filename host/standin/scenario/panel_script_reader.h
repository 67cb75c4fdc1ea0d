// Part of the stand-in host's scenario/: scenario files, their parsing, running and comparing.
// Reads the panel part of one activation of a scenario file into the typed
// script the scripted user follows.
#ifndef STANDIN_PANEL_SCRIPT_READER_H
#define STANDIN_PANEL_SCRIPT_READER_H

#include <nlohmann/json.hpp>

#include "scenario/json_field.h"
#include "user/panel_script.h"

// Throws ScenarioError, named with its place, on keys or values it does not know.
PanelScript readPanelScript(const JsonField &activation);
// The same for an activation that is a document of its own: places start at
// its keys (`user.form[0]`).
PanelScript readPanelScript(const nlohmann::ordered_json &activation);

#endif
