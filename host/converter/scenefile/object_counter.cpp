// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
#include "scenefile/object_counter.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/regular_file.h"

namespace {

// The casts come before the shifts: a plain byte would become a signed int, and 0x80 or more
// shifted by 24 does not fit in one. Bytes 00 00 01 02 give 258.
uint32_t bigEndian32(const unsigned char *bytes) {
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | bytes[3];
}

unsigned bigEndian16(const unsigned char *bytes) { return (unsigned(bytes[0]) << 8) | bytes[1]; }

// The object file, read through a source: the file itself, or a stream.
class StreamSource {
public:
    explicit StreamSource(std::istream &input) : input_(input) {}
    // Measures by seeking to the end, then goes back to the start, where the header is read next.
    // A stream that cannot tell its position gives -1, which counts as size 0 and so fails the
    // FORM length check at the latest.
    uint64_t size() {
        input_.seekg(0, std::ios::end);
        std::streamoff end = input_.tellg();
        input_.seekg(0, std::ios::beg);
        return end > 0 ? static_cast<uint64_t>(end) : 0;
    }
    size_t read(unsigned char *buffer, size_t count) {
        input_.read(reinterpret_cast<char *>(buffer), static_cast<std::streamsize>(count));
        return static_cast<size_t>(input_.gcount());
    }
    // A short read leaves the stream in a failed state, in which seekg does nothing, so the state
    // is cleared first.
    bool seek(uint64_t offset) {
        input_.clear();
        input_.seekg(static_cast<std::streamoff>(offset), std::ios::beg);
        return static_cast<bool>(input_);
    }

private:
    std::istream &input_;
};

class FileSource {
public:
    explicit FileSource(RegularFile &file) : file_(file) {}
    uint64_t size() { return file_.size(); }
    // A read or a seek the system refuses is no short file: it is said as
    // the system's reason.
    size_t read(unsigned char *buffer, size_t count) {
        size_t total = 0;
        // One system read may give less than was asked, so it is repeated until count is reached
        // or 0 marks the end. A total below count therefore means the end of the file.
        while (total < count) {
            long long got = file_.read(buffer + total, count - total);
            if (got < 0) throw ObjectFileError("cannot read it: " + file_.lastError());
            if (got == 0) break;
            total += static_cast<size_t>(got);
        }
        return total;
    }
    bool seek(uint64_t offset) {
        if (!file_.seek(offset)) throw ObjectFileError("cannot read it: " + file_.lastError());
        return true;
    }

private:
    RegularFile &file_;
};

// A chunk's data, read in pieces of a fixed buffer: however large the size
// a chunk declares, no more than the buffer is held.
template <class Source>
class ChunkData {
public:
    // The source must already stand at the first byte of the chunk's data; size is what may still
    // be taken from it.
    ChunkData(Source &source, std::vector<unsigned char> &buffer, uint64_t size)
        : source_(source), buffer_(buffer), left_(size) {}
    bool atEnd() const { return at_ == end_ && left_ == 0; }
    unsigned u2() {
        need(2);
        // The position is used only after need, which may move the unread bytes to the front of
        // the buffer and reset at_.
        at_ += 2;
        return bigEndian16(&buffer_[at_ - 2]);
    }
    std::string id4() {
        need(4);
        at_ += 4;
        return std::string(reinterpret_cast<const char *>(&buffer_[at_ - 4]), 4);
    }
    // An LWO2 vertex index: 2 bytes, or 4 when the first byte is 0xFF.
    void skipVertexIndex() {
        // One byte is enough to learn the length: 00 05 is an index of 2 bytes, FF 01 00 00 one of
        // 4. The second need may move the bytes, but at_ moves with them.
        need(1);
        size_t count = buffer_[at_] == 0xff ? 4 : 2;
        need(count);
        at_ += count;
    }
    // The count may exceed the buffer, as 65535 vertices take 131070 bytes, so it uses up what is
    // buffered and refills in between. A count beyond the chunk's end makes need throw.
    void skip(uint64_t count) {
        while (count > 0) {
            if (at_ == end_) need(1);
            size_t step = static_cast<size_t>(std::min<uint64_t>(count, end_ - at_));
            at_ += step;
            count -= step;
        }
    }

private:
    // At least count (at most 4) bytes of the chunk in the buffer.
    void need(size_t count) {
        // Otherwise the unread tail moves to the front and the rest of the buffer is filled, but
        // never beyond the chunk. With 3 bytes unread and 4 needed, the 3 are kept and up to 65533
        // more are read behind them.
        if (end_ - at_ >= count) return;
        size_t kept = end_ - at_;
        std::copy(buffer_.begin() + static_cast<std::ptrdiff_t>(at_), buffer_.begin() + static_cast<std::ptrdiff_t>(end_),
                  buffer_.begin());
        at_ = 0;
        end_ = kept;
        size_t wanted = static_cast<size_t>(std::min<uint64_t>(left_, buffer_.size() - kept));
        size_t got = source_.read(buffer_.data() + kept, wanted);
        if (got != wanted) throw ObjectFileError("the file ends inside a chunk (truncated file?)");
        end_ += got;
        left_ -= got;
        // The chunk has no more bytes to give, so the record is cut short. An LWO2 chunk too short
        // for its 4-byte type ends here too.
        if (end_ < count) throw ObjectFileError("a POLS chunk ends inside a polygon");
    }

