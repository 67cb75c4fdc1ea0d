// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
#include "scenefile/output_journal.h"

#include <sstream>
#include <vector>

#include "scenefile/output_names.h"

namespace {

// Turns an output's journal into text and back; no file is touched here. prepareRecord gives the
// header and the temporaries' names, commitRecord the line to append after them.
// readJournalRecords splits the content into finished lines, and each further good line raises the
// state, from Empty to Prepared to Committed. Writers and reader share the header and the word
// order, so both sides must change together.
const char header[] = "vacuize output journal 2";
const size_t largestJournal = 4096;

std::vector<std::string> wordsOf(const std::string &line) {
    std::vector<std::string> words;
    std::istringstream stream(line);
    for (std::string word; stream >> word;) words.push_back(word);
    return words;
}

bool isDigest(const std::string &text) {
    if (text.size() != 64) return false;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

// Nineteen digits at most keep stoull from throwing: 9999999999999999999 still fits 64 bits, a
// number of twenty digits may not.
bool readSize(const std::string &text, uint64_t *size) {
    if (text.empty() || text.size() > 19 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    *size = std::stoull(text);
    return true;
}

// Starts from fresh records, so nothing half read from a bad journal reaches the caller.
JournalRecords unusable(const std::string &problem) {
    JournalRecords records;
    records.state = JournalState::Unusable;
    records.problem = problem;
    return records;
}

// The scene takes words 1, 2 and 5, the sidecar 3, 4 and 6. Each version must be one word without
// blanks, or the count is no longer seven.
bool readCommit(const std::vector<std::string> &words, JournalRecords *records) {
    if (words.size() != 7 || words[0] != "commit") return false;
    for (int i = 0; i < 2; ++i) {
        JournalFile &file = records->files[i];
        if (!readSize(words[1 + 2 * i], &file.size) || !isDigest(words[2 + 2 * i])) return false;
        file.digest = words[2 + 2 * i];
        file.before = words[5 + i];
    }
    return true;
}

}  // namespace

JournalRecords readJournalRecords(const std::string &content, const std::string &sceneName,
                                  const std::string &sidecarName) {
    if (content.size() > largestJournal) return unusable("it is larger than a journal can be");
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = content.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(content.substr(start, end - start));
    }
    std::string cut = content.substr(start);
    if (lines.empty()) {
        // Empty content or a header cut anywhere still counts as Empty: "vacuize out" passes,
        // "vacuum" does not.
        bool cutHeader = std::string(header).compare(0, cut.size(), cut) == 0;
        return cutHeader ? JournalRecords() : unusable("it is not a journal of this program");
    }
    if (lines[0] != header) return unusable("it is not a journal of this program");
    JournalRecords records;
    if (lines.size() < 2) return records;
    std::vector<std::string> prepare = wordsOf(lines[1]);
    if (prepare.size() != 3 || prepare[0] != "prepare" || !isTemporaryName(prepare[1], sceneName) ||
        !isTemporaryName(prepare[2], sidecarName) || lines[1] != prepare[0] + " " + prepare[1] + " " + prepare[2]) {
        return unusable("it names files that are not this output's temporaries");
    }
    records.state = JournalState::Prepared;
    records.files[0].temporaryName = prepare[1];
    records.files[1].temporaryName = prepare[2];
    if (lines.size() < 3) return records;
    // The commit is the last record, so even an unfinished tail is refused here, while after the
    // header or the prepare line it is ignored.
    if (lines.size() > 3 || !cut.empty()) return unusable("it goes on after its commit record");
    if (!readCommit(wordsOf(lines[2]), &records)) return unusable("its commit record is not whole");
    records.state = JournalState::Committed;
    return records;
}

std::string prepareRecord(const JournalFile files[2]) {
    return std::string(header) + "\nprepare " + files[0].temporaryName + " " + files[1].temporaryName + "\n";
}

std::string commitRecord(const JournalFile files[2]) {
    return "commit " + std::to_string(files[0].size) + " " + files[0].digest + " " + std::to_string(files[1].size) +
           " " + files[1].digest + " " + files[0].before + " " + files[1].before + "\n";
}
