// Part of the stand-in host's toolkits/: the classic panel and form services the plug-in draws its panels with.
// How every toolkit call begins: find the state it acts on, from the handle
// it is given or, for the calls that take none, from the running session,
// and refuse (with a violation) what the host's contract does not allow.
#ifndef STANDIN_TOOLKIT_CALLS_H
#define STANDIN_TOOLKIT_CALLS_H

#include <cstdint>
#include <string>

#include "toolkits/handle_registry.h"
#include "toolkits/toolkit_state.h"

// The toolkits the C callbacks act on: those of the session whose module is
// loaded (set with it), or none.
void setActiveToolkits(ToolkitState *state);

// The toolkits of the session whose activation is running, for a call that
// takes no handle; null (after recording why) outside an activation. Flushes
// the counted pixels, since the caller is about to write a line.
ToolkitState *enterPanelCall(const char *what);
// The same without the flush and the lines, for the pixel calls.
ToolkitState *enterPixelCall();

// The record of the handle the call was given, inside an activation; null,
// with a violation recorded, for one never given out, already destroyed or
// left from an earlier activation.
PanelRecord *enterPanelChecked(PanelId panel, const char *what);
ControlRecord *enterControlChecked(PanelControl *control, const char *what);
FormRecord *enterForm(FormId form, const char *what);

// The toolkits setActiveToolkits set; null for none.
extern ToolkitState *activeToolkitState;

// True for a panel of the running toolkits that is alive, in its
// activation, with no pixels waiting to be written: every check passed at
// once, as for almost every call. The other cases take the checked way,
// which tells them apart and reports them.
inline bool passesQuietly(const PanelRecord &panel) {
    const ToolkitState *state = panel.toolkit;
    return state == activeToolkitState && !state->pixelsPending && state->record.activationRunning &&
           panel.activation == state->activation && panel.alive;
}

inline PanelRecord *enterPanel(PanelId handle, const char *what) {
    PanelRecord *panel = registeredPanel(handle);
    return panel && passesQuietly(*panel) ? panel : enterPanelChecked(handle, what);
}

inline ControlRecord *enterControl(PanelControl *handle, const char *what) {
    ControlRecord *control = registeredControl(handle);
    return control && passesQuietly(*control->panel) ? control : enterControlChecked(handle, what);
}

// The handle's checks without entering a call: for the pixel calls, which
// look the panel up quietly.
PanelRecord *livePanel(ToolkitState &state, PanelId panel, const char *what);

// A form control's ID as its lines show it: 0x and hexText.
std::string hexId(std::uint32_t id);

#endif
