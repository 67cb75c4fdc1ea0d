// Part of the stand-in host's toolkits/: the classic panel and form services the plug-in draws its panels with.
// The drawing functions of the classic panels: each draws into the panel's
// picture; pixel calls are counted instead of written one line each.
#include <algorithm>

#include "toolkits/panel_drawing.h"
#include "record/service_guard.h"

#include "pictures/window_picture.h"
#include "record/trap_slots.h"
#include "toolkits/handle_registry.h"
#include "toolkits/toolkit_calls.h"

const Rgb panelBackground = {128, 128, 132};

bool paletteColour(int index, Rgb *colour) {
    switch (index) {
    case COLOUR_BLACK_TEXT: *colour = {0, 0, 0}; return true;
    case COLOUR_STATUS_TEXT: *colour = {255, 255, 255}; return true;
    case COLOUR_YELLOW_TEXT: *colour = {255, 224, 0}; return true;
    default: return false;
    }
}

namespace {

const int largestPicture = 4096;

int autoWidth(const PanelRecord &panel) {
    int right = 80;
    for (const ControlRecord *control : panel.controls) right = std::max(right, control->left + control->width);
    return right + 10;
}

int autoHeight(const PanelRecord &panel) {
    int bottom = 30;
    for (const ControlRecord *control : panel.controls) bottom = std::max(bottom, control->top + control->height);
    return bottom + 10;
}

[[gnu::noinline, gnu::cold]] bool reportColour(ToolkitState &state, const char *what, int red, int green, int blue) {
    state.violationOf([=] { return std::string(what) + " colour " + std::to_string(red) + " " + std::to_string(green) + " " +
                    std::to_string(blue) + " outside 0 to 255"; });
    return false;
}

bool colourInRange(ToolkitState &state, const char *what, int red, int green, int blue) {
    // Unsigned, each component in range is one compare.
    auto fine = [](int component) { return static_cast<unsigned>(component) <= 255u; };
    return (fine(red) && fine(green) && fine(blue)) || reportColour(state, what, red, green, blue);
}

Rgb rgb(int red, int green, int blue) {
    return {static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green), static_cast<std::uint8_t>(blue)};
}

void rgbPixel(PanelId panel, int red, int green, int blue, int x, int y) {
    ToolkitState *state = enterPixelCall();
    if (!state) return;
    // Looked up quietly while the panel is good, so that only faults cost a line.
    PanelRecord *record = registeredPanel(panel);
    if (!record || record->toolkit != state || !record->alive || record->activation != state->activation) {
        state->flushPixels();
        livePanel(*state, panel, "draw pixel");
        return;
    }
    if (!colourInRange(*state, "draw pixel", red, green, blue)) return;
    ++record->pendingPixels;
    state->pixelsPending = true;
    panelSurface(*record).setPixel(x, y, rgb(red, green, blue));
}

void rgbBox(PanelId panel, int red, int green, int blue, int x, int y, int width, int height) {
    PanelRecord *record = enterPanel(panel, "draw box");
    if (!record) return;
    ToolkitState *state = record->toolkit;
    // Asked first: the line takes eight numbers, which a call nobody
    // watches should not even gather.
    if (state->record.records(LineKind::Draw)) {
        state->line(LineKind::Draw, [=] {
            return "box " + std::to_string(record->token) + " " + std::to_string(red) + " " + std::to_string(green) +
                   " " + std::to_string(blue) + " " + std::to_string(x) + " " + std::to_string(y) + " " +
                   std::to_string(width) + " " + std::to_string(height);
        });
    }
    if (!colourInRange(*state, "draw box", red, green, blue) || !record->painted) return;
    panelSurface(*record).fillBox(x, y, width, height, rgb(red, green, blue));
}

// A text that starts in a canvas is cut at the canvas's edges, as the host
// draws it; elsewhere it is cut at the panel's.
Box textClip(const PanelRecord &panel, const Picture &surface, int x, int y) {
    for (const ControlRecord *control : panel.controls) {
        Box canvas{control->left, control->top, control->width, control->height};
        if (canvas.contains(x, y)) return canvas;
    }
    return Box{0, 0, surface.width(), surface.height()};
}

int textWidth(PanelId panel, const char *text) {
    PanelRecord *record = enterPanel(panel, "draw textwidth");
    if (!record) return 0;
    ToolkitState *state = record->toolkit;
    if (!text) {
        state->violationOf([=] { return "draw textwidth " + std::to_string(record->token) + " of text none"; });
        return 0;
    }
    int width = state->textFont().textWidth(text);
    state->line(LineKind::Draw, [=] {
        return "textwidth " + std::to_string(record->token) + " " + quoteText(text) + " -> " + std::to_string(width);
    });
    return width;
}

void drawText(PanelId panel, const char *text, int colour, int x, int y) {
    PanelRecord *record = enterPanel(panel, "draw text");
    if (!record) return;
    ToolkitState *state = record->toolkit;
    auto token = [=] { return std::to_string(record->token); };
    if (state->record.records(LineKind::Draw)) {
        state->line(LineKind::Draw, [=] {
            return "text " + token() + " " + std::to_string(colour) + " " + std::to_string(x) + " " + std::to_string(y) +
                   " " + quoteText(text);
        });
    }
    Rgb shade{};
    if (!paletteColour(colour, &shade)) {
        state->violationOf([=] { return "draw text " + token() + " in colour " + std::to_string(colour) + ", not a text colour"; });
        return;
    }
    if (!text) {
        state->violationOf([=] { return "draw text " + token() + " of text none"; });
        return;
    }
    if (!record->painted) return;
    Picture &surface = panelSurface(*record);
    state->textFont().drawText(surface, text, x, y, shade, textClip(*record, surface, x, y));
}

const DisplayMetrics *displayMetrics() {
    ToolkitState *state = enterPanelCall("draw metrics");
    if (!state) return nullptr;
    state->line(LineKind::Draw, [=] {
        return "metrics -> " + std::to_string(state->tables.metrics.screenWidth) + " " +
               std::to_string(state->tables.metrics.screenHeight) + " " +
               std::to_string(state->tables.metrics.textHeight);
    });
    return &state->tables.metrics;
}

}  // namespace

int panelWidth(const PanelRecord &panel) { return panel.width >= 0 ? panel.width : autoWidth(panel); }

int panelHeight(const PanelRecord &panel) { return panel.height >= 0 ? panel.height : autoHeight(panel); }

Picture &panelSurface(PanelRecord &panel) {
    if (!panel.painted) return panel.unpainted;
    int width = std::min(std::max(panelWidth(panel), 1), largestPicture);
    int height = std::min(std::max(panelHeight(panel), 1), largestPicture);
    if (panel.picture.width() != width || panel.picture.height() != height)
        panel.picture = Picture(width, height, panelBackground);
    panel.drawn = true;
    return panel.picture;
}

void installDrawTable(ToolkitTables &tables) {
    installTrapSlots(tables.drawTable);
    tables.drawTable.rgbPixel = guarded<rgbPixel>;
    tables.drawTable.rgbBox = guarded<rgbBox>;
    tables.drawTable.textWidth = guarded<textWidth>;
    tables.drawTable.drawText = guarded<drawText>;
    tables.drawTable.displayMetrics = guarded<displayMetrics>;
}
