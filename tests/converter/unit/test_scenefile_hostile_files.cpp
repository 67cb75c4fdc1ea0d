// Input files that would block, never end or exhaust memory: only regular
// files are read; a scene is refused at its first bad line, however much
// follows; the object counter seeks past what it skips and holds no chunk
// whole, whatever size the chunk declares.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <streambuf>

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's count of the heap in use.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "scenefile/object_counter.h"
#include "scenefile/scene_lines.h"
#include "scenefile/scene_reader.h"
#include "test_scenefile_support.h"

namespace {

// Bytes this process has read from files so far.
uint64_t bytesRead() {
    std::ifstream io("/proc/self/io");
    std::string word;
    uint64_t value = 0;
    while (io >> word >> value) {
        if (word == "rchar:") return value;
    }
    return 0;
}

// A file of `size` bytes that begins with `head` and is a hole after it.
std::string sparseFile(const std::string &path, const std::string &head, uint64_t size) {
    std::ofstream(path, std::ios::binary) << head;
    std::filesystem::resize_file(path, size);
    return path;
}

std::string readError(const std::string &path) {
    try {
        readSceneFile(path);
    } catch (const SceneFileError &error) {
        return error.what();
    }
    return "read without an error";
}

TEST(SceneFileHostileFiles, OnlyRegularFilesAreRead) {
    std::string folder = emptyTestFolder("hostile-kinds");
    std::string fifo = folder + "/fifo.lws";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_NE(readError(fifo).find(fifo + " is not a regular file"), std::string::npos) << readError(fifo);
    EXPECT_NE(readError("/dev/zero").find("/dev/zero is not a regular file"), std::string::npos);
    EXPECT_NE(readError(folder).find(folder + " is a folder"), std::string::npos);
    EXPECT_NE(readError(folder + "/absent.lws").find("cannot open " + folder + "/absent.lws"), std::string::npos);

    for (const std::string &object : {fifo, std::string("/dev/zero"), folder}) {
        try {
            countObjectFile(object);
            ADD_FAILURE() << object << " counted";
        } catch (const ObjectFileError &error) {
            EXPECT_NE(std::string(error.what()).find(object + " is "), std::string::npos) << error.what();
        }
    }
}

TEST(SceneFileHostileFiles, AFileIsRefusedAtItsFirstBadLine) {
    std::string folder = emptyTestFolder("hostile-lines");
    const uint64_t gigabyte = uint64_t(1) << 30;
    const std::pair<std::string, const char *> cases[] = {
        {"LWSC\n5\n\n" + std::string(maxSceneLineLength + 1, 'x'), "line 4: line longer than 1048576 bytes"},
        {"LWSC\n5\n\nComment ", "line 4: binary data (byte 0x00)"},  // the hole reads as zero bytes
    };
    for (const auto &entry : cases) {
        std::string path = sparseFile(folder + "/big.lws", entry.first, gigabyte);
        uint64_t before = bytesRead();
        std::string error = readError(path);
        EXPECT_LT(bytesRead() - before, 16 * maxSceneLineLength);
        EXPECT_NE(error.find(entry.second), std::string::npos) << error.substr(0, 200);
    }
    std::filesystem::remove_all(folder);
}

// Zeros up to a size, with a few pieces of text at their offsets: a file
// that declares huge chunks without holding them, as a seekable stream.
class SparseStream : public std::streambuf {
public:
    using Pieces = std::vector<std::pair<uint64_t, std::string>>;
    SparseStream(Pieces pieces, uint64_t size) : pieces_(std::move(pieces)), size_(size) {}
    size_t largestHeapSeen = 0;  // while the reader asked for data

protected:
    int_type underflow() override {
        notePeakHeap();
        if (at_ >= size_) return traits_type::eof();
        size_t count = static_cast<size_t>(std::min<uint64_t>(sizeof piece_, size_ - at_));
        std::fill(piece_, piece_ + count, '\0');
        for (const auto &piece : pieces_) {
            for (size_t i = 0; i < piece.second.size(); ++i) {
                if (piece.first + i >= at_ && piece.first + i < at_ + count) piece_[piece.first + i - at_] = piece.second[i];
            }
        }
        setg(piece_, piece_, piece_ + count);
        at_ += count;
        return traits_type::to_int_type(piece_[0]);
    }
    pos_type seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode) override {
        uint64_t here = at_ - static_cast<uint64_t>(egptr() - gptr());
        uint64_t base = direction == std::ios_base::beg ? 0 : direction == std::ios_base::end ? size_ : here;
        return seekpos(pos_type(off_type(base) + offset), std::ios_base::in);
    }
    pos_type seekpos(pos_type position, std::ios_base::openmode) override {
        at_ = static_cast<uint64_t>(off_type(position));
        setg(piece_, piece_, piece_);
        return position;
    }

private:
    void notePeakHeap() {
#if defined(__SANITIZE_ADDRESS__)
        largestHeapSeen = std::max(largestHeapSeen, __sanitizer_get_current_allocated_bytes());
#endif
    }
    Pieces pieces_;
    uint64_t size_;
    uint64_t at_ = 0;
    char piece_[4096];
};

std::string u4(uint32_t value) {
    return {char(value >> 24), char((value >> 16) & 0xff), char((value >> 8) & 0xff), char(value & 0xff)};
}

TEST(SceneFileHostileFiles, TheObjectCounterHoldsNoChunkWhole) {
    // A 768 MB LAYR (only its number is read), then a 4 MB POLS of empty
    // FACE polygons (read in pieces).
    const uint32_t layr = 768u << 20, pols = 4u << 20;
    std::string head = "FORM" + u4(4 + 8 + layr + 8 + pols) + "LWO2" + "LAYR" + u4(layr);
    std::string polsHeader = "POLS" + u4(pols) + "FACE";
    uint64_t size = 12 + 8 + uint64_t(layr) + 8 + pols;

    std::string folder = emptyTestFolder("hostile-objects");
    std::string path = sparseFile(folder + "/huge.lwo", head, size);  // the POLS header goes in below
    {
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(static_cast<std::streamoff>(12 + 8 + layr));
        file << polsHeader;
    }
    uint64_t before = bytesRead();
    ObjectCounts counts = countObjectFile(path);
    EXPECT_LT(bytesRead() - before, uint64_t(pols) + (1u << 20));
    ASSERT_EQ(counts.layers.size(), 1u);
    EXPECT_EQ(counts.layers[0].polygons, (pols - 4) / 2);

#if defined(__SANITIZE_ADDRESS__)
    // The heap, measured each time the counter asks the stream for data.
    size_t heapBefore = __sanitizer_get_current_allocated_bytes();
    SparseStream stream({{0, head}, {12 + 8 + layr, polsHeader}}, size);
    std::istream input(&stream);
    ObjectCounts streamed = countObject(input);
    EXPECT_EQ(streamed.layers.at(0).polygons, (pols - 4) / 2);
    EXPECT_LT(stream.largestHeapSeen - heapBefore, size_t(1) << 20);
#endif
    std::filesystem::remove_all(folder);
}

}  // namespace
