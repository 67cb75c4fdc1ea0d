// The host's two panel toolkits, classic panels ("LWPanelServices") and forms
// ("LWXPanel"), laid out field by field as the host lays them out (32-bit
// Windows and 64-bit). The stand-in host compiles against this header too,
// so it is the contract of both sides.
//
// As with the scene services, every table runs from its first field up to at
// least the last one the plug-in uses, unused fields keep their real types,
// and the offset checks at the end fail the build if a field moves. Every
// call is made on the host's thread, inside an activation.
#ifndef VACUIZE_PANELS_PANEL_API_H
#define VACUIZE_PANELS_PANEL_API_H

#include <stddef.h>
#include <stdint.h>

#include "abi/host_api.h"

extern "C" {

// ---- Classic panels -------------------------------------------------------

typedef struct HostPanel *PanelId;  // opaque; never dereferenced; 0 is none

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
    PANEL_EVENTS_POLL = 0,           // handle events once
    PANEL_EVENTS_BLOCK = 3,          // handle events until the panel is closed
    PANEL_OPEN_PASS_ALL_KEYS = 16,   // Enter and Esc reach the key callback; open returns at once
    PANEL_CLOSED = -1,               // what handle events answers once the user closed it
};

enum DrawMode : int {
    DRAW_ERASE = 0,
    DRAW_RENDER = 1,
    DRAW_GHOST = 2,
    DRAW_REFRESH = 3,
};

typedef void (*PanelDrawCallback)(PanelId panel, void *userData, int drawMode);
typedef void (*PanelKeyCallback)(PanelId panel, void *userData, uint16_t key);

enum ControlValueType : int32_t {
    // The only code the plug-in sends: integers and pointers alike, since
    // the host has no pointer code (4 would mean a distance).
    CONTROL_VALUE_INTEGER = 2,
};

struct ControlIntegerValue {
    int32_t type;   // CONTROL_VALUE_INTEGER
    int32_t value;
};

struct ControlPointerValue {
    int32_t type;   // CONTROL_VALUE_INTEGER as well
    void *pointer;  // shares the integer's four bytes on 32-bit Windows
};

// What a control's get and set exchange: the host's 40-byte union of
// records that all begin with their type code. A get may fill more than the
// integer, so always hand over a whole record.
union alignas(8) ControlValue {
    int32_t type;
    ControlIntegerValue integer;
    ControlPointerValue pointer;
    unsigned char bytes[40];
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
    CONTROL_DESCRIPTION_CANVAS = 19,
};

struct PanelControl;
typedef void (*CanvasDrawCallback)(PanelControl *control, void *userData, int drawMode);
typedef void (*ControlEventCallback)(PanelControl *control, void *userData);

// A control lives inside its panel, which owns it, and carries its own
// operations; it dies with the panel.
struct PanelControl {
    void (*draw)(PanelControl *control, int drawMode);
    void (*get)(PanelControl *control, int tag, ControlValue *value);
    void (*set)(PanelControl *control, int tag, ControlValue *value);
    void *hostData;  // the host's own; never touched by the plug-in
};

struct CanvasDescription {
    int32_t type;  // CONTROL_DESCRIPTION_CANVAS
    int32_t width;
    int32_t height;
};

// Add control's description: the host's union of one record per control
// kind. Hand over a whole zeroed union.
union ControlDescription {
    int32_t type;
    CanvasDescription canvas;
    struct {
        int32_t type;
        int32_t numbers[2];
        void *pointers[4];
    } largest;  // sizes the union as the host does
};

// Eight 32-bit fields, owned by the host; valid for the activation.
struct DisplayMetrics {
    int32_t screenWidth;
    int32_t screenHeight;
    int32_t pixelWidth;
    int32_t pixelHeight;
    int32_t colours;
    int32_t depth;
    int32_t textHeight;
    int32_t textAscent;
};

enum PaletteColour : int {
    COLOUR_BLACK_TEXT = 4139,
    COLOUR_STATUS_TEXT = 4140,
    COLOUR_YELLOW_TEXT = 4146,
};

