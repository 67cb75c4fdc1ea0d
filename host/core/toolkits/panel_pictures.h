// Part of the stand-in host's toolkits/: the classic panel and form services the plug-in draws its panels with.
// The pictures of panels and forms as the user saw them: windows with their
// titles, the named moments kept during a run, and the PNG files written.
#ifndef STANDIN_PANEL_PICTURES_H
#define STANDIN_PANEL_PICTURES_H

#include <string>

#include "toolkits/toolkit_state.h"

// The panel as the user sees it: its picture in a window with its title.
Picture panelWindow(ToolkitState &state, PanelRecord &panel);

// Keeps the panel's window as a named moment, for a painted panel.
void keepMoment(ToolkitState &state, PanelRecord &panel, const std::string &name);

// Hands the observer a picture of every panel and form not yet handed over,
// and of the moments; records a picture line for each.
void writeToolkitPictures(ToolkitState &state, const std::string &prefix);

#endif
