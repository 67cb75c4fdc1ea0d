// Part of the stand-in host's pictures/: pixels, text and PNG files for what the panels show.
// An RGB picture of a panel or form as the stand-in's user sees it.
#ifndef STANDIN_PICTURE_H
#define STANDIN_PICTURE_H

#include <cstdint>
#include <vector>

struct Rgb {
    std::uint8_t red, green, blue;
    bool operator==(const Rgb &other) const {
        return red == other.red && green == other.green && blue == other.blue;
    }
    bool operator!=(const Rgb &other) const { return !(*this == other); }
};

// A rectangle of pixels: left and top edge, width and height.
struct Box {
    int left = 0, top = 0, width = 0, height = 0;
    bool contains(int x, int y) const { return x >= left && y >= top && x - left < width && y - top < height; }
};

class Picture {
public:
    Picture() = default;
    Picture(int width, int height, Rgb background);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }

    // Drawing outside the picture is clipped away.
    void setPixel(int x, int y, Rgb colour);
    void fillBox(int x, int y, int width, int height, Rgb colour);
    // Mixes the colour in with a coverage of 0 (nothing) to 255 (all).
    void blendPixel(int x, int y, Rgb colour, int coverage);

    // Copies the other picture in with its top left corner at (x, y).
    void place(const Picture &other, int x, int y);

    Rgb pixel(int x, int y) const;
    const std::vector<std::uint8_t> &bytes() const { return bytes_; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> bytes_;  // rows from the top, three bytes a pixel
};

#endif
