// Part of the stand-in host's pictures/: pixels, text and PNG files for what the panels show.
#include "pictures/png_writer.h"

// The encoder writes into memory only; the file is platform/'s to write.
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
// Paths are UTF-8 in the host; on Windows stb then opens them through the wide call.
#define STBIW_WINDOWS_UTF8
#include <stb/stb_image_write.h>

#include "platform/written_file.h"

namespace {

void appendBytes(void *context, void *data, int size) {
    static_cast<std::string *>(context)->append(static_cast<const char *>(data), static_cast<size_t>(size));
}

}  // namespace

bool writePng(const std::string &path, const Picture &picture) {
    if (picture.empty()) return false;
    std::string bytes;
    if (!stbi_write_png_to_func(appendBytes, &bytes, picture.width(), picture.height(), 3, picture.bytes().data(),
                                picture.width() * 3)) {
        return false;
    }
    std::string error;
    return writeWholeFile(path, bytes, &error);
}
