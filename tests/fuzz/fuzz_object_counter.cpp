// The object counter on arbitrary bytes: counts, or an ObjectFileError;
// never a crash, and no other exception.
#include <cstdint>
#include <sstream>
#include <string>

#include "scenefile/object_counter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::istringstream input(std::string(reinterpret_cast<const char *>(data), size));
    try {
        ObjectCounts counts = countObject(input);
        uint64_t points = 0, polygons = 0;
        for (int layer = 0; layer < 3; ++layer) sceneLayerCounts(counts, layer, &points, &polygons);
    } catch (const ObjectFileError &) {
    }
    return 0;
}