// The drawing functions; they draw into the panel given. Colours of the RGB
// calls are 0 to 255 each; text colours are palette indices.
struct PanelDrawFuncs {
    void (*palettePixel)(PanelId panel, int colour, int x, int y);  // not used
    void (*rgbPixel)(PanelId panel, int red, int green, int blue, int x, int y);
    void (*paletteLine)(PanelId panel, int colour, int x, int y, int x2, int y2);  // not used
    void (*paletteBox)(PanelId panel, int colour, int x, int y, int width, int height);  // not used
    void (*rgbBox)(PanelId panel, int red, int green, int blue, int x, int y,
                   int width, int height);
    void (*drawBorder)(PanelId panel, int indent, int x, int y, int width, int height);  // not used
    // In pixels.
    int (*textWidth)(PanelId panel, const char *text);
    void (*drawText)(PanelId panel, const char *text, int colour, int x, int y);
    const DisplayMetrics *(*displayMetrics)(void);
};

// "LWPanelServices"
struct PanelServices {
    static constexpr const char *serviceName = "LWPanelServices";
    // The panel, or 0 when it cannot be made; services is this table itself.
    PanelId (*create)(const char *title, PanelServices *services);
    // Destroys the panel and its controls; the handle is dead afterwards.
    void (*destroy)(PanelId panel);
    int (*open)(PanelId panel, int flags);
    // 0 while still open, PANEL_CLOSED once closed.
    int (*handleEvents)(PanelId panel, int flags);
    void (*draw)(PanelId panel, int drawMode);  // not used
    void (*close)(PanelId panel);
    // Tags 0 to 3 pass a pointer to an int; 7, 12 and 13 pass the callback or
    // user data itself.
    void (*get)(PanelId panel, int tag, void *value);
    void (*set)(PanelId panel, int tag, void *value);
    // The control, owned by the panel, or 0 when it cannot be made.
    PanelControl *(*addControl)(PanelId panel, const char *className,
                                ControlDescription *description, const char *label);
    PanelControl *(*nextControl)(PanelId panel, PanelControl *control);  // not used
    PanelDrawFuncs *drawFuncs;  // host-owned, valid for the table's whole life
    void *userData;             // not used
    GlobalLookup globalFunction;  // not used
};

// ---- Forms ------------------------------------------------------------------

typedef struct HostForm *FormId;  // opaque; never dereferenced; 0 is none

typedef uintptr_t FormHint;  // hint lists are flat lists of pointer-sized words

enum : uint32_t {
    FORM_TYPE_FORM = 2,  // the create type of a form (1 is a view)
    FORM_HINT_TITLE = 0x3D000B03u,
    FORM_HINT_GROUP = 0x3D01FE81u,
    FORM_HINT_BUTTON = 0x3D015F02u,
};

// Rows of the create and describe tables; a row of zeros ends each table.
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

enum : int { FORM_POST_ACCEPTED = 1 };

// "LWXPanel"
struct FormServices {
    static constexpr const char *serviceName = "LWXPanel";
    int32_t version;  // not used
    // Not used, and of no declared type: the form toolkit's drawing table is
    // not the classic one, so nothing can be called through this pointer.
    const void *drawFuncs;
    // The form, or 0 when it cannot be made; the rows are read at the call.
    FormId (*create)(int type, const FormControlRow *controls);
    // Destroys the form; every pointer it handed out dies with it.
    void (*destroy)(FormId form);
    // In a form the getter and setter are null.
    void (*describe)(FormId form, const FormDataRow *data, void *getter, void *setter);
    void (*hint)(FormId form, uint32_t id, const FormHint *hints);
    void *(*getData)(FormId form, uint32_t id);            // not used
    void (*setData)(FormId form, uint32_t id, void *data);  // not used
    // A text, or a pointer to a 32-bit int, owned by the form; null when
    // unset. Valid until the form is destroyed.
    void *(*getValue)(FormId form, uint32_t id);
    // The form copies the text or the int at the call.
    void (*setValue)(FormId form, uint32_t id, void *value);
    void (*viewInstance)(FormId form, void *instance);  // not used
    void (*viewRefresh)(FormId form);                   // not used
    // Modal; FORM_POST_ACCEPTED when the user accepted, 0 when cancelled or
    // failed.
    int (*post)(FormId form);
    int (*openForm)(FormId form);  // not used: the form is only run modally
};

}  // extern "C"

