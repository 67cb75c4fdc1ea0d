// Part of the stand-in host's pictures/: pixels, text and PNG files for what the panels show.
// The stand-in's panel text: DejaVu Sans, embedded in the program, at the
// display's text height. Widths are whole pixels computed in integers, so that
// the native and the Windows build measure every text alike.
#ifndef STANDIN_FONT_H
#define STANDIN_FONT_H

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "pictures/picture.h"

class PanelFont {
public:
    // The pixel height is the height of one text line, ascent to descent.
    explicit PanelFont(int pixelHeight);
    ~PanelFont();
    PanelFont(const PanelFont &) = delete;
    PanelFont &operator=(const PanelFont &) = delete;

    int pixelHeight() const { return pixelHeight_; }

    // Texts are in the host's 8-bit character set; each byte is the Unicode
    // code point of the same value (so 169 is the copyright sign).
    int textWidth(const std::string &text);

    // Draws the text with its line's top at y, inside the clip box only.
    void drawText(Picture &picture, const std::string &text, int x, int y, Rgb colour, const Box &clip);
    void drawText(Picture &picture, const std::string &text, int x, int y, Rgb colour);

private:
    struct Glyph {
        int advance = 0;          // whole pixels
        int left = 0, top = 0;    // bitmap position against pen and baseline
        int width = 0, height = 0;
        std::vector<unsigned char> coverage;
    };
    const Glyph &glyph(unsigned char character);
    int toPixels(long long fontUnits) const;

    struct Face;
    std::unique_ptr<Face> face_;
    int pixelHeight_;
    int ascentPixels_ = 0;
    std::map<unsigned char, Glyph> glyphs_;
};

#endif
