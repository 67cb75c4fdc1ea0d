// --update replaces a scenario file whole or not at all: the new text goes
// to a temporary file beside it that is renamed over it, so when any step
// fails the old bytes stay, and no temporary is left in the folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "scenario/file_replacement.h"
#include "scenario/scenario.h"

namespace {

namespace fs = std::filesystem;

// One a process, so that test runs at the same time never share one.
std::string freshFolder(const std::string &name) {
    std::string folder = ::testing::TempDir() + "standin-replacement-" + name + "-" + std::to_string(getpid());
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

void writeFile(const std::string &path, const std::string &text) { std::ofstream(path, std::ios::binary) << text; }

std::string readFile(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::set<std::string> entriesOf(const std::string &folder) {
    std::set<std::string> names;
    for (const fs::directory_entry &entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// A name the file system takes, yet too long for the temporary beside it.
std::string longestName() { return std::string(240, 'n') + ".json"; }

TEST(StandinUpdateReplacement, TheNewContentReplacesTheFileWithItsPermissions) {
    const std::string folder = freshFolder("replaced");
    const std::string path = folder + "/scenario.json";
    writeFile(path, "the old content, longer than the new");
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    std::string error;
    ASSERT_TRUE(replaceFileContent(path, "new", &error)) << error;
    EXPECT_EQ(readFile(path), "new");
    struct stat status;
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(entriesOf(folder), (std::set<std::string>{"scenario.json"}));
    fs::remove_all(folder);
}

TEST(StandinUpdateReplacement, AFailureLeavesTheOldEntryAndNoTemporary) {
    struct Case {
        const char *what;
        std::string name;
        bool folderInPlace;  // a folder with a file in it stands at the path
        std::string reason;
    };
    const Case cases[] = {
        {"no temporary can be created beside it", longestName(), false, "File name too long"},
        {"the temporary cannot be renamed over it", "scenario.json", true, "Is a directory"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = freshFolder("failing");
        const std::string path = folder + "/" + c.name;
        if (c.folderInPlace) {
            fs::create_directory(path);
            writeFile(path + "/inside", "kept");
        } else {
            writeFile(path, "old");
        }
        std::string error;
        EXPECT_FALSE(replaceFileContent(path, "new", &error));
        EXPECT_EQ(error, c.reason);
        EXPECT_EQ(readFile(c.folderInPlace ? path + "/inside" : path), c.folderInPlace ? "kept" : "old");
        EXPECT_EQ(entriesOf(folder), (std::set<std::string>{c.name}));
        fs::remove_all(folder);
    }
}

TEST(StandinUpdateReplacement, AnUpdateThatCannotBeWrittenFailsAndKeepsTheFile) {
    const std::string folder = freshFolder("update");
    const std::string path = folder + "/" + longestName();
    const std::string stale = R"({"scene": [{"name": "Cube", "type": "object", "file": "cube.lwo"}],
 "selection": ["Cube"], "expect": {"result": 7}})";
    writeFile(path, stale);
    RunOptions options;
    options.modulePath = VACUIZE_MODULE_PATH;
    ScenarioOutcome outcome = updateScenarioFile(path, options);
    EXPECT_FALSE(outcome.passed);
    EXPECT_FALSE(outcome.updated);
    EXPECT_EQ(outcome.report, (std::vector<std::string>{"error: " + path + ": cannot be written: File name too long"}));
    EXPECT_EQ(readFile(path), stale);
    EXPECT_EQ(entriesOf(folder), (std::set<std::string>{longestName()}));
    fs::remove_all(folder);
}

}  // namespace
