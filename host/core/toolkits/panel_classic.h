// Part of the stand-in host's toolkits/: the classic panel and form services the plug-in draws its panels with.
// The classic panel service ("LWPanelServices"): panels and their canvas
// controls.
#ifndef STANDIN_PANEL_CLASSIC_H
#define STANDIN_PANEL_CLASSIC_H

#include "toolkits/toolkit_state.h"

// Fills the panel table and the drawing table it points to.
void installPanelTables(ToolkitTables &tables, GlobalLookup lookup);

// The whole panel as the host redraws it: its own drawing, then its controls.
void paintPanel(ToolkitState &state, PanelRecord &panel);

#endif
