// What a written file is open to and whose it is: a new output and a new
// sidecar are no more open than their scene; a replaced file keeps its mode,
// owner, group and extended attributes, also when root writes over another
// user's file; another run holding the output's lock is said within a
// second, and waited for only as long as asked.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/lock_file.h"
#include "scenefile/output_files.h"
#include "test_scenefile_support.h"

namespace {

void writeFile(const std::string &path, const std::string &content, mode_t mode) {
    std::ofstream(path, std::ios::binary) << content;
    chmod(path.c_str(), mode);
}

struct stat statOf(const std::string &path) {
    struct stat entry = {};
    stat(path.c_str(), &entry);
    return entry;
}

ContentWriter text(const std::string &content) {
    return [content](std::ostream &stream) { stream << content; };
}

TEST(SceneFileOutputOwners, NewFilesAreNoMoreOpenThanTheirScene) {
    struct Case {
        mode_t scene;
        mode_t expected;  // under a umask of 022
    };
    const std::vector<Case> cases = {{0600, 0600}, {0640, 0640}, {0644, 0644}, {0666, 0644}, {0400, 0400}};
    mode_t mask = umask(022);
    for (const Case &entry : cases) {
        SCOPED_TRACE(std::to_string(entry.scene));
        std::string folder = emptyTestFolder("owners-new");
        writeFile(folder + "/scene.lws", "scene\n", entry.scene);
        PairWriteSetup setup;
        setup.modelPath = folder + "/scene.lws";
        std::string out = folder + "/out.lws";
        replaceOutputPair(out, out + ".vacuize.json", text("new scene\n"), text("new sidecar\n"), setup);
        EXPECT_EQ(statOf(out).st_mode & 07777, entry.expected);
        EXPECT_EQ(statOf(out + ".vacuize.json").st_mode & 07777, entry.expected);
    }
    umask(mask);
}

// As --in-place writes: the scene and its old sidecar each keep their own
// mode (the set-group bit too), owner and group (another user's, when root writes), and their
// extended attributes where the file system keeps them.
TEST(SceneFileOutputOwners, ReplacedFilesKeepModeOwnerGroupAndAttributes) {
    std::string folder = emptyTestFolder("owners-kept");
    std::string scene = folder + "/scene.lws", sidecar = scene + ".vacuize.json";
    writeFile(scene, "scene\n", 0600);
    writeFile(sidecar, "sidecar\n", 02640);
    bool asRoot = geteuid() == 0;
    if (asRoot) {
        ASSERT_EQ(chown(scene.c_str(), 65534, 65534), 0);
        ASSERT_EQ(chown(sidecar.c_str(), 65534, 0), 0);
    }
    bool attributes = setxattr(scene.c_str(), "user.vacuize-test", "kept", 4, 0) == 0;
    PairWriteSetup setup;
    setup.modelPath = scene;
    replaceOutputPair(scene, sidecar, text("new scene\n"), text("new sidecar\n"), setup);
    EXPECT_EQ(fileContent(scene), "new scene\n");
    EXPECT_EQ(statOf(scene).st_mode & 07777, 0600u);
    EXPECT_EQ(statOf(sidecar).st_mode & 07777, 02640u);
    if (asRoot) {
        EXPECT_EQ(statOf(scene).st_uid, 65534u);
        EXPECT_EQ(statOf(scene).st_gid, 65534u);
        EXPECT_EQ(statOf(sidecar).st_uid, 65534u);
        EXPECT_EQ(statOf(sidecar).st_gid, 0u);
    }
    if (attributes) {
        char value[16] = {};
        EXPECT_EQ(getxattr(scene.c_str(), "user.vacuize-test", value, sizeof value), 4);
        EXPECT_STREQ(value, "kept");
    }
}

// Another process holds the output's lock: the write says so after a
// second, gives up when --wait is over, and replaces nothing.
TEST(SceneFileOutputOwners, AHeldLockIsSaidAndWaitedForAsLongAsAsked) {
    std::string folder = emptyTestFolder("owners-lock");
    std::string out = folder + "/out.lws";
    writeFile(out, "old scene\n", 0644);
    SystemFile held;
    bool fresh = false;
    std::string error;
    ASSERT_TRUE(lockFile(journalPath(out), true, &held, &fresh, &error)) << error;
    std::vector<double> noted;
    auto start = std::chrono::steady_clock::now();
    auto seconds = [&start]() { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    PairWriteSetup setup;
    setup.waitSeconds = 2;
    std::vector<std::string> notes;
    setup.note = [&](const std::string &note) {
        notes.push_back(note);
        noted.push_back(seconds());
    };
    std::string refusal;
    try {
        replaceOutputPair(out, out + ".vacuize.json", text("new scene\n"), text("new sidecar\n"), setup);
    } catch (const OutputError &failure) {
        refusal = failure.what();
    }
    double ended = seconds();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0], "waiting for another run that writes " + out);
    EXPECT_GE(noted[0], 1.0);
    EXPECT_LT(noted[0], 1.5);
    EXPECT_GE(ended, 2.0);
    EXPECT_NE(refusal.find("another run has held it for 2 seconds"), std::string::npos) << refusal;
    EXPECT_EQ(fileContent(out), "old scene\n");
    held.close();
    replaceOutputPair(out, out + ".vacuize.json", text("new scene\n"), text("new sidecar\n"), setup);
    EXPECT_EQ(fileContent(out), "new scene\n");
}

}  // namespace