// ---- Layout checks ------------------------------------------------------------

HOST_ABI_OFFSET(ControlIntegerValue, value, 4, 4);
HOST_ABI_OFFSET(ControlPointerValue, pointer, 4, 8);
HOST_ABI_OFFSET(ControlValue, integer.value, 4, 4);
HOST_ABI_OFFSET(ControlValue, pointer.pointer, 4, 8);
static_assert(sizeof(ControlValue) == 40 && alignof(ControlValue) == 8,
              "ControlValue is the host's 40-byte, 8-aligned union");
HOST_ABI_OFFSET(CanvasDescription, width, 4, 4);
HOST_ABI_OFFSET(CanvasDescription, height, 8, 8);
HOST_ABI_SIZE(ControlDescription, 28, 48);

HOST_ABI_OFFSET(PanelControl, get, 4, 8);
HOST_ABI_OFFSET(PanelControl, set, 8, 16);
HOST_ABI_OFFSET(PanelControl, hostData, 12, 24);

HOST_ABI_OFFSET(DisplayMetrics, screenWidth, 0, 0);
HOST_ABI_OFFSET(DisplayMetrics, screenHeight, 4, 4);
HOST_ABI_OFFSET(DisplayMetrics, textHeight, 24, 24);
HOST_ABI_SIZE(DisplayMetrics, 32, 32);

HOST_ABI_OFFSET(PanelDrawFuncs, rgbPixel, 4, 8);
HOST_ABI_OFFSET(PanelDrawFuncs, rgbBox, 16, 32);
HOST_ABI_OFFSET(PanelDrawFuncs, textWidth, 24, 48);
HOST_ABI_OFFSET(PanelDrawFuncs, drawText, 28, 56);
HOST_ABI_OFFSET(PanelDrawFuncs, displayMetrics, 32, 64);
HOST_ABI_SIZE(PanelDrawFuncs, 36, 72);

HOST_ABI_OFFSET(PanelServices, create, 0, 0);
HOST_ABI_OFFSET(PanelServices, destroy, 4, 8);
HOST_ABI_OFFSET(PanelServices, open, 8, 16);
HOST_ABI_OFFSET(PanelServices, handleEvents, 12, 24);
HOST_ABI_OFFSET(PanelServices, close, 20, 40);
HOST_ABI_OFFSET(PanelServices, get, 24, 48);
HOST_ABI_OFFSET(PanelServices, set, 28, 56);
HOST_ABI_OFFSET(PanelServices, addControl, 32, 64);
HOST_ABI_OFFSET(PanelServices, drawFuncs, 40, 80);
HOST_ABI_OFFSET(PanelServices, globalFunction, 48, 96);
HOST_ABI_SIZE(PanelServices, 52, 104);

HOST_ABI_OFFSET(FormControlRow, label, 4, 8);
HOST_ABI_OFFSET(FormControlRow, controlClass, 8, 16);
HOST_ABI_SIZE(FormControlRow, 12, 24);
HOST_ABI_OFFSET(FormDataRow, name, 4, 8);
HOST_ABI_OFFSET(FormDataRow, dataType, 8, 16);
HOST_ABI_SIZE(FormDataRow, 12, 24);
static_assert(sizeof(FormHint) == sizeof(void *), "hint words are pointer-sized");

HOST_ABI_OFFSET(FormServices, create, 8, 16);
HOST_ABI_OFFSET(FormServices, destroy, 12, 24);
HOST_ABI_OFFSET(FormServices, describe, 16, 32);
HOST_ABI_OFFSET(FormServices, hint, 20, 40);
HOST_ABI_OFFSET(FormServices, getValue, 32, 64);
HOST_ABI_OFFSET(FormServices, setValue, 36, 72);
HOST_ABI_OFFSET(FormServices, post, 48, 96);
HOST_ABI_SIZE(FormServices, 56, 112);

#endif
