// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
//
// The records of an output's journal. "prepare" names both temporaries
// before they are made; "commit" gives the size and SHA-256 of each once
// they are whole, and the version of what stood at each destination then
// (a later save there is someone else's, and wins). Only whole lines count:
// a record cut by a kill is as if never written. Anything else (another
// program's bytes, names that are not this output's temporaries, a record
// that is not whole, more than a journal holds) makes the journal unusable.
#ifndef STANDIN_SCENEFILE_OUTPUT_JOURNAL_H
#define STANDIN_SCENEFILE_OUTPUT_JOURNAL_H

#include <cstdint>
#include <string>

enum class JournalState { Empty, Prepared, Committed, Unusable };

// For the scene [0] and its sidecar [1].
struct JournalFile {
    std::string temporaryName;
    uint64_t size = 0;
    std::string digest;
    std::string before;  // the destination's version at the commit
};

struct JournalRecords {
    JournalState state = JournalState::Empty;
    std::string problem;  // why it is unusable
    JournalFile files[2];
};

JournalRecords readJournalRecords(const std::string &content, const std::string &sceneName,
                                  const std::string &sidecarName);

// The first record, and the commit appended to it.
std::string prepareRecord(const JournalFile files[2]);
std::string commitRecord(const JournalFile files[2]);

#endif