    Source &source_;
    std::vector<unsigned char> &buffer_;
    uint64_t left_;  // not yet read into the buffer
    // The unread bytes are those from at_ up to, but not including, end_.
    size_t at_ = 0;
    size_t end_ = 0;
};

template <class Source>
uint64_t countLwo2Polygons(ChunkData<Source> &data, std::string *type) {
    *type = data.id4();
    // The vertex count shares its two bytes with higher bits that are masked off: 0x0404 means 4
    // vertices, but 1028 in a CURV chunk, whose count is 14 bits wide.
    unsigned countMask = *type == "CURV" ? 0x3fff : 0x03ff;
    uint64_t polygons = 0;
    while (!data.atEnd()) {
        unsigned vertices = data.u2() & countMask;
        for (unsigned i = 0; i < vertices; ++i) data.skipVertexIndex();
        ++polygons;
    }
    return polygons;
}

// Detail polygons (after a negative surface number and their count) are
// laid out like the others, so counting every record counts them too.
template <class Source>
uint64_t countLwobPolygons(ChunkData<Source> &data) {
    uint64_t polygons = 0;
    while (!data.atEnd()) {
        // A record is a vertex count, 2 bytes for each vertex and a surface number: a triangle
        // takes 2 + 6 + 2 = 10 bytes, or 12 with a detail count.
        unsigned vertices = data.u2();
        data.skip(2 * uint64_t(vertices));
        unsigned surface = data.u2();
        // Bit 15 marks a negative 16-bit number. The detail count is read only to reach the next
        // record.
        if (surface & 0x8000) data.u2();
        ++polygons;
    }
    return polygons;
}

// Must be at least 4, the most that need is asked to hold at once.
const size_t pieceSize = 64 * 1024;

// Chunks are skipped by seeking; only a LAYR's number and the POLS data are
// read, the latter in pieces.
template <class Source>
class ObjectReader {
public:
    explicit ObjectReader(Source &source) : source_(source) {}
    ObjectCounts read();

private:
    void readChunk(const std::string &id, uint64_t start, uint32_t size);
    void readExactly(unsigned char *bytes, size_t count, const char *what);
    LayerCounts &layer(int number);

