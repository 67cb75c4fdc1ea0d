#include "panels/about_panel.h"

#include <stdio.h>

#include "common/memory.h"
#include "common/text_compare.h"
#include "panels/chunked_image.h"
#include "panels/draw_table.h"

namespace {

// The layout: the logo at the top left, the text column to its right with
// a margin on each side, the panel's frame around both.
enum : int {
    TITLE_SIZE = 256,
    LOGO_LEFT = 3,
    LOGO_TOP = 3,
    PLAIN_TEXT_TOP = 10,
    // A block centred against the logo sits this much above the centre.
    CENTRED_TEXT_RAISE = 4,
    TEXT_BOTTOM_MARGIN = 5,
    TEXT_COLUMN_MARGIN = 10,
    // The title bar and the border the host adds to the content's height.
    FRAME_HEIGHT = 45,
    DIVIDER_EXTRA = 5,
    // A divider is inset in the text column and drawn this far below its line's top.
    DIVIDER_INSET = 10,
    DIVIDER_DROP = 8,
    DIVIDER_THICKNESS = 1,
    // A divider is three bands, shadow, line and highlight, of a third of its
    // thickness each; the outer two are a pixel shorter at each end.
    DIVIDER_BANDS = 3,
    KEY_RETURN = 13,
};

const RgbColour dividerShadow = {100, 100, 100};
const RgbColour dividerLine = {0, 0, 0};
const RgbColour dividerHighlight = {200, 200, 200};

void drawBand(PanelId panel, const PanelDrawFuncs &table, const RgbColour &colour, int x, int y, int width,
              int height) {
    table.rgbBox(panel, colour.red, colour.green, colour.blue, x, y, width, height);
}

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
        textTop = (logo->height - blockHeight - CENTRED_TEXT_RAISE) / 2;
        contentHeight = logo->height;
    }
    if (blockHeight + TEXT_BOTTOM_MARGIN > contentHeight) contentHeight = blockHeight + TEXT_BOTTOM_MARGIN;

    setPanelValue(PANEL_WIDTH, logo->width + widest + 2 * TEXT_COLUMN_MARGIN);
    setPanelValue(PANEL_HEIGHT, contentHeight + FRAME_HEIGHT);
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
    const int columnLeft = about.logo->width + TEXT_COLUMN_MARGIN;
    const int columnWidth = panelWidth - about.logo->width - 2 * TEXT_COLUMN_MARGIN;

    int y = about.textTop;
    int colour = COLOUR_BLACK_TEXT;
    for (const char *const *line = about.lines; *line; ++line) {
        switch (classifyLine(*line)) {
        case LINE_DIVIDER:
            drawDivider(panel, table.hostTable, columnLeft + DIVIDER_INSET, y + DIVIDER_DROP,
                        columnWidth - 2 * DIVIDER_INSET, DIVIDER_THICKNESS);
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
    int band = thickness / DIVIDER_BANDS;
    if (band < 1) band = 1;
    drawBand(panel, table, dividerShadow, x + 1, y - 1, width - 2, band);
    drawBand(panel, table, dividerLine, x, y, width, band);
    drawBand(panel, table, dividerHighlight, x + 1, y + 1, width - 2, band);
    return true;
}

int AboutPanel::panelValue(PanelId target, int tag) const {
    int value = 0;
    panelServices->get(target, tag, &value);
    return value;
}

void AboutPanel::setPanelValue(int tag, int value) { panelServices->set(panel, tag, &value); }
