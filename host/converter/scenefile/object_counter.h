// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
//
// Points and polygons of LightWave object files (LWO2, LWOB and layered
// LWLO), per layer, read chunk by chunk: skipped chunks are sought past,
// and POLS data is read in pieces of a fixed buffer, whatever size a chunk
// declares.
#ifndef STANDIN_SCENEFILE_OBJECT_COUNTER_H
#define STANDIN_SCENEFILE_OBJECT_COUNTER_H

#include <cstdint>
#include <istream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

class ObjectFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct LayerCounts {
    int number = 0;  // the LAYR number; 0 for LWOB's one layer and data before any LAYR
    uint64_t points = 0;
    uint64_t polygons = 0;  // every polygon type together
    std::map<std::string, uint64_t> polygonsByType;  // LWO2: FACE, PTCH, CURV, ...
};

struct ObjectCounts {
    std::string form;  // "LWO2", "LWOB" or "LWLO"
    std::vector<LayerCounts> layers;  // in the order the file first names them
};

// Throws ObjectFileError when the data is not an object file it can count.
ObjectCounts countObject(std::istream &input);
ObjectCounts countObjectFile(const std::string &path);

// The counts of the layer a scene loads: `LoadObjectLayer <layer>` counts
// from 1 where LWO2 numbers its layers from 0 (LWLO from 1, LWOB has one);
// layer 0 (`LoadObject`) is the whole file. False when there is no such layer.
bool sceneLayerCounts(const ObjectCounts &counts, int layer, uint64_t *points, uint64_t *polygons);

#endif