    Source &source_;
    ObjectCounts counts_;
    // Holds indexes, not pointers, because counts_.layers moves its entries when it grows.
    std::map<int, size_t> layerIndex_;  // by LAYR number
    int currentLayer_ = -1;             // index in counts_.layers
    // Stays empty until the first POLS chunk and is then reused for the later ones.
    std::vector<unsigned char> buffer_;
};

template <class Source>
void ObjectReader<Source>::readExactly(unsigned char *bytes, size_t count, const char *what) {
    if (source_.read(bytes, count) != count) throw ObjectFileError(what);
}

template <class Source>
LayerCounts &ObjectReader<Source>::layer(int number) {
    // A number seen before continues its first entry, so the counts of a repeated LAYR add up.
    // Either way the layer becomes the current one, which receives the PNTS and POLS chunks that
    // follow.
    auto found = layerIndex_.find(number);
    if (found == layerIndex_.end()) {
        found = layerIndex_.emplace(number, counts_.layers.size()).first;
        counts_.layers.push_back(LayerCounts());
        counts_.layers.back().number = number;
    }
    currentLayer_ = static_cast<int>(found->second);
    return counts_.layers[found->second];
}

template <class Source>
void ObjectReader<Source>::readChunk(const std::string &id, uint64_t start, uint32_t size) {
    if (id == "LAYR" && counts_.form != "LWOB") {
        unsigned char number[2];
        if (size < 2) throw ObjectFileError("a LAYR chunk without its layer number");
        // No seek is needed: the source stands right behind the chunk header that read has just
        // taken.
        readExactly(number, 2, "the file ends inside a chunk (truncated file?)");
        layer(static_cast<int>(bigEndian16(number)));
        return;
    }
    if (id != "PNTS" && id != "POLS") return;
    // Data before any LAYR opens layer 0, and a later LAYR numbered 0 shares that entry.
    LayerCounts &target = currentLayer_ >= 0 ? counts_.layers[currentLayer_] : layer(0);
    if (id == "PNTS") {
        // A point is three 4-byte coordinates, so the size alone gives the count: 36 bytes are 3
        // points, and no data is read.
        if (size % 12 != 0) throw ObjectFileError("a PNTS chunk whose size is not a multiple of 12");
        target.points += size / 12;
        return;
    }
    if (!source_.seek(start)) throw ObjectFileError("the file ends inside a chunk (truncated file?)");
    if (buffer_.empty()) buffer_.resize(pieceSize);
    ChunkData<Source> data(source_, buffer_, size);
    if (counts_.form == "LWO2") {
        std::string type;
        uint64_t polygons = countLwo2Polygons(data, &type);
        target.polygons += polygons;
        target.polygonsByType[type] += polygons;
    } else {
        target.polygons += countLwobPolygons(data);
    }
}

// Chunk sizes are checked against the FORM, and the FORM against the file's
// real size, before any chunk is read.
template <class Source>
ObjectCounts ObjectReader<Source>::read() {
    uint64_t fileSize = source_.size();
    unsigned char header[12];
    if (source_.read(header, sizeof header) != sizeof header || std::memcmp(header, "FORM", 4) != 0) {
        throw ObjectFileError("not an IFF file (no FORM header)");
    }
    counts_.form = std::string(reinterpret_cast<char *>(header) + 8, 4);
    if (counts_.form != "LWO2" && counts_.form != "LWOB" && counts_.form != "LWLO") {
        throw ObjectFileError("form " + counts_.form + " is not an object form this reader counts");
    }
    // The size in the header leaves out the 8 bytes of "FORM" and the size itself: 100 means the
    // FORM ends at 108. Chunks start at 12, after the form's name.
    uint64_t formEnd = 8 + uint64_t(bigEndian32(header + 4));
    if (formEnd > fileSize) throw ObjectFileError("the FORM is longer than the file (truncated file?)");
    uint64_t at = 12;
    while (at < formEnd) {
        unsigned char chunk[8];
        if (formEnd - at < 8 || !source_.seek(at) || source_.read(chunk, sizeof chunk) != sizeof chunk) {
            throw ObjectFileError("the file ends inside a chunk header (truncated file?)");
        }
        uint32_t size = bigEndian32(chunk + 4);
        // Chunks of odd size are followed by a pad byte that the size leaves out: 5 bytes of data
        // at 20 put the next header at 26. The sum is 64 bits wide so that a size of 0xFFFFFFFF
        // does not wrap to 0.
        uint64_t padded = uint64_t(size) + (size & 1);
        if (at + 8 + size > formEnd) throw ObjectFileError("a chunk runs past the end of the FORM");
        readChunk(std::string(reinterpret_cast<char *>(chunk), 4), at + 8, size);
        at += 8 + padded;
    }
    // The check in the loop leaves out the pad byte, so at may end one past the FORM; the file
    // must still reach that far.
    if (at > fileSize) throw ObjectFileError("the file ends inside a chunk (truncated file?)");
    return counts_;
}

template <class Source>
ObjectCounts countFrom(Source &source) {
    try {
        ObjectReader<Source> reader(source);
        return reader.read();
    } catch (const std::bad_alloc &) {
        // Chunk sizes do not drive the memory used, but the entries for layers and polygon types
        // do. Running out is reported as the same exception as a bad file.
        throw ObjectFileError("too many layers or polygon types for this program's memory");
    }
}

}  // namespace

ObjectCounts countObject(std::istream &input) {
    StreamSource source(input);
    return countFrom(source);
}

ObjectCounts countObjectFile(const std::string &path) {
    RegularFile file;
    std::string error;
    if (!file.open(path, &error)) throw ObjectFileError(error);
    FileSource source(file);
    return countFrom(source);
}

bool sceneLayerCounts(const ObjectCounts &counts, int layer, uint64_t *points, uint64_t *polygons) {
    *points = 0;
    *polygons = 0;
    // Layer 0 asks for the whole file, so it is found even when the file has no layers.
    bool found = layer == 0;
    for (const LayerCounts &entry : counts.layers) {
        // Brings each entry to the scene's numbering: LWO2 layer 0 becomes 1, LWLO layer 1 stays
        // 1. LWLO data before any LAYR has number 0 and so counts only towards the whole file.
        int sceneLayer = counts.form == "LWO2" ? entry.number + 1 : (counts.form == "LWLO" ? entry.number : 1);
        if (layer != 0 && sceneLayer != layer) continue;
        found = true;
        *points += entry.points;
        *polygons += entry.polygons;
    }
    return found;
}
