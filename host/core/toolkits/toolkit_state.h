// Part of the stand-in host's toolkits/: the classic panel and form services the plug-in draws its panels with.
// What the panel toolkits keep for one session, one part for each concern:
// the tables served, every handle given out, the scripted user's place, the
// pictures kept and the font.
#ifndef STANDIN_TOOLKIT_STATE_H
#define STANDIN_TOOLKIT_STATE_H

#include <memory>
#include <string>
#include <vector>

#include "abi/panel_api.h"
#include "pictures/font.h"
#include "record/call_record.h"
#include "toolkits/picture_book.h"
#include "toolkits/toolkit_records.h"
#include "user/scripted_user.h"

// The function tables handed to the plug-in, and the display they describe.
struct ToolkitTables {
    PanelServices panelTable;
    PanelDrawFuncs drawTable;
    FormServices formTable;
    DisplayMetrics metrics;
    ToolkitTables();
};

// Every panel, control and form handed out, kept for the whole session so
// that a stale handle is looked up and reported rather than followed.
struct ToolkitHandles {
    std::vector<std::unique_ptr<PanelRecord>> panels;
    std::vector<std::unique_ptr<ControlRecord>> controls;
    std::vector<std::unique_ptr<FormRecord>> forms;
    int panelTokens = 0;  // numbers given to panels in this activation
    int formTokens = 0;   // numbers given to forms in this activation
    ToolkitHandles() = default;
    ToolkitHandles(const ToolkitHandles &) = delete;
    ToolkitHandles &operator=(const ToolkitHandles &) = delete;
    ~ToolkitHandles();  // forgets every handle in the registry
};

struct ToolkitState {
    ToolkitState(CallRecord &owner, GlobalLookup lookup);

    CallRecord &record;  // the owning session's
    int activation = 0;    // the running (or last) activation, from 1
    ToolkitTables tables;
    ToolkitHandles handles;
    ScriptedUser user;
    PictureBook pictures;
    std::unique_ptr<PanelFont> font;  // at the display's text height; made on first use
    bool pixelsPending = false;       // some panel counts pixel calls not yet written

    // The text is made only when an observer wants the kind.
    template <class MakeText>
    void line(LineKind kind, MakeText makeText) {
        record.line(kind, makeText);
    }
    void violation(const std::string &what) { record.violation(what); }
    template <class MakeText>
    void violationOf(MakeText makeText) {
        record.violationOf(makeText);
    }
    // Writes the counted pixel calls out as one line per panel; a test of
    // one flag when there are none, as at almost every call.
    void flushPixels() {
        if (pixelsPending) writePixelLines();
    }
    PanelFont &textFont();

private:
    void writePixelLines();
};

#endif
