// Part of the converter's restore/: `vacuize restore`, the objects put back into a converted scene.
#include "restore/scene_restore.h"

#include <new>

#include "scenefile/conversion_checks.h"
#include "scenefile/message_prefix.h"
#include "scenefile/output_files.h"
#include "scenefile/path_kinds.h"
#include "scenefile/scene_conversion.h"
#include "scenefile/scene_reader.h"
#include "scenefile/sidecar_writer.h"

namespace {

std::string outputProblem(const RestoreRequest &request) {
    ConvertRequest asConvert;
    asConvert.scenePath = request.scenePath;
    asConvert.outputPath = request.outputPath;
    asConvert.inPlace = request.inPlace;
    return requestProblem(asConvert);
}

int restoreRead(const RestoreRequest &request, std::ostream &out, std::ostream &errors) {
    // Only the output's journal is acted on: a read leaves the scene's alone.
    SceneFile scene = readSceneFile(request.scenePath);
    Sidecar sidecar = readSidecar(sidecarPath(request.scenePath));
    RestorePlan plan = planRestore(scene, sidecar, request.choice);
    if (!plan.refusals.empty()) {
        for (const std::string &refusal : plan.refusals) {
            errors << messagePrefix() << request.scenePath << ": " << refusal << "\n";
        }
        errors << messagePrefix() << request.scenePath << ": nothing written\n";
        return CONVERT_REFUSED;
    }
    for (const std::string &note : plan.notes) errors << messagePrefix() << request.scenePath << ": note: " << note << "\n";
    replaceOutputPair(
        request.outputPath, sidecarPath(request.outputPath),
        [&](std::ostream &stream) { stream.write(plan.scene.data(), static_cast<std::streamsize>(plan.scene.size())); },
        [&](std::ostream &stream) {
            stream.write(plan.sidecar.data(), static_cast<std::streamsize>(plan.sidecar.size()));
        });
    out << "objects restored: " << plan.objectsRestored << ", left for a later restore: " << plan.objectsLeft << "\n";
    out << "wrote " << request.outputPath << " and " << sidecarPath(request.outputPath) << "\n";
    return CONVERT_DONE;
}

}  // namespace

int restoreSceneFile(const RestoreRequest &request, std::ostream &out, std::ostream &errors) {
    std::string problem = fileProblem(request.scenePath);
    if (problem.empty()) problem = fileProblem(sidecarPath(request.scenePath));
    if (problem.empty()) problem = outputProblem(request);
    if (!problem.empty()) {
        errors << messagePrefix() << request.scenePath << ": " << problem << "\n";
        return CONVERT_BAD_INPUT;
    }
    try {
        return restoreRead(request, out, errors);
    } catch (const SceneFileError &error) {
        errors << messagePrefix() << request.scenePath << ": " << error.what() << "\n";
    } catch (const RestoreError &error) {
        errors << messagePrefix() << error.what() << "\n";
    } catch (const OutputError &error) {
        errors << messagePrefix() << error.what() << "\n";
    } catch (const std::bad_alloc &) {
        errors << outOfMemoryLine(request.scenePath, "restoring", "; nothing written");
    }
    return CONVERT_BAD_INPUT;
}
