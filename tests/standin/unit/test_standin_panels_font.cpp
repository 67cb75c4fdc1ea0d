// The stand-in's panel font: whole-pixel widths that add up, and glyphs that
// land inside the line they are drawn on.
#include <gtest/gtest.h>

#include "pictures/font.h"

namespace {

// Checks the panel font by measuring and drawing text, then the clipping of the picture it draws
// into. Widths are judged against zero or against one another, so no test depends on a glyph's
// exact size. The drawing test takes a pixel that is no longer this grey as ink.
const Rgb grey = {128, 128, 132};

TEST(StandinPanelFont, WidthsAreWholeAndAddUp) {
    PanelFont font(14);
    EXPECT_EQ(font.textWidth(""), 0);
    EXPECT_GT(font.textWidth(" "), 0);
    EXPECT_GT(font.textWidth("\xa9"), 0);  // the copyright sign of the 8-bit set
    EXPECT_GT(font.textWidth("Vacuize Error"), font.textWidth("Vacuize"));
    EXPECT_GT(font.textWidth("W"), font.textWidth("i"));
    std::string left = "Copyright \xa9 2002";
    std::string right = "-2026 KX-R";
    // Holds only if neither kerning nor rounding crosses the join between "2002" and "-2026".
    EXPECT_EQ(font.textWidth(left + right), font.textWidth(left) + font.textWidth(right));
}

TEST(StandinPanelFont, WidthFollowsTheTextHeight) {
    PanelFont small(14);
    PanelFont large(28);
    std::string text = "Null Object Replacement Tool for Lightwave 3D";
    // 28 is twice 14, so the ratio should be near 2; the margin leaves room for whole-pixel
    // rounding.
    double ratio = static_cast<double>(large.textWidth(text)) / small.textWidth(text);
    EXPECT_GT(ratio, 1.9);
    EXPECT_LT(ratio, 2.1);
}

TEST(StandinPanelFont, MeasuresTheSameInEveryInstance) {
    PanelFont first(14);
    first.textWidth("abc");  // fills the glyph cache of the first only
    PanelFont second(14);
    EXPECT_EQ(first.textWidth("Vacuizing \"Cube\"..."), second.textWidth("Vacuizing \"Cube\"..."));
}

TEST(StandinPanelFont, DrawnTextStaysInItsLine) {
    PanelFont font(14);
    Picture picture(200, 60, grey);
    std::string text = "Hg\xa9 Vacuize";
    int x = 40, y = 20;
    font.drawText(picture, text, x, y, {0, 0, 0});
    int width = font.textWidth(text);
    int inked = 0;
    for (int row = 0; row < picture.height(); ++row) {
        for (int column = 0; column < picture.width(); ++column) {
            if (picture.pixel(column, row) == grey) continue;
            ++inked;
            // One pixel of overhang is allowed at the sides but none above or below: the rows must
            // be 20 to 33.
            EXPECT_GE(column, x - 1);
            EXPECT_LE(column, x + width + 1);
            EXPECT_GE(row, y);
            EXPECT_LT(row, y + 14);
        }
    }
    // A blank picture would pass the loop above, so a minimum of ink is required.
    EXPECT_GT(inked, 40);
}

TEST(StandinPanelPicture, BoxesAreClippedToThePicture) {
    Picture picture(10, 8, grey);
    picture.fillBox(-5, -5, 1000000000, 1000000000, {1, 2, 3});
    EXPECT_EQ(picture.pixel(0, 0), (Rgb{1, 2, 3}));
    EXPECT_EQ(picture.pixel(9, 7), (Rgb{1, 2, 3}));
    // None of these may show: the box has a negative extent, and columns 10 and -1 lie just
    // outside the picture.
    picture.fillBox(2, 2, -3, 4, {9, 9, 9});
    picture.setPixel(10, 0, {9, 9, 9});
    picture.setPixel(-1, 3, {9, 9, 9});
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 10; ++column) EXPECT_EQ(picture.pixel(column, row), (Rgb{1, 2, 3}));
}

}  // namespace
