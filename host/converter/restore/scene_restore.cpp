// Part of the converter's restore/: `vacuize restore`, the objects put back into a converted scene.
#include "restore/scene_restore.h"

#include <new>
#include <optional>

#include <nlohmann/json.hpp>

#include "scenefile/conversion_checks.h"
#include "scenefile/file_bytes.h"
#include "scenefile/message_prefix.h"
#include "scenefile/output_files.h"
#include "scenefile/path_kinds.h"
#include "scenefile/scene_conversion.h"
#include "scenefile/scene_reader.h"
#include "scenefile/sha256.h"
#include "scenefile/sidecar_source.h"
#include "scenefile/sidecar_writer.h"

namespace {

// Fills in only the scene, output and in-place fields and leaves the rest of ConvertRequest at its
// defaults, so restore holds an output to the same check as convert. If requestProblem comes to
// depend on another field, that field must be copied here too.
std::string outputProblem(const RestoreRequest &request) {
    ConvertRequest asConvert;
    asConvert.scenePath = request.scenePath;
    asConvert.outputPath = request.outputPath;
    asConvert.inPlace = request.inPlace;
    return requestProblem(asConvert);
}

// What a restored pair is made from: the converted scene's bytes, its
// sidecar's and the choice of objects.
std::string restoreOptions(const RestoreRequest &request) {
    uint64_t size = 0;
    std::string ignored;
    nlohmann::ordered_json record = {{"restore",
                                      {{"only", request.choice.names},
                                       {"onlyPattern", request.choice.patterns},
                                       {"sidecarSha256", fileSha256(sidecarPath(request.scenePath), &size, &ignored)}}}};
    // An indent of -1 keeps the record on one line. The replace handler puts U+FFFD for bytes that
    // are not UTF-8; the default handler would throw a JSON exception, which restoreSceneFile does
    // not catch.
    return record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

PairWriteSetup pairSetup(const RestoreRequest &request, std::ostream &errors) {
    PairWriteSetup setup;
    setup.modelPath = request.scenePath;
    setup.waitSeconds = request.waitSeconds;
    // The callback holds errors by reference, so the setup must not outlive that stream. std::endl
    // flushes each note at once.
    setup.note = [&errors](const std::string &note) { errors << messagePrefix() << "note: " << note << std::endl; };
    return setup;
}

// Reads and plans everything first and writes last, so a refusal returns before replaceOutputPair
// is reached. The failures that restoreSceneFile catches by type pass through here as exceptions.
int restoreRead(const RestoreRequest &request, std::ostream &out, std::ostream &errors, RestoreOutcome &outcome) {
    // Only the output's journal is acted on: a read leaves the scene's alone.
    // A scene found unedited is not read into items and lines at all, only
    // copied with the changes put back.
    std::vector<char> bytes;
    readFileBytes(request.scenePath, bytes);
    // Taken before bytes can be moved away below. The same digest serves the up-to-date check, the
    // reading of the sidecar and the test for edits, so all three speak of the same bytes.
    const SceneDigest digest = sceneDigest(std::string_view(bytes.data(), bytes.size()));
    const SidecarSource source{digest.size, digest.sha256, restoreOptions(request)};
    if (!request.force && outputIsCurrent(request.outputPath, source)) {
        if (!request.quiet) out << request.scenePath << ": up to date: " << request.outputPath << "\n";
        outcome.upToDate = true;
        return CONVERT_DONE;
    }
    Sidecar sidecar = readSidecar(sidecarPath(request.scenePath), &digest);
    std::optional<SceneFile> edited;
    // Without a record in the sidecar, edited stays empty as it does for an unedited scene. Only
    // an edited scene takes over bytes, and from then on its text must come from edited->text().
    if (sidecar.record && !uneditedSince(digest, *sidecar.record)) edited = parseSceneText(std::move(bytes));
    // The plan is given a view and a pointer into bytes or edited, so both are declared before it
    // and stay alive until the pair is written.
    RestorePlan plan({edited ? edited->text() : std::string_view(bytes.data(), bytes.size()), edited ? &*edited : nullptr},
                     sidecar, request.choice);
    outcome.refusals = plan.refusals();
    // One refused object stops the whole scene, and the refusals are printed even with quiet set.
    if (!plan.refusals().empty()) {
        for (const std::string &refusal : plan.refusals()) {
            errors << messagePrefix() << request.scenePath << ": " << refusal << "\n";
        }
        errors << messagePrefix() << request.scenePath << ": nothing written\n";
        return CONVERT_REFUSED;
    }
    outcome.notes = plan.notes();
    outcome.deleted = plan.deleted();
    if (!request.quiet) {
        for (const std::string &note : plan.notes()) {
            errors << messagePrefix() << request.scenePath << ": note: " << note << "\n";
        }
    }
    nlohmann::json left = plan.leftSidecar();
    SceneDigest restored;
    // The scene's writer has to run before the sidecar's: it sets restored, the digest that the
    // sidecar's text is made with. The sidecar's writer moves left away, so it can run only once.
    replaceOutputPair(
        request.outputPath, sidecarPath(request.outputPath),
        [&](std::ostream &stream) { restored = plan.writeScene(stream); },
        [&](std::ostream &stream) {
            // The source goes first, where a later run looks for it.
            std::string sidecarText = RestorePlan::sidecarText(std::move(left), restored);
            // For a text that opens with "{\n", rest is 2: those two characters are skipped,
            // written anew, and the source line comes between them and the first field.
            size_t rest = sidecarText.compare(0, 2, "{\n") == 0 ? 2 : sidecarText.size();
            stream << "{\n" << sourceLine(source);
            stream.write(sidecarText.data() + rest, static_cast<std::streamsize>(sidecarText.size() - rest));
        },
        pairSetup(request, errors));
    // The counts are set only once the pair is written, so an exception on the way leaves them as
    // they were, though notes and deleted may be filled already.
    outcome.objectsRestored = plan.objectsRestored();
    outcome.objectsLeft = plan.objectsLeft();
    if (!request.quiet) {
        out << restoreSummaryText(outcome) << "\n";
        out << "wrote " << request.outputPath << " and " << sidecarPath(request.outputPath) << "\n";
    }
    return CONVERT_DONE;
}

}  // namespace

bool restoredPairIsCurrent(const RestoreRequest &request) {
    SidecarSource source;
    // The options text must come from the same restoreOptions that restoreRead records, or a
    // current pair would not be recognised. When fileSource fails the answer is false, and the
    // unfilled source is not compared.
    return fileSource(request.scenePath, restoreOptions(request), &source) &&
           outputIsCurrent(request.outputPath, source);
}

// Checks the scene, then its sidecar, then the output, and reports only the first problem. With a
// null outcome the results go to a local that is dropped.
int restoreSceneFile(const RestoreRequest &request, std::ostream &out, std::ostream &errors, RestoreOutcome *outcome) {
    RestoreOutcome ignored;
    RestoreOutcome &told = outcome ? *outcome : ignored;
    std::string problem = fileProblem(request.scenePath);
    if (problem.empty()) problem = fileProblem(sidecarPath(request.scenePath));
    if (problem.empty()) problem = outputProblem(request);
    if (!problem.empty()) {
        errors << messagePrefix() << request.scenePath << ": " << problem << "\n";
        return CONVERT_BAD_INPUT;
    }
    try {
        return restoreRead(request, out, errors, told);
    } catch (const SceneFileError &error) {
        // Only this message gets the scene's path put before it; the two kinds below are printed
        // as they were thrown. Each of these handlers falls through to the bad input code at the
        // end.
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
