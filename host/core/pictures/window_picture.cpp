// Part of the stand-in host's pictures/: pixels, text and PNG files for what the panels show.
#include "pictures/window_picture.h"

#include <algorithm>

namespace {

const Rgb frameOuter = {40, 40, 44};
const Rgb frameInner = {170, 170, 174};
const Rgb titleStrip = {70, 70, 82};
const Rgb titleText = {255, 255, 255};
const int titleMargin = 6;

}  // namespace

int windowTitleHeight(const PanelFont &font) { return font.pixelHeight() + 10; }

int windowClientLeft() { return windowBorder; }

int windowClientTop(const PanelFont &font) { return windowBorder + windowTitleHeight(font); }

Picture windowPicture(const std::string &title, const Picture &client, PanelFont &font) {
    int width = client.width() + 2 * windowBorder;
    int titleHeight = windowTitleHeight(font);
    int height = client.height() + 2 * windowBorder + titleHeight;
    Picture window(width, height, frameOuter);
    window.fillBox(1, 1, width - 2, height - 2, frameInner);
    window.fillBox(windowBorder, windowBorder, width - 2 * windowBorder, titleHeight, titleStrip);
    // A title wider than the bar starts at its left margin and is cut at its right.
    Box bar{windowBorder + titleMargin, windowBorder, width - 2 * (windowBorder + titleMargin), titleHeight};
    int textLeft = std::max(bar.left, (width - font.textWidth(title)) / 2);
    font.drawText(window, title, textLeft, windowBorder + (titleHeight - font.pixelHeight()) / 2, titleText, bar);
    window.place(client, windowClientLeft(), windowClientTop(font));
    return window;
}
