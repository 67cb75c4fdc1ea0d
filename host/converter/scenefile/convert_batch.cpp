// Part of the converter's scenefile/: reading, converting and writing LightWave scene files.
#include "scenefile/convert_batch.h"

#include <sstream>

#include "scenefile/scene_result.h"

namespace {

// Carries a scene's report from a worker to the batch as lines of text, and turns it back into
// messages, JSON and totals. workerSummaryLines writes the warnings and then one summary line;
// reportOf rebuilds the report from what a WorkerEnd holds of them. The functions that
// convertBatchKind hands out all start from reportOf, so the writer and reportOf must agree on the
// words and their order.
const char summaryWord[] = "summary";
const char warningWord[] = "warning";

// The status as one word of a summary line, and back.
const SceneStatus statuses[] = {SceneStatus::Converted, SceneStatus::UpToDate, SceneStatus::NothingToConvert};

// The hyphens keep a status of several words as one word, or the summary would have more than the
// six that reportOf expects.
std::string statusWord(SceneStatus status) {
    std::string word = statusText(status);
    for (char &character : word) character = character == ' ' ? '-' : character;
    return word;
}

// The report a worker's end tells: its status, counts and warnings.
SceneReport reportOf(const WorkerEnd &end) {
    SceneReport report;
    // Taken before the summary is checked, so the warnings are kept even when the worker left no
    // full summary.
    report.warnings = end.list(warningWord);
    const std::vector<std::string> &words = end.summary;
    if (words.size() != 6) return report;
    for (SceneStatus known : statuses) {
        if (words[0] == statusWord(known)) report.status = known;
    }
    // The same order as in workerSummaryLines: counts of 3 1 0 2 0 mean 3 objects converted, 1
    // null renamed and 2 servers removed.
    size_t *counts[] = {&report.summary.objectsConverted, &report.summary.nullsRenamed, &report.summary.bonesRemoved,
                        &report.summary.serversRemoved, &report.summary.shadowOptionsSwitched};
    for (size_t k = 0; k < 5; ++k) std::istringstream(words[k + 1]) >> *counts[k];
    return report;
}

std::string doneText(const BatchScene &scene, const WorkerEnd &end) {
    SceneReport report = reportOf(end);
    if (report.status == SceneStatus::NothingToConvert) return "nothing to convert: the scene has no loaded object";
    if (report.status == SceneStatus::UpToDate) return "up to date: " + scene.outputPath;
    return summaryText(report.summary) + (scene.outputPath.empty() ? "" : "; wrote " + scene.outputPath);
}

std::string resultJson(const BatchScene &scene, const WorkerEnd &end) {
    SceneReport report = reportOf(end);
    SceneResult result;
    result.input = scene.scenePath;
    result.output = scene.outputPath;
    // The worker's own status counts only with CONVERT_DONE; any other code makes the result
    // Failed, while the counts and warnings are still passed on.
    result.status = end.code == CONVERT_DONE ? report.status : SceneStatus::Failed;
    result.exitCode = end.code;
    result.counts = report.summary;
    result.warnings = report.warnings;
    result.seconds = end.seconds;
    return sceneResultJson(result);
}

size_t objectsDone(const WorkerEnd &end) {
    ConvertSummary summary = reportOf(end).summary;
    return summary.objectsConverted + summary.nullsRenamed;
}

std::string totalText(const std::vector<const WorkerEnd *> &ends) {
    ConvertSummary total;
    for (const WorkerEnd *end : ends) total.add(reportOf(*end).summary);
    return summaryText(total);
}

}  // namespace

std::string workerSummaryLines(const SceneReport &report) {
    std::string lines;
    for (const std::string &warning : report.warnings) lines += workerLine(warningWord, warning);
    const ConvertSummary &summary = report.summary;
    return lines + summaryWord + " " + statusWord(report.status) + " " + std::to_string(summary.objectsConverted) + " " +
           std::to_string(summary.nullsRenamed) + " " + std::to_string(summary.bonesRemoved) + " " +
           std::to_string(summary.serversRemoved) + " " + std::to_string(summary.shadowOptionsSwitched) + "\n";
}

const BatchKind &convertBatchKind() {
    // Static, so the returned reference stays valid after the call.
    static const BatchKind kind{"converting", "refused by the plug-in", 6, doneText, resultJson, objectsDone, totalText};
    return kind;
}
