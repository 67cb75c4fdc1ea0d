// Part of the converter's restore/: `vacuize restore`, the objects put back into a converted scene.
#include "restore/restore_result.h"

#include <nlohmann/json.hpp>

// Adds up the outcomes of restores and turns them into a one-line summary or a line of JSON.
// Adding sums the two counts and appends the deleted names; the other fields of the receiving
// outcome stay as they were.
void RestoreOutcome::add(const RestoreOutcome &other) {
    objectsRestored += other.objectsRestored;
    objectsLeft += other.objectsLeft;
    deleted.insert(deleted.end(), other.deleted.begin(), other.deleted.end());
}

std::string restoreSummaryText(const RestoreOutcome &outcome) {
    return "objects restored: " + std::to_string(outcome.objectsRestored) +
           ", left for a later restore: " + std::to_string(outcome.objectsLeft) +
           ", deleted since: " + std::to_string(outcome.deleted.size());
}

std::string restoreResultJson(const RestoreResult &result) {
    const RestoreOutcome &outcome = result.outcome;
    // ordered_json writes the members in the order given here. A nonzero exit code makes the
    // status "failed" even when upToDate is set. The default error handler of dump() would throw
    // on a name that is not UTF-8.
    nlohmann::ordered_json json = {
        {"input", result.input},
        {"output", result.output},
        {"status", result.exitCode != 0 ? "failed" : outcome.upToDate ? "up to date" : "restored"},
        {"exitCode", result.exitCode},
        {"counts",
         {{"objectsRestored", outcome.objectsRestored},
          {"objectsLeft", outcome.objectsLeft},
          {"deletedSkipped", outcome.deleted.size()}}},
        {"deleted", outcome.deleted},
        {"refusals", outcome.refusals},
        {"warnings", outcome.notes},
        {"seconds", result.seconds},
    };
    // Names that are not UTF-8 keep their place, replaced bytes and all.
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}
