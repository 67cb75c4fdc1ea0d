// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
//
// Writing a converted scene and its sidecar as a unit. Under the output's
// lock (its journal, held by one process at a time) each file is written to
// a new temporary file of unpredictable name in its own folder, created
// exclusively, and flushed to the disk; only when both are complete does the
// journal record their sizes and SHA-256 digests and what stood at both
// places, and then both are renamed into place. A run killed on the way
// leaves the journal: the next write of that output (only a write: a read
// never acts on a journal) completes the pair, or before the commit removes
// the temporaries, so the pair on disk is the old one whole or the new one
// whole. A file saved at either place while the pair is written, or after
// the commit, is someone else's newer save: it stays, and the write, or the
// journal, is dropped. A journal is acted on
// only as far as it can be checked; one that cannot be used is set aside
// under a name of its own, and the write goes on.
#ifndef STANDIN_SCENEFILE_OUTPUT_FILES_H
#define STANDIN_SCENEFILE_OUTPUT_FILES_H

#include <cstdint>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>

class OutputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes one file's content.
using ContentWriter = std::function<void(std::ostream &)>;

struct PairWriteSetup {
    // New files (where none is replaced) are no more open than this one,
    // the scene they were made from; "": as the process makes files.
    std::string modelPath;
    double waitSeconds = 30;  // for another run that holds the output's lock
    // Says what the write waits for, and what it did with a journal it found.
    std::function<void(const std::string &)> note;
    // Told the scene's size and SHA-256 once it is written, before the
    // sidecar is: a sidecar that records them needs no second digest.
    std::function<void(uint64_t, const std::string &)> sceneWritten;
};

// The lock and journal of an output scene.
std::string journalPath(const std::string &scenePath);

// Replaces both files, or neither: throws OutputError when anything fails
// before the renames, with no temporary file left and nothing replaced. A
// link at either path is replaced by the file, its target is left alone; a
// folder, a fifo or a device there is refused. A replaced file's mode,
// owner, group and extended attributes are kept. An interrupt before the
// commit ends the write as a failure; after it, the renames are done first.
void replaceOutputPair(const std::string &scenePath, const std::string &sidecarPath, const ContentWriter &scene,
                       const ContentWriter &sidecar, const PairWriteSetup &setup = {});

// Finishes or undoes what a killed write of the output left (nothing when
// there is no journal; the journal is never made here) and says what it
// did, or "". Throws OutputError when the lock cannot be had.
std::string recoverOutputPair(const std::string &scenePath, const std::string &sidecarPath,
                              const PairWriteSetup &setup = {});

#endif
