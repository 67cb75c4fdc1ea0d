// The output's journal is trusted only as far as it can be checked: a record
// cut by a kill counts as never written, a journal of another kind (another
// program's bytes, names that are not its output's temporaries, links, hard
// links, files of another user, too large) is set aside by name and never
// acted on, and a read of a scene never touches the journal beside it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "scenefile/output_files.h"
#include "scenefile/output_journal.h"
#include "scenefile/scene_conversion.h"
#include "scenefile/sha256.h"
#include "test_scenefile_support.h"

namespace {

namespace fs = std::filesystem;

void writeFile(const std::string &path, const std::string &content) { std::ofstream(path, std::ios::binary) << content; }

ContentWriter text(const std::string &content) {
    return [content](std::ostream &stream) { stream << content; };
}

std::string digestOf(const std::string &content) {
    Sha256 digest;
    digest.add(content.data(), content.size());
    return digest.hexDigest();
}

// Every entry of a folder with its bytes (a link as where it points).
std::map<std::string, std::string> snapshot(const std::string &folder) {
    std::map<std::string, std::string> seen;
    for (const auto &entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (fs::is_symlink(entry.symlink_status())) {
            seen[name] = "link to " + fs::read_symlink(entry.path()).string();
        } else if (fs::is_regular_file(entry.symlink_status())) {
            seen[name] = fileContent(entry.path().string());
        } else {
            seen[name] = "other";
        }
    }
    return seen;
}

const char sceneTemporary[] = "out.lws.0123456789abcdef.vacuize-tmp";
const char sidecarTemporary[] = "out.lws.vacuize.json.fedcba9876543210.vacuize-tmp";

std::string prepared() {
    return std::string("vacuize output journal 2\nprepare ") + sceneTemporary + " " + sidecarTemporary + "\n";
}

std::string committed() {
    return prepared() + "commit 10 " + digestOf("new scene\n") + " 12 " + digestOf("new sidecar\n") + " none none\n";
}

// A journal of each kind a kill, an accident or another program can leave.
struct Planted {
    const char *what;
    std::string journal;
    JournalState state;
};

std::vector<Planted> plantedJournals() {
    return {
        {"empty", "", JournalState::Empty},
        {"prepared", prepared(), JournalState::Prepared},
        {"committed", committed(), JournalState::Committed},
        {"binary", std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10) + std::string(300, '\xff'), JournalState::Unusable},
        {"huge", std::string("vacuize output journal 2\n") + std::string(1 << 21, 'x'), JournalState::Unusable},
        {"of an older kind", "vacuize output journal 1\nprepare a b\n", JournalState::Unusable},
        {"naming files outside", "vacuize output journal 2\nprepare ../precious precious\n", JournalState::Unusable},
        {"naming another output's temporaries",
         "vacuize output journal 2\nprepare other.lws.0123456789abcdef.vacuize-tmp "
         "other.lws.vacuize.json.fedcba9876543210.vacuize-tmp\n",
         JournalState::Unusable},
        {"naming the sidecar's temporary as the scene's",
         std::string("vacuize output journal 2\nprepare ") + sidecarTemporary + " " + sidecarTemporary + "\n",
         JournalState::Unusable},
        {"with a short digest",
         prepared() + "commit 10 " + digestOf("new scene\n").substr(1) + " 12 " + digestOf("new sidecar\n") +
             " none none\n",
         JournalState::Unusable},
        {"going on after its commit", committed() + "commit\n", JournalState::Unusable},
        {"going on after its commit without a line end", committed() + "x", JournalState::Unusable},
        {"a byte over the largest journal", "vacuize output journal 2\n" + std::string(4096 - 25 + 1, 'x'),
         JournalState::Unusable},
    };
}

