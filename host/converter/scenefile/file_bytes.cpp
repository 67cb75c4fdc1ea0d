// Part of the converter's scenefile/: reading, converting and writing LightWave scene files.
#include "scenefile/file_bytes.h"

#include <algorithm>
#include <new>

#include "platform/regular_file.h"
#include "scenefile/scene_file.h"

namespace {

// How much to read next: the rest of the file as its size says, a piece at
// a time, then one byte to see the end (a file that grew is read on). Only
// what is read is made room for: a small scene does not clear a whole piece.
size_t nextReadSize(uint64_t fileSize, size_t had, size_t piece) {
    if (had < fileSize) return static_cast<size_t>(std::min<uint64_t>(piece, fileSize - had));
    return had == fileSize ? 1 : piece;
}

}  // namespace

void throwTooLarge(uint64_t bytes) {
    throw SceneFileError(0, "the scene (" + std::to_string(bytes) + " bytes) is too large for this program's memory");
}

void readFileBytes(const std::string &path, std::vector<char> &bytes, const PieceRead &pieceRead) {
    RegularFile file;
    std::string error;
    if (!file.open(path, &error)) throw SceneFileError(0, error);
    const size_t piece = 1 << 20;
    const uint64_t size = file.size();
    // Only what a vector can hold is tried; whether memory has room for it,
    // the reservation tells.
    if (size >= bytes.max_size()) throwTooLarge(size);
    try {
        bytes.clear();
        bytes.reserve(static_cast<size_t>(size) + 1);
        for (;;) {
            size_t had = bytes.size();
            size_t wanted = nextReadSize(size, had, piece);
            if (bytes.max_size() - had < wanted) throwTooLarge(had);
            bytes.resize(had + wanted);
            long long got = file.read(bytes.data() + had, wanted);
            if (got < 0) throw SceneFileError(0, "cannot read " + path + ": " + file.lastError());
            bytes.resize(had + static_cast<size_t>(got));
            if (got == 0) return;
            if (pieceRead) pieceRead(std::string_view(bytes.data(), bytes.size()), size);
        }
    } catch (const std::bad_alloc &) {
        throwTooLarge(std::max<uint64_t>(size, bytes.size()));
    }
}
