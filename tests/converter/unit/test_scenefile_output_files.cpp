// The converted scene and its sidecar are written as a unit: both or neither
// replace what was there, nothing at a path of the output is followed or
// opened (a link, a fifo, a folder), no temporary file stays after any
// failure, two writers of one output never mix, and what a killed writer
// left is completed or discarded by the next one.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/file_facts.h"
#include "scenefile/output_files.h"
#include "scenefile/sha256.h"
#include "test_scenefile_support.h"

namespace {

namespace fs = std::filesystem;

void writeFile(const std::string &path, const std::string &content) { std::ofstream(path, std::ios::binary) << content; }

// Written as an editor saves: a new file renamed over the old one.
void writeFileAnew(const std::string &path, const std::string &content) {
    writeFile(path + ".saving", content);
    fs::rename(path + ".saving", path);
}

// Written into the same file, and dated within the same second as before:
// only the time's smallest part tells the save.
void writeFileInPlaceWithinTheSecond(const std::string &path, const std::string &content) {
    struct stat before;
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    writeFile(path, content);
    struct timespec times[2] = {before.st_atim, before.st_mtim};
    times[1].tv_nsec = (times[1].tv_nsec + 1) % 1000000000;
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

ContentWriter text(const std::string &content) {
    return [content](std::ostream &stream) { stream << content; };
}

std::vector<std::string> entries(const std::string &folder) {
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct OutputFolder {
    explicit OutputFolder(const std::string &name)
        : folder(emptyTestFolder(name)), scene(folder + "/out.lws"), sidecar(scene + ".vacuize.json") {}
    void writeOldPair() {
        writeFile(scene, "old scene\n");
        writeFile(sidecar, "old sidecar\n");
    }
    void replace(const std::string &sceneText, const std::string &sidecarText) {
        replaceOutputPair(scene, sidecar, text(sceneText), text(sidecarText));
    }
    std::string folder, scene, sidecar;
};

TEST(SceneFileOutputFiles, WritesBothAndLeavesNothingElse) {
    OutputFolder out("pair");
    out.writeOldPair();
    out.replace("new scene\n", "new sidecar\n");
    EXPECT_EQ(fileContent(out.scene), "new scene\n");
    EXPECT_EQ(fileContent(out.sidecar), "new sidecar\n");
    EXPECT_EQ(entries(out.folder), (std::vector<std::string>{"out.lws", "out.lws.vacuize.json"}));
}

// The sidecar may record the scene's digest: it is told the size and
// SHA-256 of the scene as written, before the sidecar is written.
TEST(SceneFileOutputFiles, TellsTheWrittenScenesDigestBeforeTheSidecar) {
    OutputFolder out("digest");
    const std::string sceneText = "LWSC\n5\n\nscene of some bytes\n";
    PairWriteSetup setup;
    uint64_t toldSize = 0;
    std::string toldDigest;
    setup.sceneWritten = [&](uint64_t size, const std::string &digest) {
        toldSize = size;
        toldDigest = digest;
    };
    auto sidecar = [&](std::ostream &stream) { stream << toldSize << " " << toldDigest << "\n"; };
    replaceOutputPair(out.scene, out.sidecar, text(sceneText), sidecar, setup);
    uint64_t size = 0;
    std::string error;
    std::string digest = fileSha256(out.scene, &size, &error);
    EXPECT_EQ(size, sceneText.size());
    EXPECT_EQ(fileContent(out.sidecar), std::to_string(size) + " " + digest + "\n");
}

// What stands at a path of the output before the run, and whether the run
// may replace it. A link at the output is replaced by the file; its target
// keeps its content.
TEST(SceneFileOutputFiles, WhatStandsAtAnOutputPath) {
    struct Case {
        const char *what;
        std::string (*path)(const OutputFolder &);  // where it stands
        void (*make)(const std::string &path, const std::string &target);
        bool written;
    };
    auto scenePath = [](const OutputFolder &out) { return out.scene; };
    auto sidecarPath = [](const OutputFolder &out) { return out.sidecar; };
    auto journal = [](const OutputFolder &out) { return journalPath(out.scene); };
    // Where the temporary file had a fixed name, a link or a fifo there was
    // followed or hung the run; nothing opens that name now.
    auto oldTemporary = [](const OutputFolder &out) { return out.scene + ".vacuize-tmp"; };
    auto link = [](const std::string &path, const std::string &target) { fs::create_symlink(target, path); };
    auto hardLink = [](const std::string &path, const std::string &target) { fs::create_hard_link(target, path); };
    auto folder = [](const std::string &path, const std::string &) { fs::create_directory(path); };
    auto fifo = [](const std::string &path, const std::string &) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); };
    const std::vector<Case> cases = {
        {"a link at the scene", scenePath, link, true},
        {"a link at the sidecar", sidecarPath, link, true},
        {"a folder at the scene", scenePath, folder, false},
        {"a folder at the sidecar", sidecarPath, folder, false},
        {"a fifo at the scene", scenePath, fifo, false},
        {"a fifo at the sidecar", sidecarPath, fifo, false},
        {"a link at the journal", journal, link, false},
        {"a second name of another file at the journal", journal, hardLink, false},
        {"a folder at the journal", journal, folder, false},
        {"a fifo at the journal", journal, fifo, false},
        {"a link at the old temporary name", oldTemporary, link, true},
        {"a fifo at the old temporary name", oldTemporary, fifo, true},
        {"a folder at the old temporary name", oldTemporary, folder, true},
    };
    for (const Case &entry : cases) {
        SCOPED_TRACE(entry.what);
        OutputFolder out("at-output");
        std::string target = out.folder + "/target";
        writeFile(target, "someone else's file\n");
        std::string place = entry.path(out);
        if (place != out.scene) writeFile(out.scene, "old scene\n");
        if (place != out.sidecar) writeFile(out.sidecar, "old sidecar\n");
        entry.make(place, target);
        fs::file_type placeType = fs::symlink_status(place).type();
        std::vector<std::string> before = entries(out.folder);
        if (entry.written) {
            out.replace("new scene\n", "new sidecar\n");
            EXPECT_EQ(fileContent(out.scene), "new scene\n");
            EXPECT_EQ(fileContent(out.sidecar), "new sidecar\n");
            EXPECT_FALSE(fs::is_symlink(out.scene));
            EXPECT_FALSE(fs::is_symlink(out.sidecar));
            EXPECT_EQ(entries(out.folder), before) << "no temporary or journal stays";
        } else {
            EXPECT_THROW(out.replace("new scene\n", "new sidecar\n"), OutputError);
            if (place != out.scene) {
                EXPECT_EQ(fileContent(out.scene), "old scene\n");
            }
            if (place != out.sidecar) {
                EXPECT_EQ(fileContent(out.sidecar), "old sidecar\n");
            }
            EXPECT_EQ(entries(out.folder), before) << "nothing made, nothing removed";
        }
        EXPECT_EQ(fileContent(target), "someone else's file\n");
        bool replaced = entry.written && (place == out.scene || place == out.sidecar);
        EXPECT_EQ(fs::symlink_status(place).type(), replaced ? fs::file_type::regular : placeType);
    }
}

// A writer that fails half way (as a full disk does) replaces nothing.
TEST(SceneFileOutputFiles, AFailureWhileWritingReplacesNothing) {
    OutputFolder out("failing-writer");
    out.writeOldPair();
    ContentWriter failing = [](std::ostream &stream) {
        stream << std::string(100000, 'x');
        throw OutputError("cannot write: no space left on the device");
    };
    EXPECT_THROW(replaceOutputPair(out.scene, out.sidecar, text("new scene\n"), failing), OutputError);
    EXPECT_EQ(fileContent(out.scene), "old scene\n");
    EXPECT_EQ(fileContent(out.sidecar), "old sidecar\n");
    EXPECT_EQ(entries(out.folder), (std::vector<std::string>{"out.lws", "out.lws.vacuize.json"}));
}

// Each writer has its own temporaries and the pair goes into place under
// the output's lock: the last pair written is there whole.
// Two and three writers at once: with three, one may take the lock of a
// journal that the one before it has just removed, and must find that it
// no longer stands at its path.
TEST(SceneFileOutputFiles, WritersOfOneOutputNeverMix) {
    for (int count : {2, 3}) {
        SCOPED_TRACE(std::to_string(count) + " writers");
        OutputFolder out("writers");
        std::vector<std::thread> writers;
        for (int writer = 0; writer < count; ++writer) {
            writers.emplace_back([&out, writer]() {
                std::string big(200000, static_cast<char>('a' + writer));
                for (int round = 0; round < 40; ++round) {
                    std::string tag = std::to_string(writer) + "/" + std::to_string(round);
                    out.replace("scene " + tag + "\n" + big, "sidecar " + tag + "\n" + big);
                }
            });
        }
        for (std::thread &writer : writers) writer.join();
        std::string scene = fileContent(out.scene), sidecar = fileContent(out.sidecar);
        EXPECT_EQ(scene.substr(6, scene.find('\n') - 6), sidecar.substr(8, sidecar.find('\n') - 8));
        EXPECT_EQ(scene.size(), 6 + 5 + 200000u);
        EXPECT_EQ(entries(out.folder), (std::vector<std::string>{"out.lws", "out.lws.vacuize.json"}));
    }
}

// Both ways of digesting blocks: the processor's instructions (where it has
// them) and the portable rounds.
TEST(SceneFileOutputFiles, Sha256OfKnownTexts) {
    for (bool portableOnly : {false, true}) {
        SCOPED_TRACE(portableOnly ? "portable rounds" : "fastest rounds");
        Sha256 empty(portableOnly);
        EXPECT_EQ(empty.hexDigest(), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
        Sha256 abc(portableOnly);
        abc.add("a", 1);
        abc.add("bc", 2);
        EXPECT_EQ(abc.hexDigest(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
        Sha256 million(portableOnly);
        std::string as(1000, 'a');
        for (int i = 0; i < 1000; ++i) million.add(as.data(), as.size());
        EXPECT_EQ(million.hexDigest(), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
        Sha256 twoBlocks(portableOnly);
        const char text[] = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
        twoBlocks.add(text, sizeof text - 1);
        EXPECT_EQ(twoBlocks.hexDigest(), "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    }
}

// Every byte value, in pieces of every size up to a few blocks: the two ways
// agree wherever a piece ends.
TEST(SceneFileOutputFiles, Sha256TheSameEitherWay) {
    std::string bytes;
    for (int i = 0; i < 5000; ++i) bytes += static_cast<char>((i * 131 + i / 7) & 0xff);
    for (size_t piece = 1; piece <= 200; piece += 13) {
        Sha256 fastest, portable(true);
        for (size_t at = 0; at < bytes.size(); at += piece) {
            size_t size = std::min(piece, bytes.size() - at);
            fastest.add(bytes.data() + at, size);
            portable.add(bytes.data() + at, size);
        }
        EXPECT_EQ(fastest.hexDigest(), portable.hexDigest()) << piece;
    }
}

// What a run killed at each step of the write leaves, as the journal and
// the temporary files show it, and what the next write makes of it. A file
// saved at a place after the commit is a newer save, and wins.
TEST(SceneFileOutputFiles, TheNextRunFinishesWhatAKilledOneLeft) {
    struct Case {
        const char *what;
        bool sceneRenamed;      // the kill came after the scene's rename
        bool committed;         // ... after the commit record
        const char *savedScene;    // saved there after the kill, or nullptr
        const char *savedSidecar;  // the same for the sidecar
        const char *editedTemporary;  // the scene's temporary changed, same size
        std::string scene, sidecar;   // the pair afterwards
        bool savedIntoTheFile = false;  // the scene saved into its file, not anew
    };
    const std::vector<Case> cases = {
        {"before the commit", false, false, nullptr, nullptr, nullptr, "old scene\n", "old sidecar\n"},
        {"after the commit", false, true, nullptr, nullptr, nullptr, "new scene\n", "new sidecar\n"},
        {"between the renames", true, true, nullptr, nullptr, nullptr, "new scene\n", "new sidecar\n"},
        {"after the commit, scene saved again", false, true, "saved scene\n", nullptr, nullptr, "saved scene\n",
         "old sidecar\n"},
        {"after the commit, the same size saved", false, true, "NEW SCENE\n", nullptr, nullptr, "NEW SCENE\n",
         "old sidecar\n"},
        {"between the renames, scene saved again", true, true, "other scene\n", nullptr, nullptr, "other scene\n",
         "old sidecar\n"},
        {"between the renames, sidecar saved again", true, true, nullptr, "saved sidecar\n", nullptr, "new scene\n",
         "saved sidecar\n"},
        {"after the commit, temporary edited to the same size", false, true, nullptr, nullptr, "NEW SCENE\n",
         "old scene\n", "old sidecar\n"},
        {"after the commit, saved into the file, the same size, within the second", false, true, "NEW SCENE\n",
         nullptr, nullptr, "NEW SCENE\n", "old sidecar\n", true},
    };
    for (const Case &entry : cases) {
        SCOPED_TRACE(entry.what);
        OutputFolder out("killed");
        out.writeOldPair();
        std::string sceneTemporary = out.scene + ".0123456789abcdef.vacuize-tmp";
        std::string sidecarTemporary = out.sidecar + ".fedcba9876543210.vacuize-tmp";
        writeFile(sceneTemporary, "new scene\n");
        writeFile(sidecarTemporary, "new sidecar\n");
        Sha256 sceneDigest, sidecarDigest;
        sceneDigest.add("new scene\n", 10);
        sidecarDigest.add("new sidecar\n", 12);
        std::string journal = "vacuize output journal 2\nprepare out.lws.0123456789abcdef.vacuize-tmp "
                              "out.lws.vacuize.json.fedcba9876543210.vacuize-tmp\n";
        if (entry.committed) {
            journal += "commit 10 " + sceneDigest.hexDigest() + " 12 " + sidecarDigest.hexDigest() + " " +
                       fileFacts(out.scene).version + " " + fileFacts(out.sidecar).version + "\n";
        }
        writeFile(journalPath(out.scene), journal);
        if (entry.sceneRenamed) fs::rename(sceneTemporary, out.scene);
        // A save keeps no time stamp of the file before it, even within one clock tick.
        if (entry.savedScene && entry.savedIntoTheFile) writeFileInPlaceWithinTheSecond(out.scene, entry.savedScene);
        if (entry.savedScene && !entry.savedIntoTheFile) writeFileAnew(out.scene, entry.savedScene);
        if (entry.savedSidecar) writeFileAnew(out.sidecar, entry.savedSidecar);
        if (entry.editedTemporary) writeFile(sceneTemporary, entry.editedTemporary);

        EXPECT_NE(recoverOutputPair(out.scene, out.sidecar), "");
        EXPECT_EQ(fileContent(out.scene), entry.scene);
        EXPECT_EQ(fileContent(out.sidecar), entry.sidecar);
        EXPECT_EQ(entries(out.folder), (std::vector<std::string>{"out.lws", "out.lws.vacuize.json"}));
        EXPECT_EQ(recoverOutputPair(out.scene, out.sidecar), "") << "nothing left to do";
    }
}

// A journal that names files other than its own temporaries removes
// nothing: it is set aside, by name, and the pair before stays.
TEST(SceneFileOutputFiles, AForeignJournalRemovesNothing) {
    OutputFolder out("foreign-journal");
    out.writeOldPair();
    writeFile(out.folder + "/precious", "kept\n");
    writeFile(journalPath(out.scene), "vacuize output journal 2\nprepare ../precious precious\n");
    std::string done = recoverOutputPair(out.scene, out.sidecar);
    EXPECT_NE(done.find("set aside " + journalPath(out.scene) + " as "), std::string::npos) << done;
    EXPECT_EQ(fileContent(out.folder + "/precious"), "kept\n");
    EXPECT_EQ(fileContent(out.scene), "old scene\n");
    EXPECT_FALSE(fileExists(journalPath(out.scene)));
}

// A folder the run may not write into is refused before any file is made.
TEST(SceneFileOutputFiles, AReadOnlyFolder) {
    OutputFolder out("read-only");
    out.writeOldPair();
    fs::permissions(out.folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                    fs::perms::others_exec);
    int refused = asUserNotRoot([&out]() {
        try {
            out.replace("new scene\n", "new sidecar\n");
        } catch (const OutputError &) {
            return 1;
        }
        return 0;
    });
    fs::permissions(out.folder, fs::perms::owner_all);
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(fileContent(out.scene), "old scene\n");
    EXPECT_EQ(entries(out.folder), (std::vector<std::string>{"out.lws", "out.lws.vacuize.json"}));
}

}  // namespace