TEST(SceneFileJournal, EachKindIsReadForWhatItIs) {
    for (const Planted &planted : plantedJournals()) {
        SCOPED_TRACE(planted.what);
        JournalRecords records = readJournalRecords(planted.journal, "out.lws", "out.lws.vacuize.json");
        EXPECT_EQ(records.state, planted.state) << records.problem;
        EXPECT_EQ(records.problem.empty(), planted.state != JournalState::Unusable);
    }
}

// A kill may cut the last record at any byte: the records before it count,
// the cut one never does (a commit cut inside a digest is no commit).
TEST(SceneFileJournal, ARecordCutAtEveryByteCountsAsNeverWritten) {
    std::string whole = committed();
    size_t prepareEnd = prepared().size();
    size_t headerEnd = whole.find('\n') + 1;
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        SCOPED_TRACE("cut after byte " + std::to_string(cut));
        JournalRecords records = readJournalRecords(whole.substr(0, cut), "out.lws", "out.lws.vacuize.json");
        JournalState expected = cut < prepareEnd ? JournalState::Empty : JournalState::Prepared;
        EXPECT_EQ(records.state, expected) << records.problem;
        if (cut >= headerEnd && cut < prepareEnd) {
            EXPECT_EQ(records.files[0].temporaryName, "");
        }
    }
    EXPECT_EQ(readJournalRecords(whole, "out.lws", "out.lws.vacuize.json").state, JournalState::Committed);
}

struct Folder {
    explicit Folder(const std::string &name)
        : path(emptyTestFolder(name)), scene(path + "/out.lws"), sidecar(scene + ".vacuize.json") {
        writeFile(scene, "old scene\n");
        writeFile(sidecar, "old sidecar\n");
    }
    std::string path, scene, sidecar;
};

// Every cut of a killed write's journal, with its temporaries there: the
// next write's look at it leaves the pair before whole and nothing else.
TEST(SceneFileJournal, ACutJournalLeavesThePairBeforeAndNothingElse) {
    std::string whole = committed();
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        SCOPED_TRACE("cut after byte " + std::to_string(cut));
        Folder out("journal-cut");
        writeFile(out.path + "/" + sceneTemporary, "new scene\n");
        writeFile(out.path + "/" + sidecarTemporary, "new sidecar\n");
        writeFile(journalPath(out.scene), whole.substr(0, cut));
        recoverOutputPair(out.scene, out.sidecar);
        EXPECT_EQ(fileContent(out.scene), "old scene\n");
        EXPECT_EQ(fileContent(out.sidecar), "old sidecar\n");
        size_t left = snapshot(out.path).size();
        bool temporariesKnown = cut >= prepared().size();
        // Before the prepare record is whole, no temporary had been made.
        EXPECT_EQ(left, temporariesKnown ? 2u : 4u);
    }
}

// The files a journal names are acted on only when each is a regular file
// of one name that this user made: a link or a hard link to a file outside,
// or someone else's file, sets the journal aside, and the file outside
// keeps its place and its bytes. The write then goes on.
TEST(SceneFileJournal, NamedFilesThatCannotBeTrustedSetTheJournalAside) {
    struct Case {
        const char *what;
        std::function<void(const std::string &temporary, const std::string &outside)> plant;
        bool needsRoot;
    };
    const std::vector<Case> cases = {
        {"a link to a file outside", [](const std::string &t, const std::string &o) { fs::create_symlink(o, t); }, false},
        {"a hard link to a file outside", [](const std::string &t, const std::string &o) { fs::create_hard_link(o, t); },
         false},
        {"another user's file",
         [](const std::string &t, const std::string &) {
             writeFile(t, "new scene\n");
             EXPECT_EQ(chown(t.c_str(), 65534, 65534), 0);
         },
         true},
    };
    for (const Case &entry : cases) {
        SCOPED_TRACE(entry.what);
        if (entry.needsRoot && geteuid() != 0) continue;
        Folder out("journal-distrust");
        std::string outside = emptyTestFolder("journal-outside") + "/precious";
        writeFile(outside, "new scene\n");  // the size and digest the journal records
        entry.plant(out.path + "/" + sceneTemporary, outside);
        writeFile(journalPath(out.scene), committed());
        std::vector<std::string> notes;
        PairWriteSetup setup;
        setup.note = [&notes](const std::string &note) { notes.push_back(note); };
        replaceOutputPair(out.scene, out.sidecar, text("written scene\n"), text("written sidecar\n"), setup);
        EXPECT_EQ(fileContent(out.scene), "written scene\n");
        EXPECT_EQ(fileContent(out.sidecar), "written sidecar\n");
        EXPECT_EQ(fileContent(outside), "new scene\n");
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_NE(notes[0].find("set aside " + journalPath(out.scene) + " as " + journalPath(out.scene) + "."),
                  std::string::npos)
            << notes[0];
        EXPECT_NE(notes[0].find(sceneTemporary), std::string::npos) << notes[0];
        EXPECT_FALSE(fileExists(journalPath(out.scene)));
    }
}

