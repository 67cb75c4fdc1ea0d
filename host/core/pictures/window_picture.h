// Part of the stand-in host's pictures/: pixels, text and PNG files for what the panels show.
// Panels and forms as windows on the host's screen: a frame round the
// panel's own area and a title bar above it with the title centred.
#ifndef STANDIN_WINDOW_PICTURE_H
#define STANDIN_WINDOW_PICTURE_H

#include <string>

#include "pictures/font.h"
#include "pictures/picture.h"

// Width of the frame on every side.
const int windowBorder = 2;

// Height of the title bar for texts of the font's height.
int windowTitleHeight(const PanelFont &font);

// Where the panel's own area starts in the window's picture.
int windowClientLeft();
int windowClientTop(const PanelFont &font);

// The window round the panel's picture, titled in the font.
Picture windowPicture(const std::string &title, const Picture &client, PanelFont &font);

#endif
