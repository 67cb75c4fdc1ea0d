// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
#include "scenefile/scene_conversion.h"

#include <bitset>
#include <chrono>
#include <new>
#include <stdexcept>

#include "module/module_loader.h"
#include "platform/folders.h"
#include "platform/path_parts.h"
#include "scenefile/conversion_checks.h"
#include "scenefile/message_prefix.h"
#include "scenefile/output_files.h"
#include "scenefile/path_kinds.h"
#include "scenefile/plugin_messages.h"
#include "scenefile/restore_record.h"
#include "scenefile/scene_input.h"
#include "scenefile/scene_reader.h"
#include "scenefile/scene_writer.h"
#include "scenefile/selection_hints.h"
#include "scenefile/sidecar_source.h"
#include "scenefile/sidecar_writer.h"

namespace {

ConvertSummary summarize(const SceneFile &file, const LoadedScene &loaded, const Scene &scene, const JobOutcome &job) {
    ConvertSummary summary;
    for (size_t i = 0; i < file.items.size(); ++i) {
        const SceneItem *after = scene.find(loaded.itemIds[i]);
        // An item gone from the scene counts only if it was a bone. Servers and shadow bits that
        // went with it are left out of the other totals.
        if (!after) {
            if (file.items[i].kind == FileItemKind::Bone) ++summary.bonesRemoved;
            continue;
        }
        const FileItem &item = file.items[i];
        if (item.kind == FileItemKind::LoadedObject && after->isNull) ++summary.objectsConverted;
        // A loaded object that got a new name as it became a null is not counted here: the kind
        // tested is the one in the file, so only items that were nulls from the start qualify.
        if (item.kind == FileItemKind::NullObject && scene.name(*after) != file.nameOf(item)) ++summary.nullsRenamed;
        summary.serversRemoved += job.removedSlots.of(i).size();
        // Counts bits set in the file and clear in the scene: 7 in the file and 4 now gives 7 & ~4
        // = 3, two options. A bit the run turned on adds nothing.
        summary.shadowOptionsSwitched += std::bitset<32>(file.items[i].shadows & ~after->shadows).count();
    }
    return summary;
}

// A line at most once a second, so long runs show they are alive.
class ProgressLine {
public:
    // The clock starts at construction, so a run shorter than a second prints no progress. The
    // stream is held by reference and must outlive this object and its copies.
    explicit ProgressLine(std::ostream &out) : out_(out), last_(std::chrono::steady_clock::now()) {}
    void operator()(size_t converted) {
        // progressClockDue goes first, so the clock is not read for counts it turns down.
        if (!progressClockDue(converted)) return;
        auto now = std::chrono::steady_clock::now();
        if (now - last_ < std::chrono::seconds(1)) return;
        last_ = now;
        // endl flushes, so that the line shows while the job is still running.
        out_ << "converting: " << converted << " objects so far" << std::endl;
    }

private:
    std::ostream &out_;
    std::chrono::steady_clock::time_point last_;
};

// Keeps the selection's order: entry k of the result is the file index of selection[k].
std::vector<int> fileItems(const LoadedScene &loaded, const std::vector<ItemId> &selection) {
    std::vector<int> items;
    for (ItemId id : selection) items.push_back(loaded.fileItem(id));
    return items;
}

PairWriteSetup pairSetup(const ConvertRequest &request, std::ostream &errors) {
    PairWriteSetup setup;
    setup.modelPath = request.scenePath;
    setup.waitSeconds = request.waitSeconds;
    // The callback keeps a reference to errors, so the returned setup must not be used once that
    // stream is gone.
    setup.note = [&errors](const std::string &note) { errors << messagePrefix() << "note: " << note << std::endl; };
    return setup;
}

int reportRefusal(const ConvertRequest &request, const SceneFile &file, const JobOutcome &job,
                  const std::string &hint, std::ostream &errors) {
    // A broken contract outranks the rest: the plug-in's messages, its result and the hint are
    // then not shown.
    if (!job.violations.empty()) {
        for (const std::string &violation : job.violations) {
            errors << messagePrefix() << request.scenePath << ": the module broke the host's contract: " << violation << "\n";
        }
    } else {
        for (const ShownMessage &message : job.messages) {
            errors << messagePrefix() << request.scenePath << ": " << plainMessage(message) << "\n";
            // This hint belongs to the one message and hides the parameter of the same name. The
            // parameter, about the selection as a whole, is printed once after the loop.
            std::string hint = messageHint(message, file.hasCurrentObject);
            if (!hint.empty()) errors << "  " << hint << "\n";
        }
        // convertRead comes here for violations, messages or a nonzero result. With the first two
        // empty, the result is the only reason left to report.
        if (job.messages.empty()) {
            errors << messagePrefix() << request.scenePath << ": the plug-in ended with result " << job.result
                   << " and converted nothing\n";
        }
        if (!hint.empty()) errors << "  " << hint << "\n";
    }
    // True because convertRead calls this before it gets to writePair; keep that order.
    errors << messagePrefix() << request.scenePath << ": nothing written\n";
    return CONVERT_REFUSED;
}

bool hasLoadedObject(const SceneFile &file) {
    for (const FileItem &item : file.items) {
        if (item.kind == FileItemKind::LoadedObject) return true;
    }
    return false;
}

// Each warning once, naming its scene; kept for the report too.
void reportWarnings(const ConvertRequest &request, const LoadedScene &loaded, std::ostream &errors,
                    SceneReport &report) {
    for (const std::string &warning : loaded.warnings) {
        // quiet silences only the stream: the report gets the warning either way.
        if (!request.quiet) errors << messagePrefix() << request.scenePath << ": warning: " << warning << "\n";
        report.warnings.push_back(warning);
    }
}

void writePair(const ConvertRequest &request, const SceneFile &file, const LoadedScene &loaded, const Scene &scene,
               const JobOutcome &job, const SidecarSource &source, std::ostream &errors) {
    // Both callbacks below use this one object, so the sidecar describes the same converted lines
    // that the scene was written from.
    ConvertedLines lines(file, loaded, scene, job.removedSlots);
    // The scene's digest is taken as it is written, once.
    SceneDigest written;
    PairWriteSetup setup = pairSetup(request, errors);
    // Fills in written for the sidecar callback, which reads it through a pointer. The scene
    // therefore has to be finished, and this called, before the sidecar is written.
    setup.sceneWritten = [&written](uint64_t size, const std::string &sha256) { written = {size, sha256}; };
    replaceOutputPair(
        request.outputPath, sidecarPath(request.outputPath), [&](std::ostream &stream) { lines.write(stream); },
        [&](std::ostream &stream) { writeSidecar(stream, file, loaded, scene, &source, &lines, &written); }, setup);
}

void reportWritten(const ConvertRequest &request, std::ostream &out) {
    if (!request.outputPath.empty() && !request.quiet) {
        out << "wrote " << request.outputPath << " and " << sidecarPath(request.outputPath) << "\n";
    }
}

// A scene without a loaded object is written as it is, unless the output
// is the scene itself.
int keepAsItIs(const ConvertRequest &request, const SceneFile &file, const LoadedScene &loaded, const Scene &scene,
               const SidecarSource &source, std::ostream &out, std::ostream &errors, SceneReport &report) {
    if (!request.quiet) out << request.scenePath << ": nothing to convert: the scene has no loaded object\n";
    report.status = SceneStatus::NothingToConvert;
    // inPlace only permits the output to be the scene, so sameFile decides whether it is. An
    // in-place request with some other output path still gets its pair written.
    if (request.outputPath.empty() || (request.inPlace && sameFile(request.outputPath, request.scenePath))) {
        return CONVERT_DONE;
    }
    // No job ran, so a fresh outcome stands in for one, with no removed slots to apply to the
    // lines.
    JobOutcome unchanged;
    writePair(request, file, loaded, scene, unchanged, source, errors);
    reportWritten(request, out);
    return CONVERT_DONE;
}

// The steps go from cheap to costly, and writing comes after every check that can refuse the
// scene. Refusals return a code; failures leave as exceptions, which convertSceneFile turns into a
// message and an exit code.
int convertRead(const ConvertRequest &request, std::ostream &out, std::ostream &errors, SceneReport &report) {
    SceneFile file = readInputScene(request.scenePath);
    // Made from the input text and the options. The same value is compared with the existing
    // output here and stored in the new sidecar later, which is how a later run can tell that
    // nothing changed.
    SidecarSource source = sourceOf(file.text(), optionsRecord(request));
    // Tested before the session is made and the scene loaded, so an up-to-date scene costs little
    // more than reading it. A dry run has no output to compare and goes on.
    if (!request.force && !request.outputPath.empty() && outputIsCurrent(request.outputPath, source)) {
        if (!request.quiet) out << request.scenePath << ": up to date: " << request.outputPath << "\n";
        report.status = SceneStatus::UpToDate;
        return CONVERT_DONE;
    }
    HostSession session;
    ObjectLookup lookup{folderOfFile(request.scenePath), request.contentFolder};
    LoadedScene loaded = loadIntoScene(file, lookup, session.scene);
    // Comes before the exit for scenes without a loaded object, so that their warnings are
    // reported too.
    reportWarnings(request, loaded, errors, report);
    if (!hasLoadedObject(file)) return keepAsItIs(request, file, loaded, session.scene, source, out, errors, report);
    std::vector<ItemId> selection = startingSelection(file, loaded, request.options);
    std::vector<int> selected = fileItems(loaded, selection);
    std::string problem = resultingNameProblem(file, selected, request.options);
    if (!problem.empty()) throw SceneFileError(0, problem);
    // The job gets no selection argument: it works on the scene's own, which must be set before
    // runConversionJob.
    session.scene.setSelection(selection);

    JobSetup setup = request.setup;
    // A progress callback set by the caller is kept, even under quiet; the built-in line is only
    // for requests that bring none.
    if (!setup.progress && !request.quiet) setup.progress = ProgressLine(errors);
    JobOutcome job = runConversionJob(session, loaded, request.options, setup);
    // The hint is worked out only when the descendants option was off and nothing was converted.
    // It goes with a refusal below, or follows the summary as a note.
    std::string hint = request.options.descendants || job.converted > 0 ? "" : descendantsHint(file, selected);
    // Any message counts as a refusal, even when the result is 0.
    if (!job.violations.empty() || !job.messages.empty() || job.result != 0) {
        return reportRefusal(request, file, job, hint, errors);
    }
    if (!request.outputPath.empty()) writePair(request, file, loaded, session.scene, job, source, errors);
    // Summary and status are set after the write: if writePair throws, the report does not claim
    // that the scene was converted.
    report.summary = summarize(file, loaded, session.scene, job);
    report.status = SceneStatus::Converted;
    if (!request.quiet) {
        out << summaryText(report.summary) << "\n";
        // The note goes to errors, so that out carries only the results.
        if (!hint.empty()) errors << messagePrefix() << request.scenePath << ": note: " << hint << "\n";
    }
    reportWritten(request, out);
    return CONVERT_DONE;
}

}  // namespace

