// A raw pixel stream held in chunks, drawn into a host panel pixel by pixel.
#ifndef VACUIZE_PANELS_CHUNKED_IMAGE_H
#define VACUIZE_PANELS_CHUNKED_IMAGE_H

#include <stdint.h>

#include "panels/draw_table.h"

enum PixelType : int32_t {
    PIXEL_PALETTE = 0,  // one byte, an index into RGB triples
    PIXEL_GREY = 1,
    PIXEL_RGB = 2,
    PIXEL_RGBA = 3,     // alpha 0 is not drawn; any other alpha draws unblended
};

class ChunkedImage {
public:
    // The logo. When its chunk table cannot be had, chunks is null and the
    // image is 0 by 0, so it draws nothing.
    ChunkedImage();
    // An image over the caller's chunks, which must outlive it; the table is
    // copied.
    ChunkedImage(const unsigned char *const *chunkList, int32_t chunkCount, int32_t chunkSize,
                 int32_t width, int32_t height, int32_t pixelType,
                 const unsigned char *palette);
    ~ChunkedImage();
    ChunkedImage(const ChunkedImage &) = delete;
    ChunkedImage &operator=(const ChunkedImage &) = delete;

    // Draws the whole image with its top-left pixel at (x, y). True for an
    // RGB image.
    bool blit(PanelId panel, const DrawTable &table, int x, int y) const;

    const unsigned char **chunks;
    const unsigned char *palette;
    int32_t chunkSize;
    int32_t chunkCount;
    int32_t width;
    int32_t height;
    int32_t pixelType;
    int32_t bytesPerPixel;

private:
    void takeChunks(const unsigned char *const *chunkList);
};

#endif
