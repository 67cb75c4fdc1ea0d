/*
 * Copies the host's drawing function pointers into a DrawTable, which also keeps a reference to
 * the host's table.
 */
#include "panels/draw_table.h"

DrawTable::DrawTable(PanelDrawFuncs &host)
    : rgbPixel(host.rgbPixel),
      rgbBox(host.rgbBox),
      textWidth(host.textWidth),
      drawText(host.drawText),
      displayMetrics(host.displayMetrics),
      hostTable(host) {}

DrawTable freshDrawTable(const PanelServices &services) { return DrawTable(*services.drawFuncs); }
