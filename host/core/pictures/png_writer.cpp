// Part of the stand-in host's pictures/: pixels, text and PNG files for what the panels show.
#include "pictures/png_writer.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
// Paths are UTF-8 in the host; on Windows stb then opens them through the wide call.
#define STBIW_WINDOWS_UTF8
#include <stb/stb_image_write.h>

bool writePng(const std::string &path, const Picture &picture) {
    if (picture.empty()) return false;
    return stbi_write_png(path.c_str(), picture.width(), picture.height(), 3, picture.bytes().data(),
                          picture.width() * 3) != 0;
}
