// The options a fuzz target converts with, from four fuzzed bytes: every
// flag, every way of selecting, and names of every kind.
#ifndef VACUIZE_FUZZ_FUZZED_OPTIONS_H
#define VACUIZE_FUZZ_FUZZED_OPTIONS_H

#include <cstdint>
#include <string>

#include "scenefile/conversion_job.h"
#include "scenefile/scene_file.h"

// Texts the command line accepts: printable, quotes, percent signs, bytes
// that are not UTF-8, up to the form's limit and past it.
inline const char *const nameTexts[] = {"", "N_", "_x", " (null)", "%s%n%d", "\"q\\", "\xc0\xaf", "\xc3\xbc", "-"};

inline ConvertOptions fuzzedOptions(uint32_t bits, const SceneFile &file) {
    ConvertOptions options;
    options.descendants = bits & 1;
    options.removeBones = bits & 2;
    options.disableShadows = bits & 4;
    options.storeOriginalNames = !(bits & 8);
    options.removeMorphMixer = bits & 16;
    const size_t texts = sizeof nameTexts / sizeof nameTexts[0];
    options.prefix = nameTexts[(bits >> 7) % texts];
    options.suffix = nameTexts[(bits >> 11) % texts];
    if ((bits >> 15) % 16 == 15) options.suffix = std::string(300, 'x');  // past the form's limit
    unsigned mode = (bits >> 5) & 3;
    if (mode == 1) options.selectAll = true;
    if (mode >= 2 && !file.items.empty()) options.select = {std::string(file.nameOf(file.items[(bits >> 19) % file.items.size()]))};
    return options;
}

#endif
