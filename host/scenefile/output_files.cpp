// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
#include "scenefile/output_files.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

// Writes a set of files by way of temporaries beside their targets, which keeps each rename within
// one folder. The first OutputError, from writing or renaming, stops the work and clears up
// whatever temporaries remain.
std::string temporaryPath(const std::string &path) { return path + ".vacuize-tmp"; }

void removeTemporaries(const std::vector<std::pair<std::string, std::string>> &files) {
    for (const auto &file : files) {
        std::error_code ignored;
        // Some temporaries may never have been created or are already renamed, so a failed removal
        // is ignored.
        std::filesystem::remove(temporaryPath(file.first), ignored);
    }
}

void writeTemporary(const std::string &path, const std::string &content) {
    std::ofstream output(temporaryPath(path), std::ios::binary | std::ios::trunc);
    if (!output) throw OutputError("cannot write " + path + " (no temporary file " + temporaryPath(path) + ")");
    output.write(content.data(), static_cast<std::streamsize>(content.size()));
    // Closing flushes the buffer, so a full disk may show only now; the stream is therefore tested
    // after it.
    output.close();
    if (!output) throw OutputError("cannot write " + path + " (writing " + temporaryPath(path) + " failed)");
}

}  // namespace

void replaceFiles(const std::vector<std::pair<std::string, std::string>> &files) {
    try {
        for (const auto &file : files) writeTemporary(file.first, file.second);
        for (const auto &file : files) {
            std::error_code error;
            std::filesystem::rename(temporaryPath(file.first), file.first, error);
            if (error) throw OutputError("cannot replace " + file.first + ": " + error.message());
        }
    } catch (const OutputError &) {
        removeTemporaries(files);
        throw;
    }
}
