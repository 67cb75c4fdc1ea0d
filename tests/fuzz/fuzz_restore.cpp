// The way back: a fuzzed scene converted in-process with fuzzed options,
// then restored from the converted text and its sidecar, must be the
// scene again, byte for byte. The same restore made to find every item and
// change by its context, as for an edited scene, must give the same bytes
// or refuse: it may never put a line in another place.
//
// The input is four bytes of options followed by the scene's text
// (fuzzed_conversion.h).
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>

#include "fuzzed_conversion.h"
#include "restore/restore_plan.h"
#include "scenefile/scene_reader.h"

namespace {

[[noreturn]] void finding(const std::string &what, const std::string &detail) {
    std::fprintf(stderr, "finding: %s\n%s\n", what.c_str(), detail.c_str());
    std::abort();
}

void checkRestored(const std::string &original, const std::string &converted, const std::string &sidecarText,
                   const Sidecar &sidecar, bool asEdited) {
    if (!asEdited && !uneditedSince(sceneDigest(converted), *sidecar.record)) finding("the record does not name its scene", converted);
    std::optional<SceneFile> scene;
    if (asEdited) scene = parseSceneText(converted);
    RestorePlan plan({converted, scene ? &*scene : nullptr}, sidecar, {});
    if (!plan.refusals().empty()) {
        if (!asEdited) finding("an unedited scene is refused: " + plan.refusals()[0], converted);
        return;
    }
    std::ostringstream restored;
    plan.writeScene(restored);
    if (restored.str() != original) {
        finding(asEdited ? "restored by context, the scene differs" : "restored, the scene differs",
                "original:\n" + original + "\nconverted:\n" + converted + "\nrestored:\n" + restored.str() +
                    "\nsidecar:\n" + sidecarText);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size) {
    FuzzedConversion run;
    if (!runFuzzedConversion(bytes, size, run)) return 0;
    if (!run.job.violations.empty() || run.job.result != 0 || !run.job.messages.empty()) return 0;
    std::string converted, sidecarText;
    if (!writeFuzzedConversion(run, &converted, &sidecarText)) return 0;
    Sidecar sidecar;
    try {
        sidecar = parseSidecar(sidecarText, "the sidecar");
    } catch (const RestoreError &error) {
        finding(std::string("the sidecar does not read back: ") + error.what(), sidecarText);
    }
    try {
        checkRestored(run.text, converted, sidecarText, sidecar, false);
        checkRestored(run.text, converted, sidecarText, sidecar, true);
    } catch (const SceneFileError &error) {
        finding(std::string("the converted scene does not read back: ") + error.what(), converted);
    }
    return 0;
}
