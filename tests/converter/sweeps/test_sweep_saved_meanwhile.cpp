// Another program saves a file of the output pair at an exact moment of a
// conversion's write, found by counting its system calls: just before the
// journal's commit record is written, and at the moments around it. The
// save stays whole, the other file of the pair is the old one, the run
// says which file was saved and ends with 2, nothing is left over, and the
// next run writes the new pair. The same with the scene converted in place.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "call_fault_plan.h"
#include "pair_folder.h"
#include "platform/files.h"
#include "scenefile/output_files.h"

namespace {

namespace fs = std::filesystem;

// The output pair of one conversion: with -o, or the scene itself in place.
struct Target {
    OutputPair pair;
    std::vector<std::string> arguments;
    PairBytes old;
    // What the other program saves: a scene the next run can convert, of
    // another size than the old one, so that a save into the same file
    // within one tick of the clock is still another version.
    PairBytes saved;
};

Target converted(bool inPlace) {
    OutputPair files = freshPairs(inPlace ? "saved-in-place" : "saved-meanwhile", 1)[0];
    std::string scene = fileBytes(files.scene);
    PairBytes saved = {scene + "\n", "saved by someone else meanwhile\n"};
    if (!inPlace) return {files, convertArguments(files), oldPairBytes, saved};
    OutputPair pair{files.scene, files.scene};
    return {pair,
            {"convert", files.scene, "--in-place", "--select-all", "--module", VACUIZE_MODULE_PATH},
            {scene, "(missing)"},
            saved};
}

// Saves as an editor does: a new file renamed over the old one.
void saveAnew(const std::string &path, const std::string &bytes) {
    std::ofstream(path + ".saving", std::ios::binary) << bytes;
    fs::rename(path + ".saving", path);
}

// Saves into the same file, as some programs do.
void saveInPlace(const std::string &path, const std::string &bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A moment of the write: the n-th call of a kind in a clean run.
struct Moment {
    const char *name;
    SystemCall kind;
    size_t nth;
    bool committed;  // the journal holds its commit record by then
};

std::string journalText(const OutputPair &pair) { return fileBytes(journalPath(pair.output)); }

TEST(SweepSavedMeanwhile, ASaveDuringTheWriteStaysWhole) {
    // A clean conversion makes 4 writes (the journal's first records, the
    // scene, the sidecar, the commit record) and flushes each, then the
    // folder, before its renames.
    const Moment moments[] = {
        {"before the scene's temporary is written", SystemCall::Write, 2, false},
        {"before the commit record is written", SystemCall::Write, 4, false},
        {"before the commit record is flushed", SystemCall::FlushToDisk, 4, true},
    };
    const struct {
        const char *name;
        bool scene;  // else the sidecar
        void (*save)(const std::string &, const std::string &);
    } saves[] = {
        {"the scene saved anew", true, saveAnew},
        {"the scene saved into its file", true, saveInPlace},
        {"the sidecar saved anew", false, saveAnew},
    };
    for (bool inPlace : {false, true}) {
        std::string report;
        Target clean = converted(inPlace);
        std::vector<SystemCall> calls;
        {
            CallFaultPlan counting({});
            ASSERT_EQ(convertInProcess(clean.arguments, &report), 0) << report;
            calls = counting.calls();
        }
        ASSERT_EQ(countOf(calls, SystemCall::Write), 4u);
        PairBytes newBytes = pairBytes(clean.pair);
        for (const Moment &moment : moments) {
            for (const auto &save : saves) {
                SCOPED_TRACE(std::string(inPlace ? "in place, " : "") + save.name + " " + moment.name);
                Target target = converted(inPlace);
                std::string saved = save.scene ? target.pair.output : target.pair.sidecar();
                std::string savedBytes = save.scene ? target.saved.scene : target.saved.sidecar;
                std::string journalThen;
                int code = 0;
                {
                    CallFaultPlan plan({moment.nth, CallError::IoError, true, moment.kind, false}, [&]() {
                        journalThen = journalText(target.pair);
                        save.save(saved, savedBytes);
                    });
                    code = convertInProcess(target.arguments, &report);
                }
                // Windows lets no one else read a journal while its writer holds it.
                if (journalThen != "(missing)" || !pathsHaveDrives()) {
                    ASSERT_NE(journalThen.find("prepare "), std::string::npos) << "not the moment meant: " << journalThen;
                    EXPECT_EQ(journalThen.find("commit ") != std::string::npos, moment.committed) << journalThen;
                }
                EXPECT_EQ(code, 2) << report;
                EXPECT_NE(report.find(saved + " was saved by another program while this run wrote it"),
                          std::string::npos)
                    << report;
                EXPECT_NE(report.find("nothing written"), std::string::npos) << report;
                PairBytes now = pairBytes(target.pair);
                EXPECT_TRUE((save.scene ? now.scene : now.sidecar) == savedBytes) << "the save is not whole";
                EXPECT_TRUE((save.scene ? now.sidecar : now.scene) == (save.scene ? target.old.sidecar : target.old.scene))
                    << "the other file of the pair is not the old one";
                EXPECT_TRUE(leftovers(target.pair).empty());
                EXPECT_EQ(convertInProcess(target.arguments, &report), 0) << report;
                if (!inPlace) {
                    EXPECT_TRUE(pairBytes(target.pair) == newBytes);
                }
                EXPECT_TRUE(leftovers(target.pair).empty());
            }
        }
    }
}

}  // namespace
