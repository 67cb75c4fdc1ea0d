// The host's two panel toolkits as this module uses them: classic panels
// ("LWPanelServices") and forms ("LWXPanel"). The stand-in host includes this
// header too, so both sides agree on every record.
#ifndef VACUIZE_PANELS_PANEL_API_H
#define VACUIZE_PANELS_PANEL_API_H

#include <stdint.h>

extern "C" {

// ---- Classic panels -------------------------------------------------------

typedef struct HostPanel *PanelId;  // opaque; never dereferenced

enum PanelTag : int {
    PANEL_LEFT = 0,
    PANEL_TOP = 1,
    PANEL_WIDTH = 2,
    PANEL_HEIGHT = 3,
    PANEL_DRAW_CALLBACK = 7,
    PANEL_USER_DATA = 12,
    PANEL_KEY_CALLBACK = 13,
};

enum PanelFlags : int {
    PANEL_EVENTS_POLL = 0,     // handle events once; -1 when the user closed it
    PANEL_EVENTS_BLOCK = 3,    // handle events until the panel is closed
    PANEL_OPEN_NO_WAIT = 16,   // open shows the panel and returns at once
};

typedef void (*PanelDrawCallback)(PanelId panel, void *userData, int drawMode);
typedef void (*PanelKeyCallback)(PanelId panel, void *userData, uint16_t key);

enum ControlValueType : int32_t {
    CONTROL_VALUE_INTEGER = 2,
    CONTROL_VALUE_POINTER = 4,
};

// What a control's get and set exchange: an integer or a pointer.
struct ControlValue {
    int32_t type;
    int32_t intValue;
    void *pointerValue;
};

enum ControlTag : int {
    CONTROL_LEFT = 5,
    CONTROL_TOP = 6,
    CONTROL_WIDTH = 7,
    CONTROL_HEIGHT = 8,
    CONTROL_DRAW_CALLBACK = 13,
    CONTROL_EVENT_CALLBACK = 14,
    CONTROL_USER_DATA = 16,
};

enum : int {
    CONTROL_REDRAW = 3,
    CONTROL_DESCRIPTION_CANVAS = 19,
};

struct PanelControl;
typedef void (*CanvasDrawCallback)(PanelControl *control, void *userData);
typedef void (*ControlEventCallback)(PanelControl *control, void *userData);

// A control lives inside its panel and carries its own operations.
struct PanelControl {
    void (*draw)(PanelControl *control, int mode);
    void (*get)(PanelControl *control, int tag, ControlValue *value);
    void (*set)(PanelControl *control, int tag, ControlValue *value);
    void *hostData;
};

struct ControlDescription {
    int32_t type;   // CONTROL_DESCRIPTION_CANVAS
    int32_t width;
    int32_t height;
};

struct DisplayMetrics {
    int32_t screenWidth;
    int32_t screenHeight;
    int32_t reserved[4];
    int32_t textHeight;
};

enum PaletteColour : int {
    COLOUR_BLACK_TEXT = 4139,
    COLOUR_STATUS_TEXT = 4140,
    COLOUR_YELLOW_TEXT = 4146,
};

struct PanelDrawFuncs {
    void (*drawPixel)(PanelId panel, int red, int green, int blue, int x, int y);
    void (*drawBox)(PanelId panel, int red, int green, int blue, int x, int y,
                    int width, int height);
    int (*textWidth)(PanelId panel, const char *text);
    void (*drawText)(PanelId panel, const char *text, int colour, int x, int y);
    const DisplayMetrics *(*displayMetrics)(void);
};

// "LWPanelServices"
struct PanelServices {
    PanelId (*create)(const char *title, PanelServices *services);
    void (*destroy)(PanelId panel);
    int (*open)(PanelId panel, int flags);
    int (*handleEvents)(PanelId panel, int flags);
    void (*close)(PanelId panel);
    // Tags 0 to 3 pass a pointer to an int; 7, 12 and 13 pass the callback or
    // user data itself.
    void (*get)(PanelId panel, int tag, void *value);
    void (*set)(PanelId panel, int tag, void *value);
    PanelControl *(*addControl)(PanelId panel, const char *className,
                                ControlDescription *description, const char *label);
    PanelDrawFuncs *drawFuncs;
};

// ---- Forms ------------------------------------------------------------------

typedef struct HostForm *FormId;  // opaque; never dereferenced

typedef uintptr_t FormHint;  // hint lists are flat lists of pointer-sized words

enum : uint32_t {
    FORM_TYPE_VIEW = 2,
    FORM_HINT_TITLE = 0x3D000B03u,
    FORM_HINT_GROUP = 0x3D01FE81u,
    FORM_HINT_BUTTON = 0x3D015F02u,
};

struct FormControlRow {
    uint32_t id;
    const char *label;
    const char *controlClass;
};

struct FormDataRow {
    uint32_t id;
    const char *name;
    const char *dataType;
};

typedef void (*FormButtonCallback)(FormId form, int controlId);

// "LWXPanel"
struct FormServices {
    FormId (*create)(int type, const FormControlRow *controls);
    void (*describe)(FormId form, const FormDataRow *data, void *getter, void *setter);
    void (*hint)(FormId form, uint32_t id, const FormHint *hints);
    void (*setValue)(FormId form, uint32_t id, void *value);
    int (*post)(FormId form);  // modal; 1 when the user accepted
    void *(*getValue)(FormId form, uint32_t id);
    void (*destroy)(FormId form);
};

}  // extern "C"

#endif
