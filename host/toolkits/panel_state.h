// Part of the stand-in host's toolkits/: the classic panel and form services the plug-in draws its panels with.
// What the panel toolkits keep for one session: every panel, control and form
// handed out (kept for the whole run, so that a stale handle is looked up and
// reported rather than followed), the scripted user and the pictures.
#ifndef STANDIN_PANEL_STATE_H
#define STANDIN_PANEL_STATE_H

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "pictures/font.h"
#include "toolkits/form_hints.h"
#include "panels/panel_api.h"
#include "toolkits/panel_host.h"
#include "user/panel_script.h"
#include "pictures/picture.h"
#include "session/session.h"

struct PanelRecord;

struct ControlRecord {
    PanelControl api;  // what the plug-in holds and calls through
    PanelRecord *panel = nullptr;
    int number = 0;    // within its panel, from 1
    int left = 0, top = 0, width = 0, height = 0;
    CanvasDrawCallback draw = nullptr;
    ControlEventCallback event = nullptr;
    void *userData = nullptr;
};

struct PanelRecord {
    int activation = 0;
    int token = 0;
    std::string title;
    bool alive = true;
    bool open = false;
    int left = 0, top = 0;
    int width = -1, height = -1;  // -1 until the plug-in sets them
    PanelDrawCallback draw = nullptr;
    PanelKeyCallback key = nullptr;
    void *userData = nullptr;
    std::vector<ControlRecord *> controls;
    Picture picture;
    bool drawn = false;
    bool painted = true;  // false: drawing goes to the empty picture below
    Picture unpainted;
    long long pendingPixels = 0;
};

struct FormField {
    std::uint32_t id = 0;
    std::string label;
    std::string controlClass;
    bool hasText = true;     // false once the user clears a text
    std::string text;
    std::int32_t number = 0;
    bool isText() const { return controlClass == "string"; }
    bool isSwitch() const { return controlClass == "iBoolean"; }
    bool isButton() const { return controlClass == "vButton"; }
};

struct FormRecord {
    int activation = 0;
    int token = 0;
    bool alive = true;
    std::vector<FormField> fields;  // fixed at create: get hands out pointers into it
    FormHints hints;
    const FormHint *lastHintList = nullptr;  // as given, for a host that reads it again at post
    Picture picture;
    bool shown = false;
};

// A picture kept from a named moment of the run.
struct PictureMoment {
    int activation = 0;
    std::string name;
    Picture picture;
};

struct ToolkitState {
    explicit ToolkitState(HostSession &owner);

    HostSession &session;
    PanelScript script;
    int activation = 0;
    int panelTokens = 0;
    int formTokens = 0;
    int panelCreates = 0;
    int controlCreates = 0;
    int polls = 0;
    std::size_t nextFormAction = 0;
    // What the scenario asked for that the panels cannot do (a label no
    // control has): the scenario's fault, not the plug-in's.
    std::vector<std::string> scenarioErrors;
    std::vector<int> aboutKeys;  // keys for a modal panel: the press's under way, else the script's modal keys

    std::vector<std::unique_ptr<PanelRecord>> panels;
    std::vector<std::unique_ptr<ControlRecord>> controls;
    std::vector<std::unique_ptr<FormRecord>> forms;
    std::map<const void *, PanelRecord *> panelByHandle;
    std::map<const void *, ControlRecord *> controlByHandle;
    std::map<const void *, FormRecord *> formByHandle;
    std::vector<PictureMoment> moments;
    std::size_t panelsWritten = 0, formsWritten = 0, momentsWritten = 0;

    PanelServices panelTable;
    PanelDrawFuncs drawTable;
    FormServices formTable;
    DisplayMetrics metrics;
    std::unique_ptr<PanelFont> font;

    void line(LineKind kind, const std::string &rest) { session.transcript.add(kind, rest); }
    void violation(const std::string &what) { session.violation(what); }
    // Writes the counted pixel calls out as one line per panel.
    void flushPixels();
    PanelFont &textFont();
};

// The state of the session whose activation is running, else null after
// recording a violation (when there is a session to record it in). Flushes
// the counted pixels, since the caller is about to write a line.
ToolkitState *enterPanelCall(const char *what);
// The same without the flush and the lines, for the pixel calls.
ToolkitState *enterPixelCall();

// Looks a handle up: null, with a violation recorded, for one never given
// out, already destroyed or left from an earlier activation.
PanelRecord *findPanel(ToolkitState &state, PanelId panel, const char *what);
FormRecord *findForm(ToolkitState &state, FormId form, const char *what);

void installPanelTables(ToolkitState &state);
void installDrawTable(ToolkitState &state);
void installFormTable(ToolkitState &state);

// The panel's size as laid out: what the plug-in set, else room for its controls.
int panelWidth(const PanelRecord &panel);
int panelHeight(const PanelRecord &panel);
// The panel's picture at its current size, started afresh when the size changed.
Picture &panelSurface(PanelRecord &panel);

// The panel as the user sees it: its picture in a window with its title.
Picture panelWindow(ToolkitState &state, PanelRecord &panel);

// Host palette colours for text; false for an index the host does not have.
bool paletteColour(int index, Rgb *colour);
extern const Rgb panelBackground;

// Runs the scripted user's form actions inside the form's modal run; 1 when
// the user accepted.
int runFormUser(ToolkitState &state, FormRecord &form);
void drawForm(ToolkitState &state, FormRecord &form);

std::string hexId(std::uint32_t id);

#endif
