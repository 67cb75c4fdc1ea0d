// Part of the converter's scenefile/: reading, converting and writing LightWave scene files.
//
// What an output pair was made from, kept in its sidecar: the input scene's
// size and SHA-256 and the options that shaped the output. A later run with
// the same input and options finds the pair current and leaves it alone,
// so a batch run again converts only what changed.
//
// In the sidecar it is one line of its own near the top,
//   "source": {"size": N, "sha256": "HEX", "options": {...}},
// so that checking a pair reads only the sidecar's first bytes, however
// many items follow.
#ifndef VACUIZE_SCENEFILE_SIDECAR_SOURCE_H
#define VACUIZE_SCENEFILE_SIDECAR_SOURCE_H

#include <cstdint>
#include <string>
#include <string_view>

#include "scenefile/scene_conversion.h"

struct SidecarSource {
    uint64_t size = 0;
    std::string sha256;
    std::string options;  // a JSON object on one line, the same text for the same options

    bool operator==(const SidecarSource &other) const {
        return size == other.size && sha256 == other.sha256 && options == other.options;
    }
};

// The options of the request that change what is written, as JSON.
std::string optionsRecord(const ConvertRequest &request);

// The record of an input scene of these bytes.
SidecarSource sourceOf(std::string_view sceneText, const std::string &options);

// The record of the scene file at path, read from the disk; false when it
// cannot be read.
bool fileSource(const std::string &scenePath, const std::string &options, SidecarSource *source);

// The sidecar's line, its line break included.
std::string sourceLine(const SidecarSource &source);

// The record in the sidecar at path; false when there is none, or it cannot
// be read.
bool readSidecarSource(const std::string &sidecarPath, SidecarSource *source);

// Whether the output pair at outputPath exists and was made from source,
// with no journal beside it.
bool outputIsCurrent(const std::string &outputPath, const SidecarSource &source);

#endif
