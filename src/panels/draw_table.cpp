#include "panels/draw_table.h"

DrawTable::DrawTable(PanelDrawFuncs &host)
    : drawPixel(host.drawPixel),
      drawBox(host.drawBox),
      textWidth(host.textWidth),
      drawText(host.drawText),
      displayMetrics(host.displayMetrics),
      hostTable(host) {}

DrawTable freshDrawTable(const PanelServices &services) { return DrawTable(*services.drawFuncs); }
