// The non-modal panel that shows the run's progress as a bar with a status
// text, and asks for confirmation when the user closes it during the work.
#ifndef VACUIZE_PANELS_PROGRESS_PANEL_H
#define VACUIZE_PANELS_PROGRESS_PANEL_H

#include <stdint.h>

#include "common/owned_text.h"
#include "abi/panel_api.h"
#include "abi/host_api.h"

enum : int {
    PROGRESS_CANVAS_WIDTH = 400,
    PROGRESS_CANVAS_HEIGHT = 20,
    // Room for one status line, terminator included.
    STATUS_TEXT_SIZE = 1024,
    // What openPanel answers besides the host's open result.
    PROGRESS_OPEN_FAILED = -1,
    PROGRESS_ALREADY_OPEN = 1,
};

class ProgressPanel {
public:
    ProgressPanel(GlobalLookup globalLookup, int32_t total);
    ~ProgressPanel();
    ProgressPanel(const ProgressPanel &) = delete;
    ProgressPanel &operator=(const ProgressPanel &) = delete;

    // PROGRESS_ALREADY_OPEN, PROGRESS_OPEN_FAILED when no panel can be had,
    // otherwise the host's open result.
    int32_t openPanel(const char *title);
    // False exactly when the user has just confirmed the abort.
    bool step();
    void closePanel();
    // Canvas draw callback; the user data is the ProgressPanel.
    static void drawBar(PanelControl *control, void *userData, int drawMode);

    // The host's lookup and the services found through it at construction;
    // a null service means the host does not offer it.
    GlobalLookup globalLookup;
    HostMessages *messages;
    PanelServices *panelServices;
    // The host panel while it exists, owned here; null when none.
    PanelId panel;
    // The bar's canvas, owned by the panel and dead with it; null when none.
    PanelControl *canvas;
    // The bar's scale: current of total items done.
    int32_t total;
    int32_t current;
    // The line shown under the bar, written in place by whoever shows one
    // (an object's status per step, without a heap request); empty shows
    // nothing.
    char status[STATUS_TEXT_SIZE];
    // True from a successful open until the close or a confirmed abort.
    bool isOpen;
    // The abort question's texts, owned; null ones fall back to the default.
    OwnedText abortTitle;
    OwnedText abortText1;
    OwnedText abortText2;

private:
    void destroyPanel();
    void showError(const char *text);
};

#endif
