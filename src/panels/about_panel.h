// The modal About panel: the logo at the top left and, beside it, a column of
// centred lines with colour, spacing and divider tags.
#ifndef VACUIZE_PANELS_ABOUT_PANEL_H
#define VACUIZE_PANELS_ABOUT_PANEL_H

#include <stdint.h>

#include "abi/panel_api.h"

class ChunkedImage;

class AboutPanel {
public:
    // Lays out and sizes the panel; with openAtOnce it also shows it and
    // returns once the user has closed it. When the logo or the host panel
    // cannot be had, nothing more is done and the panel never shows.
    AboutPanel(PanelServices *panelServices, const char *name, const char *const *lines,
               PanelId parentPanel, bool openAtOnce);
    ~AboutPanel();
    AboutPanel(const AboutPanel &) = delete;
    AboutPanel &operator=(const AboutPanel &) = delete;

    // Centres, opens and blocks until the panel is closed; gives the host's
    // event result, or -1 when there is no panel to show.
    int showModal();

    static void drawContent(PanelId panel, void *userData, int drawMode);
    static void handleKey(PanelId panel, void *userData, uint16_t key);
    static bool drawDivider(PanelId panel, const PanelDrawFuncs &table, int x, int y, int width,
                            int thickness);

    PanelServices *panelServices;
    PanelId panel;
    PanelId parentPanel;
    int32_t textTop;
    const char *const *lines;
    ChunkedImage *logo;

private:
    void layOut();
    int panelValue(PanelId target, int tag) const;
    void setPanelValue(int tag, int value);
};

#endif
