// The host's drawing operations as the panels use them, copied afresh from
// the panel services wherever a panel draws or measures.
#ifndef VACUIZE_PANELS_DRAW_TABLE_H
#define VACUIZE_PANELS_DRAW_TABLE_H

#include "abi/panel_api.h"

// A colour for the host's RGB calls, each part 0 to 255.
struct RgbColour {
    int red;
    int green;
    int blue;
};

class DrawTable {
public:
    explicit DrawTable(PanelDrawFuncs &host);

    void (*rgbPixel)(PanelId panel, int red, int green, int blue, int x, int y);
    void (*rgbBox)(PanelId panel, int red, int green, int blue, int x, int y,
                   int width, int height);
    int (*textWidth)(PanelId panel, const char *text);
    void (*drawText)(PanelId panel, const char *text, int colour, int x, int y);
    const DisplayMetrics *(*displayMetrics)(void);
    PanelDrawFuncs &hostTable;
};

DrawTable freshDrawTable(const PanelServices &services);

#endif
