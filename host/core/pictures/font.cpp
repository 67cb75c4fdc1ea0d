// Part of the stand-in host's pictures/: pixels, text and PNG files for what the panels show.
#include "pictures/font.h"

#include <cstddef>
#include <stdexcept>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

extern const unsigned char standinFont[];
extern const std::size_t standinFontSize;

struct PanelFont::Face {
    stbtt_fontinfo info;
    int unitsPerLine = 1;  // ascent minus descent, in font units
    float scale = 1;
};

PanelFont::PanelFont(int pixelHeight) : face_(new Face), pixelHeight_(pixelHeight < 1 ? 1 : pixelHeight) {
    if (!stbtt_InitFont(&face_->info, standinFont, stbtt_GetFontOffsetForIndex(standinFont, 0)))
        throw std::runtime_error("the embedded panel font cannot be read");
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&face_->info, &ascent, &descent, &lineGap);
    face_->unitsPerLine = ascent - descent > 0 ? ascent - descent : 1;
    face_->scale = stbtt_ScaleForPixelHeight(&face_->info, static_cast<float>(pixelHeight_));
    ascentPixels_ = toPixels(ascent);
}

PanelFont::~PanelFont() = default;

// Font units to whole pixels, rounded half up, in integers only.
int PanelFont::toPixels(long long fontUnits) const {
    long long scaled = fontUnits * pixelHeight_ * 2;
    long long line = face_->unitsPerLine;
    return static_cast<int>(scaled >= 0 ? (scaled + line) / (2 * line) : -((-scaled + line) / (2 * line)));
}

const PanelFont::Glyph &PanelFont::glyph(unsigned char character) {
    auto found = glyphs_.find(character);
    if (found != glyphs_.end()) return found->second;
    Glyph made;
    int codePoint = character;
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&face_->info, codePoint, &advance, &bearing);
    made.advance = toPixels(advance);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&face_->info, codePoint, face_->scale, face_->scale, &x0, &y0, &x1, &y1);
    made.left = x0;
    made.top = y0;
    made.width = x1 > x0 ? x1 - x0 : 0;
    made.height = y1 > y0 ? y1 - y0 : 0;
    made.coverage.assign(static_cast<std::size_t>(made.width) * made.height, 0);
    if (!made.coverage.empty())
        stbtt_MakeCodepointBitmap(&face_->info, made.coverage.data(), made.width, made.height, made.width,
                                  face_->scale, face_->scale, codePoint);
    return glyphs_.emplace(character, std::move(made)).first->second;
}

int PanelFont::textWidth(const std::string &text) {
    int width = 0;
    for (unsigned char character : text) width += glyph(character).advance;
    return width;
}

void PanelFont::drawText(Picture &picture, const std::string &text, int x, int y, Rgb colour, const Box &clip) {
    long long pen = x;
    int baseline = y + ascentPixels_;
    for (unsigned char character : text) {
        // Well past the clip box's right edge nothing more shows.
        if (pen - pixelHeight_ >= static_cast<long long>(clip.left) + clip.width) break;
        const Glyph &shape = glyph(character);
        for (int row = 0; row < shape.height; ++row) {
            for (int column = 0; column < shape.width; ++column) {
                int px = static_cast<int>(pen) + shape.left + column, py = baseline + shape.top + row;
                if (!clip.contains(px, py)) continue;
                picture.blendPixel(px, py, colour, shape.coverage[static_cast<std::size_t>(row) * shape.width + column]);
            }
        }
        pen += shape.advance;
    }
}

void PanelFont::drawText(Picture &picture, const std::string &text, int x, int y, Rgb colour) {
    drawText(picture, text, x, y, colour, Box{0, 0, picture.width(), picture.height()});
}
