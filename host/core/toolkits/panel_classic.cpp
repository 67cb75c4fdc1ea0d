// Part of the stand-in host's toolkits/: the classic panel and form services the plug-in draws its panels with.
#include "toolkits/panel_classic.h"
#include "record/service_guard.h"

#include "record/trap_slots.h"
#include "toolkits/handle_registry.h"
#include "toolkits/panel_drawing.h"
#include "toolkits/panel_pictures.h"
#include "toolkits/toolkit_calls.h"
#include "toolkits/panel_user.h"

namespace {

std::string tokenText(const PanelRecord &panel) { return std::to_string(panel.token); }

std::string controlText(const ControlRecord &control) {
    return std::to_string(control.panel->token) + "." + std::to_string(control.number);
}

const char *panelTagName(int tag) {
    switch (tag) {
    case PANEL_LEFT: return "left";
    case PANEL_TOP: return "top";
    case PANEL_WIDTH: return "width";
    case PANEL_HEIGHT: return "height";
    case PANEL_DRAW_CALLBACK: return "draw";
    case PANEL_USER_DATA: return "userdata";
    case PANEL_KEY_CALLBACK: return "key";
    default: return nullptr;
    }
}

const char *givenText(const void *pointer) { return pointer ? "given" : "none"; }

// Runs a draw callback of the plug-in and counts its pixels into one line.
template <typename Call> void inCallback(ToolkitState &state, Call call) {
    call();
    state.flushPixels();
}

void paintControl(ToolkitState &state, ControlRecord &control, int mode) {
    // A panel nobody paints draws nothing, and costs nothing for it.
    if (control.panel->painted)
        panelSurface(*control.panel).fillBox(control.left, control.top, control.width, control.height, panelBackground);
    if (control.draw) inCallback(state, [&] { control.draw(&control.api, control.userData, mode); });
}

PanelId create(const char *title, PanelServices *services) {
    ToolkitState *state = enterPanelCall("panel create");
    if (!state) return nullptr;
    if (!title) {
        state->violationOf([=] { return "panel create without a title"; });
        return nullptr;
    }
    if (services != &state->tables.panelTable) state->violationOf([=] { return "panel create given another table than its own"; });
    int call = ++state->user.panelCreates;
    if (state->user.script.failPanelCreate.count(call)) {
        state->line(LineKind::Panel, [=] { return "create none " + quoteText(title); });
        return nullptr;
    }
    std::unique_ptr<PanelRecord> panel(new PanelRecord);
    panel->toolkit = state;
    panel->activation = state->activation;
    panel->token = ++state->handles.panelTokens;
    panel->title = title;
    panel->painted = state->user.script.paint && state->pictures.observer;
    PanelId handle = reinterpret_cast<PanelId>(panel.get());
    registerHandle(handle, panel.get());
    state->line(LineKind::Panel, [&] { return "create " + tokenText(*panel) + " " + quoteText(title); });
    state->handles.panels.push_back(std::move(panel));
    return handle;
}

void destroy(PanelId handle) {
    PanelRecord *panel = enterPanel(handle, "panel destroy");
    if (!panel) return;
    ToolkitState *state = panel->toolkit;
    state->line(LineKind::Panel, [=] { return "destroy " + tokenText(*panel); });
    panel->alive = false;
    panel->open = false;
}

int open(PanelId handle, int flags) {
    PanelRecord *panel = enterPanel(handle, "panel open");
    if (!panel) return -1;
    ToolkitState *state = panel->toolkit;
    panel->open = true;
    int result = state->user.script.openResult;
    state->line(LineKind::Panel, [=] {
        return "open " + tokenText(*panel) + " " + std::to_string(flags) + " -> " + std::to_string(result);
    });
    return result;
}

int poll(ToolkitState &state, PanelRecord &panel) {
    int call = ++state.user.polls;
    if (state.user.script.progressPicturesAt.count(call)) keepMoment(state, panel, "progress-poll" + std::to_string(call));
    int result = userAtPoll(state, panel, call);
    // Asked first, so that a call nobody watches gathers nothing for the line.
    if (state.record.records(LineKind::Panel))
        state.line(LineKind::Panel, [&panel, result] { return "poll " + tokenText(panel) + " -> " + std::to_string(result); });
    return result;
}

// The modal run: one redraw, then the user's part until the window closes.
int block(ToolkitState &state, PanelRecord &panel) {
    if (panel.open) {
        paintPanel(state, panel);
        userAtModalPanel(state, panel);
    }
    int result = panel.alive ? state.user.script.modalResult : -1;
    state.line(LineKind::Panel, [&panel, result] { return "handle " + tokenText(panel) + " 3 -> " + std::to_string(result); });
    return result;
}

int handleEvents(PanelId handle, int flags) {
    PanelRecord *panel = enterPanel(handle, "panel handle");
    if (!panel) return -1;
    ToolkitState *state = panel->toolkit;
    if (flags == PANEL_EVENTS_POLL) return poll(*state, *panel);
    if (flags == PANEL_EVENTS_BLOCK) return block(*state, *panel);
    state->violationOf([=] { return "panel handle " + tokenText(*panel) + " with flags " + std::to_string(flags); });
    return -1;
}

void close(PanelId handle) {
    PanelRecord *panel = enterPanel(handle, "panel close");
    if (!panel) return;
    ToolkitState *state = panel->toolkit;
    state->line(LineKind::Panel, [=] { return "close " + tokenText(*panel); });
    panel->open = false;
}

int *geometryField(PanelRecord &panel, int tag) {
    switch (tag) {
    case PANEL_LEFT: return &panel.left;
    case PANEL_TOP: return &panel.top;
    case PANEL_WIDTH: return &panel.width;
    case PANEL_HEIGHT: return &panel.height;
    default: return nullptr;
    }
}

void get(PanelId handle, int tag, void *value) {
    PanelRecord *panel = enterPanel(handle, "panel get");
    if (!panel) return;
    ToolkitState *state = panel->toolkit;
    std::string what = "panel get " + tokenText(*panel);
    if (!geometryField(*panel, tag)) return state->violationOf([=] { return what + " of tag " + std::to_string(tag); });
    if (!value) return state->violationOf([=] { return what + " " + panelTagName(tag) + " into none"; });
    int answer = tag == PANEL_WIDTH ? panelWidth(*panel) : tag == PANEL_HEIGHT ? panelHeight(*panel) : *geometryField(*panel, tag);
    *static_cast<int *>(value) = answer;
    state->line(LineKind::Panel, [=] {
        return "get " + tokenText(*panel) + " " + panelTagName(tag) + " -> " + std::to_string(answer);
    });
}

void set(PanelId handle, int tag, void *value) {
    PanelRecord *panel = enterPanel(handle, "panel set");
    if (!panel) return;
    ToolkitState *state = panel->toolkit;
    std::string what = "panel set " + tokenText(*panel);
    const char *name = panelTagName(tag);
    if (!name) return state->violationOf([=] { return what + " of tag " + std::to_string(tag); });
    if (int *field = geometryField(*panel, tag)) {
        if (!value) return state->violationOf([=] { return what + " " + name + " from none"; });
        *field = *static_cast<const int *>(value);
        state->line(LineKind::Panel, [=] {
            return "set " + tokenText(*panel) + " " + name + " " + std::to_string(*field);
        });
        return;
    }
    if (tag == PANEL_DRAW_CALLBACK) panel->draw = reinterpret_cast<PanelDrawCallback>(value);
    if (tag == PANEL_KEY_CALLBACK) panel->key = reinterpret_cast<PanelKeyCallback>(value);
    if (tag == PANEL_USER_DATA) panel->userData = value;
    state->line(LineKind::Panel, [=] { return "set " + tokenText(*panel) + " " + name + " " + givenText(value); });
}

// ---- Canvas controls ----------------------------------------------------

const char *controlTagName(int tag) {
    switch (tag) {
    case CONTROL_LEFT: return "left";
    case CONTROL_TOP: return "top";
    case CONTROL_WIDTH: return "width";
    case CONTROL_HEIGHT: return "height";
    case CONTROL_DRAW_CALLBACK: return "draw";
    case CONTROL_EVENT_CALLBACK: return "event";
    case CONTROL_USER_DATA: return "userdata";
    default: return nullptr;
    }
}

void controlDraw(PanelControl *handle, int mode) {
    ControlRecord *control = enterControl(handle, "panel canvas draw");
    if (!control) return;
    ToolkitState *state = control->panel->toolkit;
    if (state->record.records(LineKind::Panel))
        state->line(LineKind::Panel, [=] { return "canvas " + controlText(*control) + " draw " + std::to_string(mode); });
    if (mode == DRAW_REFRESH) paintControl(*state, *control, mode);
}

void controlGet(PanelControl *handle, int tag, ControlValue *value) {
    ControlRecord *control = enterControl(handle, "panel canvas get");
    if (!control) return;
    ToolkitState *state = control->panel->toolkit;
    auto what = [=] { return "panel canvas get " + controlText(*control); };
    int answer = 0;
    switch (tag) {
    case CONTROL_LEFT: answer = control->left; break;
    case CONTROL_TOP: answer = control->top; break;
    case CONTROL_WIDTH: answer = control->width; break;
    case CONTROL_HEIGHT: answer = control->height; break;
    default: return state->violationOf([=] { return what() + " of tag " + std::to_string(tag); });
    }
    if (!value) return state->violationOf([=] { return what() + " " + controlTagName(tag) + " into none"; });
    if (value->type != CONTROL_VALUE_INTEGER)
        return state->violationOf([=] { return what() + " " + controlTagName(tag) + " into a record of type " + std::to_string(value->type); });
    // The host fills the whole record; the integer is only its start.
    *value = ControlValue();
    value->integer.type = CONTROL_VALUE_INTEGER;
    value->integer.value = answer;
    state->line(LineKind::Panel, [=] {
        return "canvas " + controlText(*control) + " get " + controlTagName(tag) + " -> " + std::to_string(answer);
    });
}

void controlSet(PanelControl *handle, int tag, ControlValue *value) {
    ControlRecord *control = enterControl(handle, "panel canvas set");
    if (!control) return;
    ToolkitState *state = control->panel->toolkit;
    std::string what = "panel canvas set " + controlText(*control);
    if (tag != CONTROL_DRAW_CALLBACK && tag != CONTROL_EVENT_CALLBACK && tag != CONTROL_USER_DATA)
        return state->violationOf([=] { return what + " of tag " + std::to_string(tag); });
    if (!value) return state->violationOf([=] { return what + " " + controlTagName(tag) + " from none"; });
    if (value->type != CONTROL_VALUE_INTEGER)
        return state->violationOf([=] { return what + " " + controlTagName(tag) + " from a record of type " + std::to_string(value->type); });
    void *pointer = value->pointer.pointer;
    if (tag == CONTROL_DRAW_CALLBACK) control->draw = reinterpret_cast<CanvasDrawCallback>(pointer);
    if (tag == CONTROL_EVENT_CALLBACK) control->event = reinterpret_cast<ControlEventCallback>(pointer);
    if (tag == CONTROL_USER_DATA) control->userData = pointer;
    state->line(LineKind::Panel, [=] {
        return "canvas " + controlText(*control) + " set " + controlTagName(tag) + " " + givenText(pointer);
    });
}

PanelControl *addControl(PanelId handle, const char *className, ControlDescription *description, const char *label) {
    PanelRecord *panel = enterPanel(handle, "panel control");
    if (!panel) return nullptr;
    ToolkitState *state = panel->toolkit;
    std::string what = "panel control " + tokenText(*panel);
    if (!className) return state->violationOf([=] { return what + " without a class name"; }), nullptr;
    if (!description) return state->violationOf([=] { return what + " " + quoteText(className) + " without a description"; }), nullptr;
    const CanvasDescription &canvas = description->canvas;
    state->line(LineKind::Panel, [=] {
        return "control " + tokenText(*panel) + " " + quoteText(className) + " " + std::to_string(canvas.type) + " " +
               std::to_string(canvas.width) + " " + std::to_string(canvas.height) + " " + quoteText(label);
    });
    if (std::string(className) != "CanvasControl" || canvas.type != CONTROL_DESCRIPTION_CANVAS)
        return state->violationOf([=] { return what + " of a kind this host does not offer"; }), nullptr;
    if (canvas.width < 0 || canvas.height < 0) return state->violationOf([=] { return what + " with a negative size"; }), nullptr;
    if (state->user.script.failControlCreate.count(++state->user.controlCreates)) {
        state->line(LineKind::Panel, [=] { return "control " + tokenText(*panel) + " gave none"; });
        return nullptr;
    }
    std::unique_ptr<ControlRecord> control(new ControlRecord);
    control->api.draw = controlDraw;
    control->api.get = controlGet;
    control->api.set = controlSet;
    control->api.hostData = control.get();
    control->panel = panel;
    control->number = static_cast<int>(panel->controls.size()) + 1;
    control->left = 10;
    control->top = 10;
    for (const ControlRecord *above : panel->controls) control->top += above->height + 10;
    control->width = canvas.width;
    control->height = canvas.height;
    PanelControl *api = &control->api;
    registerHandle(api, control.get());
    panel->controls.push_back(control.get());
    state->handles.controls.push_back(std::move(control));
    return api;
}

}  // namespace

void paintPanel(ToolkitState &state, PanelRecord &panel) {
    Picture &surface = panelSurface(panel);
    surface.fillBox(0, 0, surface.width(), surface.height(), panelBackground);
    if (panel.draw) inCallback(state, [&] { panel.draw(reinterpret_cast<PanelId>(&panel), panel.userData, DRAW_RENDER); });
    // By index: a callback may add controls while they are painted.
    for (std::size_t at = 0; at < panel.controls.size() && panel.alive; ++at)
        paintControl(state, *panel.controls[at], DRAW_RENDER);
}

void installPanelTables(ToolkitTables &tables, GlobalLookup lookup) {
    installDrawTable(tables);
    installTrapSlots(tables.panelTable);
    tables.panelTable.create = guarded<create>;
    tables.panelTable.destroy = guarded<destroy>;
    tables.panelTable.open = guarded<open>;
    tables.panelTable.handleEvents = guarded<handleEvents>;
    tables.panelTable.close = guarded<close>;
    tables.panelTable.get = guarded<get>;
    tables.panelTable.set = guarded<set>;
    tables.panelTable.addControl = guarded<addControl>;
    tables.panelTable.drawFuncs = &tables.drawTable;
    tables.panelTable.globalFunction = lookup;
}
