/*
 * Turns a byte stream cut into equal chunks back into pixels and sends them one at a time through
 * the panel's drawing table. blit walks the rows and columns in stream order, and readPixel pulls
 * each pixel's bytes through one StreamCursor, so a pixel may straddle two chunks. No decoded
 * pixels are kept: each blit starts again from the first chunk. The constructors copy just the
 * table of chunk pointers; the pixel bytes and the palette stay with their owner.
 */
#include "panels/chunked_image.h"

#include "common/memory.h"
#include "panels/logo_data.h"

namespace {

// Reads the stream byte by byte; moves to the next chunk only when a byte is
// wanted from it, so reading the last byte never touches the table past it.
class StreamCursor {
public:
    StreamCursor(const unsigned char *const *chunks, int32_t chunkSize)
        : chunks(chunks), chunk(chunks[0]), chunkSize(chunkSize), offset(0) {}

    unsigned char next() {
        // With 8192-byte chunks, RGB pixel 2730 takes bytes 8190 and 8191 of one chunk and byte 0
        // of the next.
        if (offset == chunkSize) {
            chunk = *++chunks;
            offset = 0;
        }
        return chunk[offset++];
    }

private:
    const unsigned char *const *chunks;
    const unsigned char *chunk;
    int32_t chunkSize;
    int32_t offset;
};

struct Colour {
    int red;
    int green;
    int blue;
    bool visible;
};

Colour readPixel(StreamCursor &cursor, int32_t pixelType, const unsigned char *palette) {
    Colour colour = {0, 0, 0, true};
    switch (pixelType) {
    case PIXEL_PALETTE: {
        // Index 5 reads palette bytes 15 to 17, so this type needs a palette that is not null.
        const unsigned char *entry = palette + 3 * cursor.next();
        colour = {entry[0], entry[1], entry[2], true};
        break;
    }
    case PIXEL_GREY: {
        int grey = cursor.next();
        colour = {grey, grey, grey, true};
        break;
    }
    default:  // RGB and RGBA
        colour.red = cursor.next();
        colour.green = cursor.next();
        colour.blue = cursor.next();
        // The alpha byte is consumed even for a hidden pixel; otherwise every later pixel would
        // start one byte early.
        if (pixelType == PIXEL_RGBA) colour.visible = cursor.next() != 0;
        break;
    }
    return colour;
}

int32_t bytesOfPixelType(int32_t pixelType) {
    switch (pixelType) {
    case PIXEL_RGB: return 3;
    case PIXEL_RGBA: return 4;
    default: return 1;
    }
}

}  // namespace

ChunkedImage::ChunkedImage()
    : chunks(nullptr),
      palette(nullptr),
      chunkSize(LOGO_CHUNK_SIZE),
      chunkCount(logoChunkCount),
      width(logoWidth),
      height(logoHeight),
      pixelType(PIXEL_RGB),
      bytesPerPixel(3) {
    takeChunks(logoChunks);
}

ChunkedImage::ChunkedImage(const unsigned char *const *chunkList, int32_t chunkCount,
                           int32_t chunkSize, int32_t width, int32_t height, int32_t pixelType,
                           const unsigned char *palette)
    : chunks(nullptr),
      palette(palette),
      chunkSize(chunkSize),
      chunkCount(chunkCount),
      width(width),
      height(height),
      pixelType(pixelType),
      bytesPerPixel(bytesOfPixelType(pixelType)) {
    takeChunks(chunkList);
}

ChunkedImage::~ChunkedImage() { releaseBlock(chunks); }

// Needs chunkCount set beforehand. On failure the zero size is what keeps blit from reading the
// null table.
void ChunkedImage::takeChunks(const unsigned char *const *chunkList) {
    chunks = static_cast<const unsigned char **>(
        allocateBlock(sizeof(const unsigned char *) * static_cast<size_t>(chunkCount)));
    if (!chunks) {
        width = 0;
        height = 0;
        return;
    }
    for (int32_t index = 0; index < chunkCount; ++index) chunks[index] = chunkList[index];
}

bool ChunkedImage::blit(PanelId panel, const DrawTable &table, int x, int y) const {
    if (pixelType < PIXEL_PALETTE || pixelType > PIXEL_RGBA) return false;
    if (width > 0 && height > 0) {
        StreamCursor cursor(chunks, chunkSize);
        for (int32_t row = 0; row < height; ++row) {
            for (int32_t column = 0; column < width; ++column) {
                Colour colour = readPixel(cursor, pixelType, palette);
                if (colour.visible)
                    table.rgbPixel(panel, colour.red, colour.green, colour.blue, x + column,
                                    y + row);
            }
        }
    }
    // Depends on the type alone, so an empty RGB image also answers true.
    return pixelType == PIXEL_RGB;
}
