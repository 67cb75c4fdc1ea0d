// Part of the converter's scenefile/: reading, converting and writing LightWave scene files.
//
// A scene file's bytes read whole, a piece at a time, into room made once:
// a byte over the size the file has, so that its end is seen without
// growing the room (a big scene is never copied; a 32-bit process has no
// room for two).
#ifndef VACUIZE_SCENEFILE_FILE_BYTES_H
#define VACUIZE_SCENEFILE_FILE_BYTES_H

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Called after each piece with all that is read so far and the file's size.
using PieceRead = std::function<void(std::string_view read, uint64_t fileSize)>;

// Throws SceneFileError, line 0, when the file cannot be opened or read, or
// is too large for this program's memory; what pieceRead throws goes on.
// A file that grows while it is read is read to its new end.
void readFileBytes(const std::string &path, std::vector<char> &bytes, const PieceRead &pieceRead = {});

// The message of a scene of that size that memory cannot hold.
[[noreturn]] void throwTooLarge(uint64_t bytes);

#endif
