// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
#include "scenefile/scene_conversion.h"

#include <bitset>
#include <chrono>

#include "module/module_loader.h"
#include "scenefile/conversion_checks.h"
#include "scenefile/message_prefix.h"
#include "scenefile/output_files.h"
#include "scenefile/path_kinds.h"
#include "scenefile/plugin_messages.h"
#include "scenefile/scene_reader.h"
#include "scenefile/scene_writer.h"
#include "scenefile/sidecar_writer.h"

namespace {

ConvertSummary summarize(const SceneFile &file, const LoadedScene &loaded, const Scene &scene, const JobOutcome &job) {
    ConvertSummary summary;
    for (size_t i = 0; i < file.items.size(); ++i) {
        const SceneItem *after = scene.find(loaded.itemIds[i]);
        if (!after) {
            if (file.items[i].kind == FileItemKind::Bone) ++summary.bonesRemoved;
            continue;
        }
        const FileItem &item = file.items[i];
        if (item.kind == FileItemKind::LoadedObject && after->isNull) ++summary.objectsConverted;
        if (item.kind == FileItemKind::NullObject && after->name != item.name) ++summary.nullsRenamed;
        summary.serversRemoved += job.removedSlots[i].size();
        summary.shadowOptionsSwitched += std::bitset<32>(file.items[i].shadows & ~after->shadows).count();
    }
    return summary;
}

// A line at most once a second, so long runs show they are alive.
class ProgressLine {
public:
    explicit ProgressLine(std::ostream &out) : out_(out), last_(std::chrono::steady_clock::now()) {}
    void operator()(size_t converted) {
        auto now = std::chrono::steady_clock::now();
        if (now - last_ < std::chrono::seconds(1)) return;
        last_ = now;
        out_ << "converting: " << converted << " objects so far" << std::endl;
    }

private:
    std::ostream &out_;
    std::chrono::steady_clock::time_point last_;
};

std::vector<int> fileItems(const LoadedScene &loaded, const std::vector<ItemId> &selection) {
    std::vector<int> items;
    for (ItemId id : selection) items.push_back(loaded.fileItem(id));
    return items;
}

// A read finishes first what a killed write of this scene left.
void recoverInput(const std::string &scenePath, std::ostream &errors) {
    std::string done = recoverOutputPair(scenePath, sidecarPath(scenePath));
    if (!done.empty()) errors << messagePrefix() << "note: " << done << "\n";
}

int reportRefusal(const ConvertRequest &request, const SceneFile &file, const JobOutcome &job, std::ostream &errors) {
    if (!job.violations.empty()) {
        for (const std::string &violation : job.violations) {
            errors << messagePrefix() << request.scenePath << ": the module broke the host's contract: " << violation << "\n";
        }
    } else {
        for (const ShownMessage &message : job.messages) {
            errors << messagePrefix() << request.scenePath << ": " << plainMessage(message) << "\n";
            std::string hint = messageHint(message, file.hasCurrentObject);
            if (!hint.empty()) errors << "  " << hint << "\n";
        }
        if (job.messages.empty()) {
            errors << messagePrefix() << request.scenePath << ": the plug-in ended with result " << job.result
                   << " and converted nothing\n";
        }
    }
    errors << messagePrefix() << request.scenePath << ": nothing written\n";
    return CONVERT_REFUSED;
}

int convertRead(const ConvertRequest &request, std::ostream &out, std::ostream &errors, ConvertSummary *summaryOut) {
    SceneFile file = readSceneFile(request.scenePath);
    HostSession session;
    ObjectLookup lookup{folderOfFile(request.scenePath), request.contentFolder};
    LoadedScene loaded = loadIntoScene(file, lookup, session.scene);
    // In one write: the standard error stream is unbuffered, and a scene can
    // warn once for each of its objects.
    std::string warnings;
    for (const std::string &warning : loaded.warnings) warnings += messagePrefix() + "warning: " + warning + "\n";
    errors << warnings;
    std::vector<ItemId> selection = startingSelection(file, loaded, request.options);
    std::string problem = resultingNameProblem(file, fileItems(loaded, selection), request.options);
    if (!problem.empty()) throw SceneFileError(0, problem);
    session.scene.setSelection(selection);

    JobSetup setup = request.setup;
    if (!setup.progress) setup.progress = ProgressLine(errors);
    JobOutcome job = runConversionJob(session, loaded, request.options, setup);
    if (!job.violations.empty() || !job.messages.empty() || job.result != 0) {
        return reportRefusal(request, file, job, errors);
    }
    if (!request.outputPath.empty()) {
        replaceOutputPair(
            request.outputPath, sidecarPath(request.outputPath),
            [&](std::ostream &stream) { writeConvertedScene(stream, file, loaded, session.scene, job.removedSlots); },
            [&](std::ostream &stream) { writeSidecar(stream, file, loaded, session.scene); });
    }
    ConvertSummary summary = summarize(file, loaded, session.scene, job);
    out << summaryText(summary) << "\n";
    if (!request.outputPath.empty()) out << "wrote " << request.outputPath << " and " << sidecarPath(request.outputPath) << "\n";
    if (summaryOut) *summaryOut = summary;
    return CONVERT_DONE;
}

}  // namespace

