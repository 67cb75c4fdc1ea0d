// Part of the converter's restore/: `vacuize restore`, the objects put back into a converted scene.
#include "restore/restore_batch.h"

#include <sstream>

namespace {

// Carries a restore's outcome from a worker to its batch as lines of text and turns it back into
// messages, JSON and totals. restoreWorkerLines writes the lines; outcomeOf rebuilds the outcome
// from them, and the functions given to the batch through restoreBatchKind all start from it.
// Writer and reader share these words, so a change to one reaches both sides.
const char noteWord[] = "note";
const char deletedWord[] = "deleted";
const char refusalWord[] = "refusal";
const char restoredWord[] = "restored";
const char upToDateWord[] = "up-to-date";

RestoreOutcome outcomeOf(const WorkerEnd &end) {
    RestoreOutcome outcome;
    outcome.notes = end.list(noteWord);
    outcome.deleted = end.list(deletedWord);
    outcome.refusals = end.list(refusalWord);
    // "summary restored 12 3" arrives as three fields and gives 12 restored and 3 left. A worker
    // that wrote no summary leaves these members at their defaults.
    if (end.summary.size() == 3) {
        outcome.upToDate = end.summary[0] == upToDateWord;
        std::istringstream(end.summary[1]) >> outcome.objectsRestored;
        std::istringstream(end.summary[2]) >> outcome.objectsLeft;
    }
    return outcome;
}

std::string doneText(const BatchScene &scene, const WorkerEnd &end) {
    RestoreOutcome outcome = outcomeOf(end);
    if (outcome.upToDate) return "up to date: " + scene.outputPath;
    return restoreSummaryText(outcome) + "; wrote " + scene.outputPath;
}

std::string resultJson(const BatchScene &scene, const WorkerEnd &end) {
    return restoreResultJson({scene.scenePath, scene.outputPath, end.code, outcomeOf(end), end.seconds});
}

size_t objectsDone(const WorkerEnd &end) { return outcomeOf(end).objectsRestored; }

std::string totalText(const std::vector<const WorkerEnd *> &ends) {
    RestoreOutcome total;
    // Adds the outcomes up first, so the total is worded by the same function as a single scene's
    // line.
    for (const WorkerEnd *end : ends) total.add(outcomeOf(*end));
    return restoreSummaryText(total);
}

}  // namespace

std::string restoreWorkerLines(const RestoreOutcome &outcome, bool written) {
    std::string lines;
    for (const std::string &note : outcome.notes) lines += workerLine(noteWord, note);
    for (const std::string &name : outcome.deleted) lines += workerLine(deletedWord, name);
    for (const std::string &refusal : outcome.refusals) lines += workerLine(refusalWord, refusal);
    if (written) {
        // outcomeOf accepts exactly three fields after the leading word, so a field added here
        // must be added there too.
        lines += std::string("summary ") + (outcome.upToDate ? upToDateWord : restoredWord) + " " + std::to_string(outcome.objectsRestored) + " " +
                 std::to_string(outcome.objectsLeft) + "\n";
    }
    return lines;
}

const BatchKind &restoreBatchKind() {
    static const BatchKind kind{"restoring", "refused", 3, doneText, resultJson, objectsDone, totalText};
    return kind;
}
