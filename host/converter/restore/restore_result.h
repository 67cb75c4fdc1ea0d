// Part of the converter's restore/: `vacuize restore`, the objects put back into a converted scene.
//
// How one scene's restore ended, for people and for machines: its counts,
// the nulls deleted since the conversion (skipped), its notes and what it
// refused by name; --json gives it as one line in the form of
// docs/restore-result.schema.json, which has convert's fields and counts
// of its own.
#ifndef CONVERTER_RESTORE_RESTORE_RESULT_H
#define CONVERTER_RESTORE_RESTORE_RESULT_H

#include <string>
#include <vector>

struct RestoreOutcome {
    bool upToDate = false;  // the output pair was current, and left alone
    size_t objectsRestored = 0;
    size_t objectsLeft = 0;             // not chosen: its sidecar keeps them
    std::vector<std::string> deleted;   // the converted objects gone since, skipped
    std::vector<std::string> notes;     // each said once, without the scene's name
    std::vector<std::string> refusals;  // each names its object; any: nothing written

    void add(const RestoreOutcome &other);
};

// "objects restored: N, left for a later restore: N, deleted since: N".
std::string restoreSummaryText(const RestoreOutcome &outcome);

struct RestoreResult {
    std::string input;
    std::string output;
    int exitCode = 0;
    RestoreOutcome outcome;
    double seconds = 0;
};

// The status is "restored" or "up to date" for exit 0, else "failed".
std::string restoreResultJson(const RestoreResult &result);

#endif
