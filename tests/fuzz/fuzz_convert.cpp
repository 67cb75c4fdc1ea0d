// A whole conversion in-process: a fuzzed scene file read, converted by the
// real plug-in with fuzzed options (panels unpainted), and written. A run
// that succeeds must write a scene that reads back, with the items that are
// left, keeping every line of the scene level and of each item the run left
// alone, in order, byte for byte; its sidecar must be strict JSON. A contract
// violation is a finding too; the sanitizers report crashes and leaks.
//
// The input is four bytes of options followed by the scene's text
// (fuzzed_conversion.h).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "fuzzed_conversion.h"
#include "scenefile/scene_reader.h"

namespace {

[[noreturn]] void finding(const std::string &what, const std::string &detail) {
    std::fprintf(stderr, "finding: %s\n%s\n", what.c_str(), detail.c_str());
    std::abort();
}

// Whether the run changed nothing the item's own lines say. Its parent and
// target lines may still be written anew when a bone they name is
// renumbered, so those are not counted as the item's untouched lines.
bool leftAlone(const SceneFile &file, const LoadedScene &loaded, const Scene &scene, const JobOutcome &job, size_t i) {
    const FileItem &item = file.items[i];
    const SceneItem *now = scene.find(loaded.itemIds[i]);
    if (!now || !job.removedSlots.of(i).empty() || now->shadows != item.shadows || scene.name(*now) != file.nameOf(item)) return false;
    if (now->isNull != (item.kind == FileItemKind::NullObject)) return false;
    int parent = now->parent ? loaded.fileItem(scene.parentOf(*now)) : -1;
    return parent == item.parent;
}

void checkKeptLines(const SceneFile &before, const LoadedScene &loaded, const Scene &scene, const JobOutcome &job,
                    const SceneFile &after) {
    std::vector<char> alone(before.items.size());
    for (size_t i = 0; i < before.items.size(); ++i) alone[i] = leftAlone(before, loaded, scene, job, i);
    std::vector<char> rewritable(before.lineCount(), 0);
    for (const FileItem &item : before.items) {
        if (item.hasParentLine) rewritable[item.parentLine] = 1;
    }
    for (const TargetLine &target : before.targetLines) rewritable[target.first] = 1;
    LineCursor at(after);
    for (LineCursor line(before); !line.atEnd(); line.next()) {
        int owner = before.lineOwner(line.index());
        if (rewritable[line.index()] || (owner >= 0 && !alone[owner])) continue;
        std::string_view kept = line.whole();
        while (!at.atEnd() && at.whole() != kept) at.next();
        if (at.atEnd()) finding("an untouched line is lost", "line " + std::to_string(line.index() + 1) + ": " + std::string(kept));
        at.next();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size) {
    FuzzedConversion run;
    if (!runFuzzedConversion(bytes, size, run)) return 0;
    const SceneFile &file = run.file;
    const LoadedScene &loaded = run.loaded;
    const HostSession &session = run.session;
    const JobOutcome &job = run.job;
    if (!job.violations.empty()) {
        for (const std::string &violation : job.violations) std::fprintf(stderr, "  violation %s\n", violation.c_str());
        std::abort();
    }
    if (job.result != 0 || !job.messages.empty()) return 0;

    std::string converted, sidecar;
    if (!writeFuzzedConversion(run, &converted, &sidecar)) return 0;
    SceneFile after;
    try {
        after = parseSceneText(converted);
    } catch (const SceneFileError &error) {
        finding(std::string("the output does not read back: ") + error.what(), converted);
    }
    size_t left = 0;
    for (ItemId id : loaded.itemIds) left += session.scene.find(id) != nullptr;
    if (after.items.size() != left) finding("the output has another number of items", converted);
    checkKeptLines(file, loaded, session.scene, job, after);
    if (!nlohmann::json::accept(sidecar)) finding("the sidecar is not JSON", sidecar);
    return 0;
}
