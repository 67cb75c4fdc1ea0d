// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
//
// Writing a converted scene and its sidecar as a unit. Under the output's
// lock (OUT.lws.vacuize-journal, held by one process at a time) each file is
// written to a new temporary file of unpredictable name in its own folder,
// created exclusively, and flushed to the disk; only when both are complete
// does the journal record their sizes and SHA-256 digests, and then both are
// renamed into place. A run killed between the renames leaves the journal:
// the next write of that output, or the next read of that scene, completes
// the pair (or, before the journal's commit, removes the temporaries), so the
// pair on disk is the old one whole or the new one whole.
#ifndef STANDIN_SCENEFILE_OUTPUT_FILES_H
#define STANDIN_SCENEFILE_OUTPUT_FILES_H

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

// The lock and journal of an output scene.
std::string journalPath(const std::string &scenePath);

// Replaces both files, or neither: throws OutputError when anything fails
// before the renames, with no temporary file left and nothing replaced. A
// link at either path is replaced by the file, its target is left alone; a
// folder, a fifo or a device there is refused.
void replaceOutputPair(const std::string &scenePath, const std::string &sidecarPath, const ContentWriter &scene,
                       const ContentWriter &sidecar);

// Finishes what a killed run left of a pair write (nothing when there is no
// journal; the journal is never made here) and says what it did, or "".
// Throws OutputError when the journal cannot be used.
std::string recoverOutputPair(const std::string &scenePath, const std::string &sidecarPath);

#endif
