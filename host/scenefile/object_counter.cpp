// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
#include "scenefile/object_counter.h"

#include <fstream>

namespace {

// Counts the points and polygons in each layer of a LightWave object file by walking the chunks of
// its IFF FORM. ObjectReader checks the sizes, lets LAYR chunks choose the layer that later counts
// go to, and passes over chunks it has no use for. POLS data is loaded whole and stepped through
// with ChunkData, since its records vary in length. Malformed data ends in an ObjectFileError.
// sceneLayerCounts afterwards translates a scene's layer number into the file's own numbering.
uint32_t bigEndian32(const unsigned char *bytes) {
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | bytes[3];
}

unsigned bigEndian16(const unsigned char *bytes) { return (unsigned(bytes[0]) << 8) | bytes[1]; }

// A read position over bytes it does not own, so the vector must outlive it. Each read goes
// through need first and throws when too little is left.
class ChunkData {
public:
    explicit ChunkData(const std::vector<unsigned char> &bytes) : bytes_(bytes) {}
    bool atEnd() const { return at_ == bytes_.size(); }
    unsigned u2() {
        need(2);
        at_ += 2;
        return bigEndian16(&bytes_[at_ - 2]);
    }
    std::string id4() {
        need(4);
        at_ += 4;
        return std::string(reinterpret_cast<const char *>(&bytes_[at_ - 4]), 4);
    }
    // An LWO2 vertex index: 2 bytes, or 4 when the first byte is 0xFF.
    void skipVertexIndex() {
        // The first byte has to exist before it can decide the length; skip then checks the whole
        // index.
        need(1);
        skip(bytes_[at_] == 0xff ? 4 : 2);
    }
    void skip(size_t count) {
        need(count);
        at_ += count;
    }

private:
    void need(size_t count) const {
        // at_ never passes the size, so the subtraction cannot wrap, as the sum at_ + count could.
        if (bytes_.size() - at_ < count) throw ObjectFileError("a POLS chunk ends inside a polygon");
    }
    const std::vector<unsigned char> &bytes_;
    size_t at_ = 0;
};

uint64_t countLwo2Polygons(const std::vector<unsigned char> &bytes, std::string *type) {
    ChunkData data(bytes);
    *type = data.id4();
    // The bits above the mask are not part of the vertex count: 0x0403 means 3 vertices in most
    // types, but 1027 in a CURV chunk.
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
uint64_t countLwobPolygons(const std::vector<unsigned char> &bytes) {
    ChunkData data(bytes);
    uint64_t polygons = 0;
    while (!data.atEnd()) {
        unsigned vertices = data.u2();
        // Indexes here are always 2 bytes, so a triangle's record takes 2 + 6 + 2 = 10 bytes, or
        // 12 when the surface number is negative.
        data.skip(2 * size_t(vertices));
        unsigned surface = data.u2();
        if (surface & 0x8000) data.u2();
        ++polygons;
    }
    return polygons;
}

class ObjectReader {
public:
    explicit ObjectReader(std::istream &input) : input_(input) {}
    ObjectCounts read();

private:
    void readChunk(const std::string &id, uint32_t size);
    std::vector<unsigned char> readBytes(uint32_t size);
    LayerCounts &layer(int number);

    std::istream &input_;
    ObjectCounts counts_;
    int currentLayer_ = -1;  // index in counts_.layers
};

std::vector<unsigned char> ObjectReader::readBytes(uint32_t size) {
    std::vector<unsigned char> bytes(size);
    if (size && !input_.read(reinterpret_cast<char *>(bytes.data()), size)) {
        throw ObjectFileError("the file ends inside a chunk (truncated file?)");
    }
    return bytes;
}

// Finds the layer or adds it, and makes it current either way, so a layer number that comes up
// again adds to its earlier counts. The reference holds only until another layer is added.
LayerCounts &ObjectReader::layer(int number) {
    for (size_t i = 0; i < counts_.layers.size(); ++i) {
        if (counts_.layers[i].number == number) {
            currentLayer_ = static_cast<int>(i);
            return counts_.layers[i];
        }
    }
    counts_.layers.push_back(LayerCounts());
    counts_.layers.back().number = number;
    currentLayer_ = static_cast<int>(counts_.layers.size()) - 1;
    return counts_.layers.back();
}

void ObjectReader::readChunk(const std::string &id, uint32_t size) {
    // In an LWOB file a LAYR chunk is skipped like other chunks without counts.
    if (id == "LAYR" && counts_.form != "LWOB") {
        std::vector<unsigned char> bytes = readBytes(size);
        if (size < 2) throw ObjectFileError("a LAYR chunk without its layer number");
        layer(static_cast<int>(bigEndian16(bytes.data())));
        return;
    }
    if (id != "PNTS" && id != "POLS") {
        input_.seekg(size, std::ios::cur);
        return;
    }
    // Points or polygons that come before a LAYR chunk go to layer 0, which is created on first
    // need.
    LayerCounts &target = currentLayer_ >= 0 ? counts_.layers[currentLayer_] : layer(0);
    if (id == "PNTS") {
        if (size % 12 != 0) throw ObjectFileError("a PNTS chunk whose size is not a multiple of 12");
        // A point is three 4-byte coordinates, so 96 bytes are 8 points and the data itself need
        // not be read.
        target.points += size / 12;
        input_.seekg(size, std::ios::cur);
        return;
    }
    std::vector<unsigned char> bytes = readBytes(size);
    if (counts_.form == "LWO2") {
        std::string type;
        uint64_t polygons = countLwo2Polygons(bytes, &type);
        target.polygons += polygons;
        target.polygonsByType[type] += polygons;
    } else {
        // LWOB and LWLO polygons are both counted this way, and no tally by type is kept for them.
        target.polygons += countLwobPolygons(bytes);
    }
}

ObjectCounts ObjectReader::read() {
    unsigned char header[12];
    if (!input_.read(reinterpret_cast<char *>(header), sizeof header) || std::string(reinterpret_cast<char *>(header), 4) != "FORM") {
        throw ObjectFileError("not an IFF file (no FORM header)");
    }
    counts_.form = std::string(reinterpret_cast<char *>(header) + 8, 4);
    if (counts_.form != "LWO2" && counts_.form != "LWOB" && counts_.form != "LWLO") {
        throw ObjectFileError("form " + counts_.form + " is not an object form this reader counts");
    }
    // The FORM size leaves out the first 8 bytes: a size of 92 ends at byte 100. The sum is made
    // in 64 bits because a 32-bit one could wrap.
    uint64_t formEnd = 8 + uint64_t(bigEndian32(header + 4));
    // Chunk sizes are checked against the FORM, and the FORM against the
    // file, before anything is allocated for a chunk.
    input_.seekg(0, std::ios::end);
    uint64_t fileSize = static_cast<uint64_t>(input_.tellg());
    input_.seekg(12, std::ios::beg);
    if (!input_ || formEnd > fileSize) throw ObjectFileError("the FORM is longer than the file (truncated file?)");
    uint64_t at = 12;
    while (at < formEnd) {
        unsigned char chunk[8];
        if (formEnd - at < 8 || !input_.read(reinterpret_cast<char *>(chunk), sizeof chunk)) {
            throw ObjectFileError("the file ends inside a chunk header (truncated file?)");
        }
        uint32_t size = bigEndian32(chunk + 4);
        // Chunks start at even offsets, so one of 5 bytes takes 8 + 5 + 1 = 14 in all. The bound
        // below uses the unpadded size, so a last pad byte that the FORM size leaves out does not
        // fail that check.
        uint64_t padded = uint64_t(size) + (size & 1);
        if (at + 8 + size > formEnd) throw ObjectFileError("a chunk runs past the end of the FORM");
        readChunk(std::string(reinterpret_cast<char *>(chunk), 4), size);
        if (size & 1) input_.seekg(1, std::ios::cur);
        // Skipping moves the stream without reading, so a failed seek shows up only in the
        // stream's state.
        if (!input_) throw ObjectFileError("the file ends inside a chunk (truncated file?)");
        at += 8 + padded;
    }
    return counts_;
}

}  // namespace

ObjectCounts countObject(std::istream &input) {
    ObjectReader reader(input);
    return reader.read();
}

ObjectCounts countObjectFile(const std::string &path) {
    std::ifstream input(path, std::ios::binary);
    if (!input) throw ObjectFileError("cannot open the file");
    return countObject(input);
}

// Layer 0 asks for the sum over all layers and is found even when there are none. For any other
// number, false means that the file has no such layer, and both totals are 0.
bool sceneLayerCounts(const ObjectCounts &counts, int layer, uint64_t *points, uint64_t *polygons) {
    *points = 0;
    *polygons = 0;
    bool found = layer == 0;
    for (const LayerCounts &entry : counts.layers) {
        // LWO2 numbers its layers from 0 and the scene from 1, so file layer 0 is scene layer 1.
        // LWLO numbers are taken as they are, and an LWOB file is all layer 1.
        int sceneLayer = counts.form == "LWO2" ? entry.number + 1 : (counts.form == "LWLO" ? entry.number : 1);
        if (layer != 0 && sceneLayer != layer) continue;
        found = true;
        *points += entry.points;
        *polygons += entry.polygons;
    }
    return found;
}
