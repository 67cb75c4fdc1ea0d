// Part of the stand-in host's toolkits/: the classic panel and form services the plug-in draws its panels with.
// The drawing functions of the classic panels and the pictures they draw in.
#ifndef STANDIN_PANEL_DRAWING_H
#define STANDIN_PANEL_DRAWING_H

#include "toolkits/toolkit_state.h"

void installDrawTable(ToolkitTables &tables);

// The panel's size as laid out: what the plug-in set, else room for its controls.
int panelWidth(const PanelRecord &panel);
int panelHeight(const PanelRecord &panel);
// The panel's picture at its current size, started afresh when the size changed.
Picture &panelSurface(PanelRecord &panel);

// Host palette colours for text; false for an index the host does not have.
bool paletteColour(int index, Rgb *colour);
extern const Rgb panelBackground;

#endif