// Whatever journal stands beside a scene, the next write of that output goes
// on and ends with the new pair; an unusable one is set aside (and named),
// never in the way for good.
TEST(SceneFileJournal, NoJournalBlocksTheOutput) {
    for (const Planted &planted : plantedJournals()) {
        SCOPED_TRACE(planted.what);
        Folder out("journal-blocks");
        writeFile(journalPath(out.scene), planted.journal);
        std::vector<std::string> notes;
        PairWriteSetup setup;
        setup.note = [&notes](const std::string &note) { notes.push_back(note); };
        replaceOutputPair(out.scene, out.sidecar, text("written scene\n"), text("written sidecar\n"), setup);
        EXPECT_EQ(fileContent(out.scene), "written scene\n");
        EXPECT_EQ(fileContent(out.sidecar), "written sidecar\n");
        bool setAside = planted.state == JournalState::Unusable;
        size_t expected = setAside ? 3u : 2u;
        EXPECT_EQ(snapshot(out.path).size(), expected);
        EXPECT_EQ(notes.size(), planted.state == JournalState::Empty ? 0u : 1u);
        if (setAside && !notes.empty()) {
            EXPECT_EQ(notes[0].find("set aside "), 0u) << notes[0];
        }
    }
}

// --check, --dry-run and a conversion to another folder read the scene; none
// of them changes, makes or removes a file beside it, whatever journal is
// planted there.
TEST(SceneFileJournal, ReadingAScenePlantedWithAJournalChangesNothing) {
    std::string scene = fileContent(sceneFilesPath("scenes/old_v1.lws"));
    for (const Planted &planted : plantedJournals()) {
        SCOPED_TRACE(planted.what);
        std::string folder = emptyTestFolder("journal-planted");
        std::string path = folder + "/scene.lws";
        writeFile(path, scene);
        writeFile(path + ".vacuize.json", "old sidecar\n");
        writeFile(journalPath(path), planted.journal);
        writeFile(folder + "/scene.lws.0123456789abcdef.vacuize-tmp", "new scene\n");
        writeFile(folder + "/scene.lws.vacuize.json.fedcba9876543210.vacuize-tmp", "new sidecar\n");
        fs::create_symlink(folder + "/scene.lws", folder + "/scene.lws.1111111111111111.vacuize-tmp");
        std::map<std::string, std::string> before = snapshot(folder);
        std::string elsewhere = emptyTestFolder("journal-elsewhere") + "/out.lws";
        std::string report;
        EXPECT_EQ(runConvert({path, "--check"}, &report), CONVERT_DONE) << report;
        EXPECT_EQ(runConvert({path, "--dry-run", "--select", "Pivot"}, &report), CONVERT_DONE) << report;
        EXPECT_EQ(runConvert({path, "-o", elsewhere, "--select", "Pivot"}, &report), CONVERT_DONE) << report;
        EXPECT_EQ(snapshot(folder), before);
        EXPECT_TRUE(fileExists(elsewhere));
    }
}

}  // namespace
