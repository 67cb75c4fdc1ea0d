// Part of the stand-in host's toolkits/: the classic panel and form services the plug-in draws its panels with.
// What the toolkits keep of each panel, control and form they hand out.
// Each record knows the toolkits it belongs to, so a call given a handle
// finds its record, and through it all of its state, in one step.
#ifndef STANDIN_TOOLKIT_RECORDS_H
#define STANDIN_TOOLKIT_RECORDS_H

#include <cstdint>
#include <string>
#include <vector>

#include "abi/panel_api.h"
#include "pictures/picture.h"
#include "toolkits/form_hints.h"

struct ToolkitState;
struct PanelRecord;

struct ControlRecord {
    PanelControl api;                // what the plug-in holds and calls through
    PanelRecord *panel = nullptr;    // the owning panel; never null
    int number = 0;                  // within its panel, from 1
    int left = 0, top = 0, width = 0, height = 0;
    CanvasDrawCallback draw = nullptr;     // the plug-in's; null when unset
    ControlEventCallback event = nullptr;  // the plug-in's; null when unset
    void *userData = nullptr;              // handed back to the callbacks
};

struct PanelRecord {
    ToolkitState *toolkit = nullptr;  // the owner; never null
    int activation = 0;               // the activation that created it
    int token = 0;                    // the panel's number in transcripts, from 1
    std::string title;
    bool alive = true;                // false once destroyed or left at the end
    bool open = false;
    int left = 0, top = 0;
    int width = -1, height = -1;      // -1 until the plug-in sets them
    PanelDrawCallback draw = nullptr; // the plug-in's; null when unset
    PanelKeyCallback key = nullptr;   // the plug-in's; null when unset
    void *userData = nullptr;         // handed back to the callbacks
    std::vector<ControlRecord *> controls;  // owned by the toolkits' handles
    Picture picture;                  // what the panel shows, without its window
    bool drawn = false;               // the picture holds a drawing
    bool painted = true;              // false: drawing goes to the empty picture below
    Picture unpainted;
    long long pendingPixels = 0;      // pixel calls not yet written as a line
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
    ToolkitState *toolkit = nullptr;  // the owner; never null
    int activation = 0;               // the activation that created it
    int token = 0;                    // the form's number in transcripts, from 1
    bool alive = true;                // false once destroyed or left at the end
    std::vector<FormField> fields;    // fixed at create: get hands out pointers into it
    FormHints hints;
    const FormHint *lastHintList = nullptr;  // as given, for a host that reads it again at post
    Picture picture;                  // the form as last shown
    bool shown = false;
};

#endif
