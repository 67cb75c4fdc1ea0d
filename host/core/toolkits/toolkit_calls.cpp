// Part of the stand-in host's toolkits/: the classic panel and form services the plug-in draws its panels with.
#include "toolkits/toolkit_calls.h"


#include "toolkits/handle_registry.h"

ToolkitState *activeToolkitState = nullptr;

namespace {

// The record's own state when the running session gave it out, else null.
template <class Record>
ToolkitState *ownState(const Record *record) {
    return record && record->toolkit == activeToolkitState ? record->toolkit : nullptr;
}

// The reports of the checks below, out of line: a call that passes its
// checks costs a few compares.
[[gnu::noinline, gnu::cold]] bool reportOutside(ToolkitState &state, const char *what) {
    state.violation(std::string(what) + " outside an activation");
    return false;
}

[[gnu::noinline, gnu::cold]] bool reportStale(ToolkitState &state, bool earlier, int token, const char *kind,
                                              const char *what) {
    state.violation(std::string(what) + " of " + kind + " " + std::to_string(token) +
                    (earlier ? " from an earlier activation" : " after its destroy"));
    return false;
}

[[gnu::noinline, gnu::cold]] std::nullptr_t reportUnknown(ToolkitState &state, const char *what, bool given,
                                                          const char *kind) {
    state.violation(std::string(what) + (given ? " of a " : " of ") + kind + (given ? " never given out" : " none"));
    return nullptr;
}

bool inActivation(ToolkitState &state, const char *what) {
    state.flushPixels();
    return state.record.activationRunning || reportOutside(state, what);
}

template <class Record>
bool stillValid(ToolkitState &state, const Record &record, const char *kind, const char *what) {
    if (record.activation == state.activation && record.alive) return true;
    return reportStale(state, record.activation != state.activation, record.token, kind, what);
}

}  // namespace

void setActiveToolkits(ToolkitState *state) { activeToolkitState = state; }

ToolkitState *enterPanelCall(const char *what) {
    ToolkitState *state = activeToolkitState;
    return state && inActivation(*state, what) ? state : nullptr;
}

ToolkitState *enterPixelCall() {
    ToolkitState *state = activeToolkitState;
    if (!state) return nullptr;
    if (!state->record.activationRunning) {
        state->violation("draw pixel outside an activation");
        return nullptr;
    }
    return state;
}

namespace {

// The record a handle was found to name (null: none), checked: given out by
// this toolkit and not yet destroyed. The callers look the handle up once.
PanelRecord *checkedPanel(ToolkitState &state, PanelRecord *panel, PanelId handle, const char *what) {
    if (!panel || panel->toolkit != &state) return reportUnknown(state, what, handle, "panel");
    return stillValid(state, *panel, "panel", what) ? panel : nullptr;
}

}  // namespace

PanelRecord *livePanel(ToolkitState &state, PanelId handle, const char *what) {
    return checkedPanel(state, registeredPanel(handle), handle, what);
}

PanelRecord *enterPanelChecked(PanelId handle, const char *what) {
    PanelRecord *panel = registeredPanel(handle);
    ToolkitState *state = ownState(panel);
    if (!state) state = activeToolkitState;
    if (!state || !inActivation(*state, what)) return nullptr;
    return checkedPanel(*state, panel, handle, what);
}

ControlRecord *enterControlChecked(PanelControl *handle, const char *what) {
    ControlRecord *control = registeredControl(handle);
    ToolkitState *state = control ? ownState(control->panel) : nullptr;
    if (!state) state = activeToolkitState;
    if (!state || !inActivation(*state, what)) return nullptr;
    if (!control || control->panel->toolkit != state) return reportUnknown(*state, what, handle, "control");
    return checkedPanel(*state, control->panel, reinterpret_cast<PanelId>(control->panel), what) ? control : nullptr;
}

FormRecord *enterForm(FormId handle, const char *what) {
    FormRecord *form = registeredForm(handle);
    ToolkitState *state = ownState(form);
    if (!state) state = activeToolkitState;
    if (!state || !inActivation(*state, what)) return nullptr;
    if (!form || form->toolkit != state) return reportUnknown(*state, what, handle, "form");
    return stillValid(*state, *form, "form", what) ? form : nullptr;
}

std::string hexId(std::uint32_t id) { return "0x" + hexText(id); }
