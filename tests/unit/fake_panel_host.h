// A recording stand-in for the classic panel services, for unit tests of the
// panels: it keeps what is drawn and every panel call in order.
#ifndef VACUIZE_TESTS_FAKE_PANEL_HOST_H
#define VACUIZE_TESTS_FAKE_PANEL_HOST_H

#include <string.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "panels/panel_api.h"

// Stands behind a PanelServices table whose functions are static and get no context, so the
// constructor publishes the object through current() and each callback finds it there. Only one
// host can be in use at a time: a second one takes over current(), and destroying either clears
// it. A test hands services to the code under test, then reads drawing from pixels, boxes and
// texts and panel calls from calls. Drawing and calls are kept apart, so their order relative to
// each other is not recorded.
struct FakePanelHost {
    struct Pixel {
        int red, green, blue, x, y;
    };
    struct Box {
        int red, green, blue, x, y, width, height;
    };
    struct Text {
        std::string text;
        int colour, x, y;
    };

    // The services table holds the address of this object's own drawFuncs, so the table is good
    // only while the object lives and stays where it is.
    FakePanelHost() {
        current() = this;
        drawFuncs = {drawPixel, drawBox, textWidth, drawText, displayMetrics};
        services = {create, destroy, open, handleEvents, close, get, set, nullptr, &drawFuncs};
    }
    ~FakePanelHost() { current() = nullptr; }

    static FakePanelHost *&current() {
        static FakePanelHost *host = nullptr;
        return host;
    }

    // The IDs are the addresses of two private bytes: non-null, different from each other, and
    // used here only for comparison.
    PanelId ownPanel() { return reinterpret_cast<PanelId>(&ownToken); }
    PanelId parentPanel() { return reinterpret_cast<PanelId>(&parentToken); }

    // Text is measured as charWidth pixels a character.
    int charWidth = 6;
    DisplayMetrics metrics = {1280, 1024, {0, 0, 0, 0}, 14};
    bool createFails = false;
    int eventsResult = 0;
    std::function<void()> duringEvents;

    std::vector<Pixel> pixels;
    std::vector<Box> boxes;
    std::vector<Text> texts;
    std::vector<std::string> calls;
    std::string title;
    std::map<int, int> ownValues;
    std::map<int, int> parentValues;
    void *userData = nullptr;
    PanelDrawCallback drawCallback = nullptr;
    PanelKeyCallback keyCallback = nullptr;
    int metricsReads = 0;

    PanelServices services;
    PanelDrawFuncs drawFuncs;

    // Plays the host's repaint through whatever callback and user data were set, so the code under
    // test must have set PANEL_DRAW_CALLBACK first.
    void redraw() { drawCallback(ownPanel(), userData, 0); }

private:
    char ownToken = 0;
    char parentToken = 0;

    static FakePanelHost &host() { return *current(); }
    // An ID other than the own panel's, null included, is reported as "parent".
    std::string nameOf(PanelId panel) { return panel == ownPanel() ? "own" : "parent"; }

    static void drawPixel(PanelId, int r, int g, int b, int x, int y) {
        host().pixels.push_back({r, g, b, x, y});
    }
    static void drawBox(PanelId, int r, int g, int b, int x, int y, int w, int h) {
        host().boxes.push_back({r, g, b, x, y, w, h});
    }
    static int textWidth(PanelId, const char *text) {
        return host().charWidth * static_cast<int>(strlen(text));
    }
    static void drawText(PanelId, const char *text, int colour, int x, int y) {
        host().texts.push_back({text, colour, x, y});
    }
    static const DisplayMetrics *displayMetrics() {
        ++host().metricsReads;
        return &host().metrics;
    }
    // A services pointer other than this host's table is marked in the call text. The call and
    // title are recorded even when createFails makes the result null.
    static PanelId create(const char *title, PanelServices *services) {
        FakePanelHost &h = host();
        h.calls.push_back(std::string("create ") + title +
                          (services == &h.services ? "" : " (foreign table)"));
        h.title = title;
        return h.createFails ? nullptr : h.ownPanel();
    }
    static void destroy(PanelId panel) { host().calls.push_back("destroy " + host().nameOf(panel)); }
    static int open(PanelId panel, int flags) {
        host().calls.push_back("open " + host().nameOf(panel) + " " + std::to_string(flags));
        return 1;
    }
    // duringEvents runs after the call is recorded and before the result returns, so a test can
    // press keys or redraw in the middle of the modal run, and what that causes follows the
    // "events" entry.
    static int handleEvents(PanelId panel, int flags) {
        FakePanelHost &h = host();
        h.calls.push_back("events " + h.nameOf(panel) + " " + std::to_string(flags));
        if (h.duringEvents) h.duringEvents();
        return h.eventsResult;
    }
    static void close(PanelId panel) { host().calls.push_back("close " + host().nameOf(panel)); }
    // A tag that was not set reads as 0, because the map lookup creates the missing entry.
    static void get(PanelId panel, int tag, void *value) {
        FakePanelHost &h = host();
        h.calls.push_back("get " + h.nameOf(panel) + " " + std::to_string(tag));
        std::map<int, int> &values = panel == h.ownPanel() ? h.ownValues : h.parentValues;
        *static_cast<int *>(value) = values[tag];
    }
    // The value parameter has two meanings: for the callbacks and the user data it is the pointer
    // itself, for other tags it points to an int. Only the int case may be dereferenced, and only
    // its entry ends in the value.
    static void set(PanelId panel, int tag, void *value) {
        FakePanelHost &h = host();
        std::string call = "set " + h.nameOf(panel) + " " + std::to_string(tag);
        switch (tag) {
        case PANEL_DRAW_CALLBACK:
            h.drawCallback = reinterpret_cast<PanelDrawCallback>(value);
            break;
        case PANEL_KEY_CALLBACK:
            h.keyCallback = reinterpret_cast<PanelKeyCallback>(value);
            break;
        case PANEL_USER_DATA:
            h.userData = value;
            break;
        default:
            h.ownValues[tag] = *static_cast<int *>(value);
            call += " " + std::to_string(*static_cast<int *>(value));
            break;
        }
        h.calls.push_back(call);
    }
};

#endif
