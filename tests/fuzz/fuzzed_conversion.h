// What both conversion targets do first: four fuzzed bytes of options and
// a scene's text, the scene read, loaded into a fresh session and converted
// by the real plug-in in-process (panels unpainted), as a run converts it.
// Inputs that name object files outside the working folder are skipped, so
// that a fuzzed path never makes the counter read /proc or a device.
#ifndef VACUIZE_FUZZ_FUZZED_CONVERSION_H
#define VACUIZE_FUZZ_FUZZED_CONVERSION_H

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "fuzzed_options.h"
#include "options/option_values.h"
#include "scenefile/conversion_job.h"
#include "scenefile/scene_reader.h"
#include "scenefile/scene_writer.h"
#include "scenefile/sidecar_writer.h"
#include "shell/activation.h"

struct FuzzedConversion {
    std::string text;  // the scene as fuzzed
    SceneFile file;
    ConvertOptions options;
    HostSession session;
    LoadedScene loaded;
    JobOutcome job;
};

inline bool namesOutsideFiles(const std::string &text) {
    return text.find("..") != std::string::npos || text.find(" /") != std::string::npos ||
           text.find(" \\") != std::string::npos || text.find("\t/") != std::string::npos ||
           text.find("\t\\") != std::string::npos;
}

// Converts the input; false when it is no scene that a run converts (read
// refused, a stale CurrentObject that decides the selection, a path outside).
inline bool runFuzzedConversion(const uint8_t *bytes, size_t size, FuzzedConversion &run) {
    // A fresh load of the library starts from these.
    static const OptionValues defaults = optionValues;
    optionValues = defaults;

    FuzzedDataProvider data(bytes, size);
    uint32_t bits = data.ConsumeIntegral<uint32_t>();
    run.text = data.ConsumeRemainingBytesAsString();
    if (namesOutsideFiles(run.text)) return false;
    try {
        run.file = parseSceneText(run.text);
    } catch (const SceneFileError &) {
        return false;
    }
    run.options = fuzzedOptions(bits, run.file);
    run.loaded = loadIntoScene(run.file, {".", ""}, run.session.scene);
    try {
        run.session.scene.setSelection(startingSelection(run.file, run.loaded, run.options));
    } catch (const SceneFileError &) {
        return false;
    }
    JobSetup setup;
    setup.inProcess = ActivateGeneric;
    run.job = runConversionJob(run.session, run.loaded, run.options, setup);
    return true;
}

// The converted scene and its whole sidecar, as a run writes them; false
// when the writer refuses the conversion (a run then writes nothing).
inline bool writeFuzzedConversion(const FuzzedConversion &run, std::string *scene, std::string *sidecar) {
    try {
        ConvertedLines lines(run.file, run.loaded, run.session.scene, run.job.removedSlots);
        *scene = convertedSceneText(run.file, run.loaded, run.session.scene, run.job.removedSlots);
        *sidecar = sidecarText(run.file, run.loaded, run.session.scene, nullptr, &lines);
    } catch (const SceneFileError &) {
        return false;
    }
    return true;
}

#endif
