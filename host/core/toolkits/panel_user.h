// Part of the stand-in host's toolkits/: the classic panel and form services the plug-in draws its panels with.
// The scripted user at the classic panels: closing the progress panel at a
// scripted poll, and giving keys to a modal panel.
#ifndef STANDIN_PANEL_USER_H
#define STANDIN_PANEL_USER_H

#include "toolkits/toolkit_state.h"

// At the n-th one-shot poll: the user closes the panel if the script says
// so. Returns what the poll answers: -1 once closed, else the script's
// answer for that poll (0 unless it gives another).
int userAtPoll(ToolkitState &state, PanelRecord &panel, int poll);

// In a modal run: the keys one by one, then the user closes the window when
// the keys have not.
void userAtModalPanel(ToolkitState &state, PanelRecord &panel);

#endif
