// The way back: a fuzzed scene converted in-process with fuzzed options,
// then restored from the converted text and its sidecar, must be the
// scene again, byte for byte. The same restore made to find every item and
// change by its context, as for an edited scene, must give the same bytes
// or refuse: it may never put a line in another place.
//
// The input is four bytes of options followed by the scene's text. Inputs
// that name object files outside the working folder are skipped, so that a
// fuzzed path never makes the counter read /proc or a device.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzzed_options.h"
#include "options/option_values.h"
#include "restore/restore_plan.h"
#include "scenefile/conversion_job.h"
#include "scenefile/scene_reader.h"
#include "scenefile/scene_writer.h"
#include "scenefile/sidecar_writer.h"
#include "shell/activation.h"

namespace {

[[noreturn]] void finding(const std::string &what, const std::string &detail) {
    std::fprintf(stderr, "finding: %s\n%s\n", what.c_str(), detail.c_str());
    std::abort();
}

bool namesOutsideFiles(const std::string &text) {
    return text.find("..") != std::string::npos || text.find(" /") != std::string::npos ||
           text.find(" \\") != std::string::npos || text.find("\t/") != std::string::npos ||
           text.find("\t\\") != std::string::npos;
}

void checkRestored(const std::string &original, const std::string &converted, Sidecar sidecar, bool asEdited) {
    const std::string record = sidecar.document.dump(1);
    if (asEdited) sidecar.record->convertedSha256.clear();
    SceneFile scene = parseSceneText(converted);
    RestorePlan plan = planRestore(scene, sidecar, {});
    if (!plan.refusals.empty()) {
        if (!asEdited) finding("an unedited scene is refused: " + plan.refusals[0], converted);
        return;
    }
    if (plan.scene != original) {
        finding(asEdited ? "restored by context, the scene differs" : "restored, the scene differs",
                "original:\n" + original + "\nconverted:\n" + converted + "\nrestored:\n" + plan.scene +
                    "\nsidecar:\n" + record);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size) {
    static const OptionValues defaults = optionValues;
    optionValues = defaults;

    FuzzedDataProvider data(bytes, size);
    uint32_t bits = data.ConsumeIntegral<uint32_t>();
    std::string text = data.ConsumeRemainingBytesAsString();
    if (namesOutsideFiles(text)) return 0;
    SceneFile file;
    try {
        file = parseSceneText(text);
    } catch (const SceneFileError &) {
        return 0;
    }
    ConvertOptions options = fuzzedOptions(bits, file);
    HostSession session;
    LoadedScene loaded = loadIntoScene(file, {".", ""}, session.scene);
    try {
        // A stale CurrentObject is refused when it decides the selection.
        session.scene.setSelection(startingSelection(file, loaded, options));
    } catch (const SceneFileError &) {
        return 0;
    }
    JobSetup setup;
    setup.inProcess = ActivateGeneric;
    JobOutcome job = runConversionJob(session, loaded, options, setup);
    if (!job.violations.empty() || job.result != 0 || !job.messages.empty()) return 0;

    std::string converted, sidecarText;
    try {
        ConvertedLines lines(file, loaded, session.scene, job.removedSlots);
        converted = convertedSceneText(file, loaded, session.scene, job.removedSlots);
        sidecarText = ::sidecarText(file, loaded, session.scene, nullptr, &lines);
    } catch (const SceneFileError &) {
        return 0;  // refused before anything is written
    }
    Sidecar sidecar;
    try {
        sidecar = parseSidecar(sidecarText, "the sidecar");
    } catch (const RestoreError &error) {
        finding(std::string("the sidecar does not read back: ") + error.what(), sidecarText);
    }
    try {
        checkRestored(text, converted, sidecar, false);
        checkRestored(text, converted, sidecar, true);
    } catch (const SceneFileError &error) {
        finding(std::string("the converted scene does not read back: ") + error.what(), converted);
    }
    return 0;
}
