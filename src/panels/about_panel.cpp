#include "panels/about_panel.h"

#include <stdio.h>

#include "common/memory.h"
#include "common/text_compare.h"
#include "panels/chunked_image.h"
#include "panels/draw_table.h"

namespace {

enum : int {
    TITLE_SIZE = 256,
    LOGO_LEFT = 3,
    LOGO_TOP = 3,
    PLAIN_TEXT_TOP = 10,
    DIVIDER_EXTRA = 5,
    KEY_RETURN = 13,
};

enum LineKind { LINE_DIVIDER, LINE_VTAB, LINE_YELLOW, LINE_BLACK, LINE_TEXT };

LineKind classifyLine(const char *line) {
    if (equalsIgnoringCase(line, "<HDIV>")) return LINE_DIVIDER;
    if (equalsIgnoringCase(line, "<VTAB>")) return LINE_VTAB;
    if (equalsIgnoringCase(line, "<YELLOW>")) return LINE_YELLOW;
    if (equalsIgnoringCase(line, "<BLACK>")) return LINE_BLACK;
    return LINE_TEXT;
}

int lineHeight(const DrawTable &table) { return table.displayMetrics()->textHeight; }

// The host's set call takes callbacks through its one pointer argument.
template <class Function>
void *callbackWord(Function function) {
    return reinterpret_cast<void *>(function);
}

}  // namespace

AboutPanel::AboutPanel(PanelServices *panelServices, const char *name, const char *const *lines,
                       PanelId parentPanel, bool openAtOnce)
    : panelServices(panelServices),
      panel(nullptr),
      parentPanel(parentPanel),
      textTop(0),
      lines(lines),
      logo(createObject<ChunkedImage>()) {
    // Without the panel services, the logo or its chunk table there is
    // nothing to show; the panel then stays none and nothing is shown.
    if (!panelServices || !logo || !logo->chunks) return;
    char title[TITLE_SIZE];
    snprintf(title, sizeof title, "About %s", name);
    panel = panelServices->create(title, panelServices);
    if (!panel) return;
    layOut();
    if (openAtOnce) showModal();
}

AboutPanel::~AboutPanel() {
    if (panel) panelServices->destroy(panel);
    destroyObject(logo);
}

void AboutPanel::layOut() {
    DrawTable table = freshDrawTable(*panelServices);
    const int h = lineHeight(table);
    int blockHeight = 0;
    int widest = 0;
    for (const char *const *line = lines; *line; ++line) {
        switch (classifyLine(*line)) {
        case LINE_DIVIDER: blockHeight += h + DIVIDER_EXTRA; break;
        case LINE_VTAB: blockHeight += h; break;
        case LINE_YELLOW:
        case LINE_BLACK: break;
        case LINE_TEXT: {
            blockHeight += h;
            int width = table.textWidth(panel, *line);
            if (width > widest) widest = width;
            break;
        }
        }
    }
    textTop = PLAIN_TEXT_TOP;
    int contentHeight = blockHeight;
    // A short text block is centred against the logo.
    if (blockHeight + PLAIN_TEXT_TOP < logo->height) {
        textTop = (logo->height - blockHeight - 4) / 2;
        contentHeight = logo->height;
    }
    if (blockHeight + 5 > contentHeight) contentHeight = blockHeight + 5;

    setPanelValue(PANEL_WIDTH, logo->width + widest + 20);
    setPanelValue(PANEL_HEIGHT, contentHeight + 45);
    panelServices->set(panel, PANEL_USER_DATA, this);
    panelServices->set(panel, PANEL_DRAW_CALLBACK, callbackWord(&AboutPanel::drawContent));
    panelServices->set(panel, PANEL_KEY_CALLBACK, callbackWord(&AboutPanel::handleKey));
}

int AboutPanel::showModal() {
    if (!panel) return -1;
    int areaLeft = 0;
    int areaTop = 0;
    int areaWidth = 0;
    int areaHeight = 0;
    if (parentPanel) {
        areaLeft = panelValue(parentPanel, PANEL_LEFT);
        areaTop = panelValue(parentPanel, PANEL_TOP);
        areaWidth = panelValue(parentPanel, PANEL_WIDTH);
        areaHeight = panelValue(parentPanel, PANEL_HEIGHT);
    } else {
        const DisplayMetrics *metrics = freshDrawTable(*panelServices).displayMetrics();
        areaWidth = metrics->screenWidth;
        areaHeight = metrics->screenHeight;
    }
    const int width = panelValue(panel, PANEL_WIDTH);
    const int height = panelValue(panel, PANEL_HEIGHT);
    const int left = areaLeft + areaWidth / 2 - width / 2;
    const int top = areaTop + areaHeight / 2 - height / 2;

    setPanelValue(PANEL_LEFT, left);
    setPanelValue(PANEL_TOP, top);
    panelServices->open(panel, PANEL_OPEN_PASS_ALL_KEYS);
    // Opening may move the panel; place it again.
    setPanelValue(PANEL_LEFT, left);
    setPanelValue(PANEL_TOP, top);
    return panelServices->handleEvents(panel, PANEL_EVENTS_BLOCK);
}

void AboutPanel::drawContent(PanelId panel, void *userData, int) {
    const AboutPanel &about = *static_cast<const AboutPanel *>(userData);
    DrawTable table = freshDrawTable(*about.panelServices);
    const int h = lineHeight(table);
    about.logo->blit(panel, table, LOGO_LEFT, LOGO_TOP);

    // Follow the panel's current width, which the user may have changed.
    const int panelWidth = about.panelValue(panel, PANEL_WIDTH);
    const int columnLeft = about.logo->width + 10;
    const int columnWidth = panelWidth - about.logo->width - 20;

    int y = about.textTop;
    int colour = COLOUR_BLACK_TEXT;
    for (const char *const *line = about.lines; *line; ++line) {
        switch (classifyLine(*line)) {
        case LINE_DIVIDER:
            drawDivider(panel, table.hostTable, columnLeft + 10, y + 8, columnWidth - 20, 1);
            y += h + DIVIDER_EXTRA;
            break;
        case LINE_VTAB: y += h; break;
        case LINE_YELLOW: colour = COLOUR_YELLOW_TEXT; break;
        case LINE_BLACK: colour = COLOUR_BLACK_TEXT; break;
        case LINE_TEXT: {
            const int textWidth = table.textWidth(panel, *line);
            table.drawText(panel, *line, colour, columnLeft + columnWidth / 2 - textWidth / 2, y);
            y += h;
            break;
        }
        }
    }
}

void AboutPanel::handleKey(PanelId panel, void *userData, uint16_t key) {
    if (key != KEY_RETURN) return;
    static_cast<AboutPanel *>(userData)->panelServices->close(panel);
}

bool AboutPanel::drawDivider(PanelId panel, const PanelDrawFuncs &table, int x, int y, int width,
                             int thickness) {
    int band = thickness / 3;
    if (band < 1) band = 1;
    table.rgbBox(panel, 100, 100, 100, x + 1, y - 1, width - 2, band);
    table.rgbBox(panel, 0, 0, 0, x, y, width, band);
    table.rgbBox(panel, 200, 200, 200, x + 1, y + 1, width - 2, band);
    return true;
}

int AboutPanel::panelValue(PanelId target, int tag) const {
    int value = 0;
    panelServices->get(target, tag, &value);
    return value;
}

void AboutPanel::setPanelValue(int tag, int value) { panelServices->set(panel, tag, &value); }
