/*
 * Keeps a host panel with one canvas on screen and paints a progress bar on it through a draw
 * callback. openPanel builds both, ties the canvas to this object and opens the panel; each step
 * then asks for a redraw, lets the host handle events once and turns a user's close into a yes/no
 * question. The counters and status text are written from outside and picked up when drawBar runs.
 * Until openPanel has set isOpen, step does nothing and answers true. A closed panel still exists
 * until the next openPanel or the destructor destroys it.
 */
#include "panels/progress_panel.h"

#include "common/memory.h"
#include "panels/draw_table.h"

static const char *const defaultAbortText = "Abort Processing?";

// The bar inside the canvas: a frame box one pixel in from the canvas's top
// and bottom, the filled part one pixel in from the frame's left, and the
// status text over it.
enum : int {
    BAR_INSET = 1,
    STATUS_LEFT = 3,
    STATUS_TOP = 2,
};
static const RgbColour barFrame = {132, 130, 132};
static const RgbColour barFill = {0, 60, 150};

ProgressPanel::ProgressPanel(GlobalLookup globalLookup, int32_t total)
    : globalLookup(globalLookup),
      messages(nullptr),
      panelServices(nullptr),
      panel(nullptr),
      canvas(nullptr),
      total(total),
      current(0),
      status(),
      isOpen(false),
      abortTitle(nullptr),
      abortText1(nullptr),
      abortText2(nullptr) {
    messages = lookupService<HostMessages>(globalLookup);
    panelServices = lookupService<PanelServices>(globalLookup);
}

ProgressPanel::~ProgressPanel() {
    // After a confirmed abort isOpen is already false, so only the destroy below remains to be
    // done.
    if (isOpen) closePanel();
    destroyPanel();
    setOwnedText(abortTitle, nullptr);
    setOwnedText(abortText1, nullptr);
    setOwnedText(abortText2, nullptr);
}

// Both pointers are cleared together because the canvas dies with its panel; a repeated call finds
// null and does nothing.
void ProgressPanel::destroyPanel() {
    if (panel && panelServices) panelServices->destroy(panel);
    panel = nullptr;
    canvas = nullptr;
}

void ProgressPanel::showError(const char *text) {
    if (messages) messages->error(text, nullptr);
}

static void setControlPointer(PanelControl *control, int tag, void *pointer) {
    ControlValue value = {};
    value.pointer.type = CONTROL_VALUE_INTEGER;
    value.pointer.pointer = pointer;
    control->set(control, tag, &value);
}

int32_t ProgressPanel::openPanel(const char *title) {
    // After a conversion that was not aborted, restoreSelection gets this answer and carries on in
    // the same panel with new counters.
    if (isOpen) return PROGRESS_ALREADY_OPEN;
    // A closed or aborted panel is still held here, and its handle would be lost if create
    // overwrote it.
    destroyPanel();
    if (panelServices) panel = panelServices->create(title, panelServices);
    if (panel) {
        ControlDescription description = {};
        description.canvas.type = CONTROL_DESCRIPTION_CANVAS;
        description.canvas.width = PROGRESS_CANVAS_WIDTH;
        description.canvas.height = PROGRESS_CANVAS_HEIGHT;
        canvas = panelServices->addControl(panel, "CanvasControl", &description, "");
        // A panel without its canvas cannot show progress: same as no panel.
        if (!canvas) destroyPanel();
    }
    if (!panel) {
        showError("Error creating progress panel, aborting");
        return PROGRESS_OPEN_FAILED;
    }
    // Set before the draw callback, since drawBar dereferences the user data without a check.
    setControlPointer(canvas, CONTROL_USER_DATA, this);
    setControlPointer(canvas, CONTROL_EVENT_CALLBACK, nullptr);
    CanvasDrawCallback draw = &ProgressPanel::drawBar;
    setControlPointer(canvas, CONTROL_DRAW_CALLBACK, reinterpret_cast<void *>(draw));
    isOpen = true;
    return panelServices->open(panel, PANEL_OPEN_PASS_ALL_KEYS);
}

bool ProgressPanel::step() {
    if (!isOpen) return true;
    canvas->draw(canvas, DRAW_REFRESH);
    if (panelServices->handleEvents(panel, PANEL_EVENTS_POLL) != PANEL_CLOSED) return true;
    // Without a message service the question cannot be asked; the user's
    // close then stands as the answer.
    bool confirmed = true;
    if (messages) {
        confirmed = messages->yesNo(abortTitle ? abortTitle : defaultAbortText,
                                    abortText1 ? abortText1 : defaultAbortText,
                                    abortText2) == MESSAGE_ANSWER_YES;
    }
    if (confirmed) {
        // convertSelection reads this flag to tell an abort from a finished walk, and openPanel
        // can build a new panel once it is false.
        isOpen = false;
        return false;
    }
    // The user's close did not destroy the panel, so after a "no" the same one is opened again.
    panelServices->open(panel, PANEL_OPEN_PASS_ALL_KEYS);
    return true;
}

void ProgressPanel::closePanel() {
    if (panel && panelServices) panelServices->close(panel);
    isOpen = false;
}

static int32_t readControlInt(PanelControl *control, int tag) {
    ControlValue value = {};
    value.integer.type = CONTROL_VALUE_INTEGER;
    control->get(control, tag, &value);
    return value.integer.value;
}

// current / total of the span, truncated; it never runs past the frame, nor
// backwards, whatever the counters say.
static int32_t fillWidth(int32_t current, int32_t total, int32_t span) {
    if (total == 0 || span <= 0) return 0;
    // Worked in double so that current times span cannot overflow: 1 of 3 over a span of 398 gives
    // 132.67, drawn as 132.
    double wanted = static_cast<double>(current) / total * span;
    // Both limits are tested before the cast, because converting a double outside the int32_t
    // range is undefined.
    if (wanted >= span) return span;
    if (wanted <= 0) return 0;
    return static_cast<int32_t>(wanted);
}

void ProgressPanel::drawBar(PanelControl *control, void *userData, int) {
    const ProgressPanel *self = static_cast<const ProgressPanel *>(userData);
    int32_t x = readControlInt(control, CONTROL_LEFT);
    int32_t y = readControlInt(control, CONTROL_TOP);
    int32_t w = readControlInt(control, CONTROL_WIDTH);
    int32_t h = readControlInt(control, CONTROL_HEIGHT);
    PanelDrawFuncs *draw = self->panelServices->drawFuncs;
    const int32_t barHeight = h - 2 * BAR_INSET;
    // The order matters: the fill covers part of this box, and the text comes last so that neither
    // hides it.
    draw->rgbBox(self->panel, barFrame.red, barFrame.green, barFrame.blue, x, y + BAR_INSET, w, barHeight);
    int32_t fill = fillWidth(self->current, self->total, w - 2 * BAR_INSET);
    draw->rgbBox(self->panel, barFill.red, barFill.green, barFill.blue, x + BAR_INSET, y + BAR_INSET, fill,
                 barHeight);
    if (self->status[0]) {
        draw->drawText(self->panel, self->status, COLOUR_STATUS_TEXT, x + STATUS_LEFT, y + STATUS_TOP);
    }
}
