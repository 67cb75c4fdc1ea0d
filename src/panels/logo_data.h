// The logo's pixel stream, cut into static chunks when building.
#ifndef VACUIZE_PANELS_LOGO_DATA_H
#define VACUIZE_PANELS_LOGO_DATA_H

enum : int { LOGO_CHUNK_SIZE = 8192 };

extern const int logoWidth;
extern const int logoHeight;
extern const int logoChunkCount;
// Chunks in stream order: RGB bytes, rows from the top, LOGO_CHUNK_SIZE bytes
// each but the last.
extern const unsigned char *const logoChunks[];

#endif
