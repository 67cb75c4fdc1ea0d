// Part of the stand-in host's toolkits/: the classic panel and form services the plug-in draws its panels with.
#include "toolkits/toolkit_calls.h"


#include "toolkits/handle_registry.h"

namespace {

ToolkitState *runningToolkits = nullptr;

// The record's own state when the running session gave it out, else null.
template <class Record>
ToolkitState *ownState(const Record *record) {
    return record && record->toolkit == runningToolkits ? record->toolkit : nullptr;
}

bool inActivation(ToolkitState &state, const char *what) {
    state.flushPixels();
    if (state.record.activationRunning) return true;
    state.violation(std::string(what) + " outside an activation");
    return false;
}

template <class Record>
bool stillValid(ToolkitState &state, const Record &record, const char *kind, const char *what) {
    auto token = [&] { return std::to_string(record.token); };
    if (record.activation != state.activation) {
        state.violation(std::string(what) + " of " + kind + " " + token() + " from an earlier activation");
        return false;
    }
    if (!record.alive) {
        state.violation(std::string(what) + " of " + kind + " " + token() + " after its destroy");
        return false;
    }
    return true;
}

}  // namespace

void setActiveToolkits(ToolkitState *state) { runningToolkits = state; }

ToolkitState *enterPanelCall(const char *what) {
    ToolkitState *state = runningToolkits;
    return state && inActivation(*state, what) ? state : nullptr;
}

ToolkitState *enterPixelCall() {
    ToolkitState *state = runningToolkits;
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
    if (!panel || panel->toolkit != &state) {
        state.violation(std::string(what) + (handle ? " of a panel never given out" : " of panel none"));
        return nullptr;
    }
    return stillValid(state, *panel, "panel", what) ? panel : nullptr;
}

}  // namespace

PanelRecord *livePanel(ToolkitState &state, PanelId handle, const char *what) {
    return checkedPanel(state, registeredPanel(handle), handle, what);
}

PanelRecord *enterPanel(PanelId handle, const char *what) {
    PanelRecord *panel = registeredPanel(handle);
    ToolkitState *state = ownState(panel);
    if (!state) state = runningToolkits;
    if (!state || !inActivation(*state, what)) return nullptr;
    return checkedPanel(*state, panel, handle, what);
}

ControlRecord *enterControl(PanelControl *handle, const char *what) {
    ControlRecord *control = registeredControl(handle);
    ToolkitState *state = control ? ownState(control->panel) : nullptr;
    if (!state) state = runningToolkits;
    if (!state || !inActivation(*state, what)) return nullptr;
    if (!control || control->panel->toolkit != state) {
        state->violation(std::string(what) + (handle ? " of a control never given out" : " of control none"));
        return nullptr;
    }
    return checkedPanel(*state, control->panel, reinterpret_cast<PanelId>(control->panel), what) ? control : nullptr;
}

FormRecord *enterForm(FormId handle, const char *what) {
    FormRecord *form = registeredForm(handle);
    ToolkitState *state = ownState(form);
    if (!state) state = runningToolkits;
    if (!state || !inActivation(*state, what)) return nullptr;
    if (!form || form->toolkit != state) {
        state->violation(std::string(what) + (handle ? " of a form never given out" : " of form none"));
        return nullptr;
    }
    return stillValid(*state, *form, "form", what) ? form : nullptr;
}

std::string hexId(std::uint32_t id) { return "0x" + hexText(id); }