// A batch total is the sum of its scenes' summaries. A new counter has to be added here and in
// summaryText, or it is lost from totals or from the output.
void ConvertSummary::add(const ConvertSummary &other) {
    objectsConverted += other.objectsConverted;
    nullsRenamed += other.nullsRenamed;
    bonesRemoved += other.bonesRemoved;
    serversRemoved += other.serversRemoved;
    shadowOptionsSwitched += other.shadowOptionsSwitched;
}

// Zero counts are printed too, so the line has the same fields in the same order for each scene.
std::string summaryText(const ConvertSummary &summary) {
    return "objects converted: " + std::to_string(summary.objectsConverted) +
           ", nulls renamed: " + std::to_string(summary.nullsRenamed) +
           ", bones removed: " + std::to_string(summary.bonesRemoved) +
           ", servers removed: " + std::to_string(summary.serversRemoved) +
           ", shadow options switched off: " + std::to_string(summary.shadowOptionsSwitched);
}

const char *statusText(SceneStatus status) {
    switch (status) {
    case SceneStatus::Converted: return "converted";
    case SceneStatus::UpToDate: return "up to date";
    case SceneStatus::NothingToConvert: return "nothing to convert";
    default: return "failed";
    }
}

int convertSceneFile(const ConvertRequest &request, std::ostream &out, std::ostream &errors, SceneReport *reportOut) {
    SceneReport ignored;
    // convertRead can then fill in a report without asking whether the caller wants one. The early
    // returns below leave it untouched, so a fresh report stays at Failed.
    SceneReport &report = reportOut ? *reportOut : ignored;
    // Standard input has no path to examine, so its problems show up when it is read.
    std::string problem = isStandardInput(request.scenePath) ? "" : fileProblem(request.scenePath);
    if (!problem.empty()) {
        errors << messagePrefix() << request.scenePath << ": " << problem << "\n";
        return CONVERT_BAD_INPUT;
    }
    problem = requestProblem(request);
    if (!problem.empty()) {
        errors << messagePrefix() << problem << "\n";
        return CONVERT_BAD_INPUT;
    }
    // The exceptions listed here all end as CONVERT_BAD_INPUT; other types pass on to the caller.
    try {
        return convertRead(request, out, errors, report);
    } catch (const SceneFileError &error) {
        errors << messagePrefix() << request.scenePath << ": " << error.what() << "\n";
    } catch (const LoadError &error) {
        errors << messagePrefix() << request.scenePath << ": cannot use the module: " << error.what() << "\n";
    } catch (const OutputError &error) {
        // Unlike the others, this message does not get the scene's path in front: the trouble is
        // with the output.
        errors << messagePrefix() << error.what() << "\n";
    } catch (const std::bad_alloc &) {
        errors << outOfMemoryLine(request.scenePath, "converting", "; nothing written");
    } catch (const std::length_error &error) {  // past the in-memory scene's 32-bit counts
        errors << messagePrefix() << request.scenePath << ": " << error.what() << "; nothing written\n";
    }
    return CONVERT_BAD_INPUT;
}

