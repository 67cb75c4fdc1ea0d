/*
 * Lays out the files of a conversion test, runs the conversion and reads back what it left. The
 * pairs start with known old bytes and permissions, so a later look at the same paths shows
 * whether a run replaced them, kept them or left extra files behind.
 */
#include "pair_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "scenefile/vacuize_app.h"
#include "scratch_folders.h"

namespace fs = std::filesystem;

namespace {

void writeBytes(const std::string &path, const std::string &bytes) {
    // Binary mode keeps each newline a single byte on Windows too, matching what fileBytes reads
    // back.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
}

const fs::perms oldPermissions = fs::perms::owner_read | fs::perms::owner_write;

bool endsWith(const std::string &text, const std::string &end) {
    // The size is tested first, since the subtraction would wrap for a text shorter than the
    // ending.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

std::vector<OutputPair> freshPairs(const std::string &name, size_t count) {
    fs::path folder = scratchFolder("vacuize-sweep-" + name);
    fs::create_directories(folder / "out");
    std::string samples = std::string(VACUIZE_SOURCE_DIR) + "/tests/converter/scenefiles/samples/LWS/";
    // copy_file throws when its target exists, so the folder must hold no copy from an earlier
    // case.
    fs::copy_file(samples + "simple_cube.lwo", folder / "simple_cube.lwo");
    std::vector<OutputPair> pairs;
    // Counts from 1: the first pair is scene1.lws with out/1.lws and out/1.lws.vacuize.json.
    for (size_t i = 1; i <= count; ++i) {
        OutputPair pair{(folder / ("scene" + std::to_string(i) + ".lws")).string(),
                        (folder / "out" / (std::to_string(i) + ".lws")).string()};
        fs::copy_file(samples + "move_x.lws", pair.scene);
        writeBytes(pair.output, oldPairBytes.scene);
        writeBytes(pair.sidecar(), oldPairBytes.sidecar);
        // Set explicitly, as the mode of a newly created file depends on the process's umask.
        fs::permissions(pair.output, oldPermissions);
        fs::permissions(pair.sidecar(), oldPermissions);
        pairs.push_back(pair);
    }
    return pairs;
}

std::string fileBytes(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened gives this text, which keeps it distinct from an empty one.
    if (!file) return "(missing)";
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

PairBytes pairBytes(const OutputPair &pair) { return {fileBytes(pair.output), fileBytes(pair.sidecar())}; }

bool keepsOldPermissions(const OutputPair &pair) {
#ifdef _WIN32
    // A new file takes its folder's access rules, as the one it replaces had.
    (void)pair;
    return true;
#endif
    for (const std::string &path : {pair.output, pair.sidecar()}) {
        // The bits must match exactly; a missing file has none and so gives false.
        if ((fs::status(path).permissions() & fs::perms::mask) != oldPermissions) return false;
    }
    return true;
}

bool operator==(const PairBytes &a, const PairBytes &b) { return a.scene == b.scene && a.sidecar == b.sidecar; }

std::vector<std::string> leftovers(const OutputPair &pair) {
    std::vector<std::string> names;
    // Scans the whole folder, so with several pairs the names left by the others are listed too.
    for (const fs::directory_entry &entry : fs::directory_iterator(fs::path(pair.output).parent_path())) {
        std::string name = entry.path().filename().string();
        if (endsWith(name, ".vacuize-tmp") || endsWith(name, ".vacuize-journal")) names.push_back(name);
    }
    return names;
}

std::vector<std::string> convertArguments(const OutputPair &pair) {
    return {"convert", pair.scene, "-o", pair.output, "--select-all", "--module", VACUIZE_MODULE_PATH};
}

int convertInProcess(const std::vector<std::string> &arguments, std::string *report) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int code = runVacuize(arguments, VACUIZE_MODULE_PATH, "0.0.0");
    // Standard output comes first in the report, whatever order the two streams were written in.
    std::string out = testing::internal::GetCapturedStdout();
    *report = out + testing::internal::GetCapturedStderr();
    return code;
}