void ConvertSummary::add(const ConvertSummary &other) {
    objectsConverted += other.objectsConverted;
    nullsRenamed += other.nullsRenamed;
    bonesRemoved += other.bonesRemoved;
    serversRemoved += other.serversRemoved;
    shadowOptionsSwitched += other.shadowOptionsSwitched;
}

std::string summaryText(const ConvertSummary &summary) {
    return "objects converted: " + std::to_string(summary.objectsConverted) +
           ", nulls renamed: " + std::to_string(summary.nullsRenamed) +
           ", bones removed: " + std::to_string(summary.bonesRemoved) +
           ", servers removed: " + std::to_string(summary.serversRemoved) +
           ", shadow options switched off: " + std::to_string(summary.shadowOptionsSwitched);
}

int convertSceneFile(const ConvertRequest &request, std::ostream &out, std::ostream &errors, ConvertSummary *summaryOut) {
    std::string problem = fileProblem(request.scenePath);
    if (!problem.empty()) {
        errors << messagePrefix() << request.scenePath << ": " << problem << "\n";
        return CONVERT_BAD_INPUT;
    }
    problem = requestProblem(request);
    if (!problem.empty()) {
        errors << messagePrefix() << problem << "\n";
        return CONVERT_BAD_INPUT;
    }
    try {
        recoverInput(request.scenePath, errors);
        return convertRead(request, out, errors, summaryOut);
    } catch (const SceneFileError &error) {
        errors << messagePrefix() << request.scenePath << ": " << error.what() << "\n";
    } catch (const LoadError &error) {
        errors << messagePrefix() << "cannot use the module: " << error.what() << "\n";
    } catch (const OutputError &error) {
        errors << messagePrefix() << error.what() << "\n";
    }
    return CONVERT_BAD_INPUT;
}

int checkSceneFile(const std::string &scenePath, std::ostream &out, std::ostream &errors) {
    std::string problem = fileProblem(scenePath);
    if (!problem.empty()) {
        errors << messagePrefix() << scenePath << ": " << problem << "\n";
        return CONVERT_BAD_INPUT;
    }
    try {
        recoverInput(scenePath, errors);
        SceneFile file = readSceneFile(scenePath);
        Scene scene;
        // Only the lines matter here: no object file is looked for.
        LoadedScene loaded = loadIntoScene(file, {"", ""}, scene);
        std::string written = convertedSceneText(file, loaded, scene, std::vector<std::vector<int>>(file.items.size()));
        if (written == file.text) {
            out << scenePath << ": reads and writes back the same bytes\n";
            return CONVERT_DONE;
        }
        size_t at = 0;
        while (at < written.size() && at < file.text.size() && written[at] == file.text[at]) ++at;
        size_t line = 1;
        for (size_t i = 0; i < at; ++i) line += file.text[i] == '\n';
        out << scenePath << ": written back, it differs from line " << line << " on\n";
        return CONVERT_REFUSED;
    } catch (const SceneFileError &error) {
        errors << messagePrefix() << scenePath << ": " << error.what() << "\n";
    } catch (const OutputError &error) {
        errors << messagePrefix() << error.what() << "\n";
    }
    return CONVERT_BAD_INPUT;
}