// Takes the scene through the same loading and line writing as a conversion, but with no job
// between them. A difference thus comes from reading or writing, not from the plug-in.
int checkSceneFile(const std::string &scenePath, std::ostream &out, std::ostream &errors) {
    std::string problem = fileProblem(scenePath);
    if (!problem.empty()) {
        errors << messagePrefix() << scenePath << ": " << problem << "\n";
        return CONVERT_BAD_INPUT;
    }
    try {
        SceneFile file = readSceneFile(scenePath);
        Scene scene;
        // Only the lines matter here: no object file is looked for.
        LoadedScene loaded = loadIntoScene(file, {"", ""}, scene);
        // With no removed slots and an untouched scene, the writer has no change to make, so the
        // text should equal the input.
        std::string written = convertedSceneText(file, loaded, scene, RemovedSlots());
        const std::string_view original = file.text();
        if (written == original) {
            out << scenePath << ": reads and writes back the same bytes\n";
            return CONVERT_DONE;
        }
        // Finds the first differing byte. Both length tests are needed: when one text is the
        // beginning of the other, at stops at the shorter one's end.
        size_t at = 0;
        while (at < written.size() && at < original.size() && written[at] == original[at]) ++at;
        size_t line = 1;
        // One more than the line breaks before the difference: for "A\nB" against "A\nC", at is 2
        // and the line is 2. at never exceeds the original's size, so the index stays in range.
        for (size_t i = 0; i < at; ++i) line += original[i] == '\n';
        out << scenePath << ": written back, it differs from line " << line << " on\n";
        return CONVERT_REFUSED;
    } catch (const SceneFileError &error) {
        errors << messagePrefix() << scenePath << ": " << error.what() << "\n";
    } catch (const std::bad_alloc &) {
        errors << outOfMemoryLine(scenePath, "reading");
    } catch (const std::length_error &error) {
        errors << messagePrefix() << scenePath << ": " << error.what() << "\n";
    }
    return CONVERT_BAD_INPUT;
}
