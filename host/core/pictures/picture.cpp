// Part of the stand-in host's pictures/: pixels, text and PNG files for what the panels show.
#include "pictures/picture.h"

#include <algorithm>

Picture::Picture(int width, int height, Rgb background)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      bytes_(static_cast<std::size_t>(width_) * height_ * 3) {
    fillBox(0, 0, width_, height_, background);
}

void Picture::setPixel(int x, int y, Rgb colour) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::size_t at = (static_cast<std::size_t>(y) * width_ + x) * 3;
    bytes_[at] = colour.red;
    bytes_[at + 1] = colour.green;
    bytes_[at + 2] = colour.blue;
}

void Picture::fillBox(int x, int y, int width, int height, Rgb colour) {
    int left = std::max(x, 0);
    int top = std::max(y, 0);
    // In 64 bits, so that a huge box cannot overflow the right or bottom edge.
    long long right = std::min<long long>(static_cast<long long>(x) + width, width_);
    long long bottom = std::min<long long>(static_cast<long long>(y) + height, height_);
    // Row by row through a pointer: the progress bar fills thousands of
    // pixels at every step.
    for (int row = top; row < bottom; ++row) {
        std::uint8_t *at = bytes_.data() + (static_cast<std::size_t>(row) * width_ + left) * 3;
        for (long long column = left; column < right; ++column) {
            *at++ = colour.red;
            *at++ = colour.green;
            *at++ = colour.blue;
        }
    }
}

static std::uint8_t mix(std::uint8_t under, std::uint8_t over, int coverage) {
    return static_cast<std::uint8_t>((under * (255 - coverage) + over * coverage + 127) / 255);
}

void Picture::blendPixel(int x, int y, Rgb colour, int coverage) {
    if (coverage <= 0) return;
    if (coverage >= 255) {
        setPixel(x, y, colour);
        return;
    }
    Rgb under = pixel(x, y);
    setPixel(x, y, {mix(under.red, colour.red, coverage), mix(under.green, colour.green, coverage),
                    mix(under.blue, colour.blue, coverage)});
}

void Picture::place(const Picture &other, int x, int y) {
    for (int row = 0; row < other.height(); ++row)
        for (int column = 0; column < other.width(); ++column) setPixel(x + column, y + row, other.pixel(column, row));
}

Rgb Picture::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0};
    std::size_t at = (static_cast<std::size_t>(y) * width_ + x) * 3;
    return {bytes_[at], bytes_[at + 1], bytes_[at + 2]};
}
