// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
#include "scenefile/scene_conversion.h"

#include <bitset>
#include <chrono>
#include <filesystem>

#include "module/module_loader.h"
#include "scenefile/output_files.h"
#include "scenefile/scene_reader.h"
#include "scenefile/scene_writer.h"
#include "scenefile/sidecar_writer.h"

namespace {

// Runs one conversion from end to end: the scene file is parsed, its items are loaded into a new
// host session, the job runs the module on that session, and the converted text and sidecar are
// built from what the session's scene then holds. File items, itemIds and removedSlots share one
// index, which is how an item is matched before and after the job. The order matters: the starting
// selection needs the loaded IDs, and the texts and summary need the finished scene. A refusal
// returns before replaceFiles is reached, and the error types caught at the end give the bad-input
// code.
const char *const who = "standin convert: ";

// A bare file name has no parent path; it gives "." so that object lookup gets a usable folder
// instead of an empty one.
std::string folderOf(const std::string &path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

// Compares the file's items with the scene after the job, so it must run once the job is done.
ConvertSummary summarize(const SceneFile &file, const LoadedScene &loaded, const Scene &scene, const JobOutcome &job) {
    ConvertSummary summary;
    summary.objectsConverted = job.converted;
    for (size_t i = 0; i < file.items.size(); ++i) {
        const SceneItem *after = scene.find(loaded.itemIds[i]);
        if (!after) {
            // An item that is gone has no later state to compare, so its servers and shadow bits
            // are left out of the counts.
            if (file.items[i].kind == FileItemKind::Bone) ++summary.bonesRemoved;
            continue;
        }
        summary.serversRemoved += job.removedSlots[i].size();
        // Counts bits set before and clear after: 7 before and 4 after gives 7 & ~4 = 3, which is
        // two options. Newly set bits do not count.
        summary.shadowOptionsSwitched += std::bitset<32>(file.items[i].shadows & ~after->shadows).count();
    }
    return summary;
}

// A line at most once a second, so long runs show they are alive.
class ProgressLine {
public:
    // The clock starts here, so a run shorter than a second prints no progress.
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

}  // namespace

int convertSceneFile(const ConvertRequest &request, std::ostream &out, std::ostream &errors, ConvertSummary *summaryOut) {
    try {
        SceneFile file = readSceneFile(request.scenePath);
        HostSession session;
        ObjectLookup lookup{folderOf(request.scenePath), request.contentFolder};
        LoadedScene loaded = loadIntoScene(file, lookup, session.scene);
        for (const std::string &warning : loaded.warnings) errors << who << "warning: " << warning << "\n";
        session.scene.setSelection(startingSelection(file, loaded, request.options));

        JobSetup setup = request.setup;
        // A progress callback from the caller wins; the default writes to errors and keeps out for
        // the summary.
        if (!setup.progress) setup.progress = ProgressLine(errors);
        JobOutcome job = runConversionJob(session, loaded, request.options, setup);
        // Tested first, so a broken contract refuses the scene even when the module reported
        // success.
        if (!job.violations.empty()) {
            for (const std::string &violation : job.violations) errors << who << "host contract broken: " << violation << "\n";
            return CONVERT_REFUSED;
        }
        // A message alone is enough to refuse, even with result 0.
        if (!job.messages.empty() || job.result != 0) {
            for (const ShownMessage &message : job.messages) {
                errors << who << "the plug-in says: " << message.first << (message.second ? " " + *message.second : "") << "\n";
            }
            errors << who << "the plug-in did not convert the scene (result " << job.result << "); nothing written\n";
            return CONVERT_REFUSED;
        }
        std::string converted = convertedSceneText(file, loaded, session.scene, job.removedSlots);
        if (!request.outputPath.empty()) {
            // Moved, not copied: each text may be as big as the scene.
            std::vector<std::pair<std::string, std::string>> outputs;
            // Both texts are complete before replaceFiles runs, so an exception while building the
            // sidecar leaves the outputs untouched.
            outputs.emplace_back(request.outputPath, std::move(converted));
            outputs.emplace_back(sidecarPath(request.outputPath), sidecarText(file, loaded, session.scene));
            replaceFiles(outputs);
        }
        ConvertSummary summary = summarize(file, loaded, session.scene, job);
        out << "objects converted: " << summary.objectsConverted << ", bones removed: " << summary.bonesRemoved
            << ", servers removed: " << summary.serversRemoved
            << ", shadow options switched off: " << summary.shadowOptionsSwitched << "\n";
        if (!request.outputPath.empty()) out << "wrote " << request.outputPath << " and " << sidecarPath(request.outputPath) << "\n";
        if (summaryOut) *summaryOut = summary;
        return CONVERT_DONE;
    } catch (const SceneFileError &error) {
        errors << who << request.scenePath << ": " << error.what() << "\n";
    } catch (const LoadError &error) {
        errors << who << "cannot use the module: " << error.what() << "\n";
    } catch (const OutputError &error) {
        errors << who << error.what() << "\n";
    }
    // Reached only through the handlers above; other exception types pass on to the caller.
    return CONVERT_BAD_INPUT;
}
