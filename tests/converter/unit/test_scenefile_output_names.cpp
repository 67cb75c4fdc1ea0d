// The names of an output's own files fit 255 bytes for every output name
// that does, a temporary is known as its own output's only, and outputs of
// one call that a file system would take for one file are refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "scenefile/output_collisions.h"
#include "scenefile/output_files.h"
#include "scenefile/output_names.h"
#include "test_scenefile_support.h"

namespace {

namespace fs = std::filesystem;

const char randomPart[] = "0123456789abcdef";

// Names of 5 to 242 bytes (242 leaves room for ".vacuize.json"), ASCII and
// with characters of two, three and four bytes cut anywhere.
std::vector<std::string> outputNames() {
    std::vector<std::string> names;
    for (size_t length : {5, 100, 225, 226, 227, 228, 239, 240, 241, 242}) {
        for (const std::string &unit : {std::string("a"), std::string("\xc3\xa9"), std::string("\xe5\xa0\xb4"),
                                        std::string("\xf0\x9f\x8e\xac")}) {
            std::string name;
            while (name.size() + unit.size() <= length - 4) name += unit;
            name += std::string(length - 4 - name.size(), 'x') + ".lws";
            names.push_back(name);
        }
    }
    return names;
}

bool isWholeUtf8(const std::string &text) {
    for (size_t at = 0; at < text.size();) {
        unsigned char first = static_cast<unsigned char>(text[at]);
        size_t length = first < 0x80 ? 1 : (first >> 5) == 6 ? 2 : (first >> 4) == 14 ? 3 : (first >> 3) == 30 ? 4 : 0;
        if (length == 0 || at + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[at + k]) & 0xc0) != 0x80) return false;
        }
        at += length;
    }
    return true;
}

TEST(SceneFileOutputNames, EveryOwnNameFitsAndStaysWholeText) {
    for (const std::string &name : outputNames()) {
        SCOPED_TRACE(std::to_string(name.size()) + " bytes: " + name);
        for (const std::string &destination : {name, name + ".vacuize.json"}) {
            std::string temporary = temporaryName(destination, randomPart);
            EXPECT_LE(temporary.size(), longestName);
            EXPECT_TRUE(isWholeUtf8(temporary));
            EXPECT_TRUE(isTemporaryName(temporary, destination));
        }
        std::string journal = journalName(name);
        EXPECT_LE(journal.size(), longestName);
        EXPECT_TRUE(isWholeUtf8(journal));
        EXPECT_LE(setAsideName(journal, randomPart).size(), longestName);
    }
}

// Two long names that differ only past the part kept still have journals of
// their own: each is the lock of its output alone.
TEST(SceneFileOutputNames, LongNamesKeepJournalsApart) {
    std::string base(238, 'n');
    EXPECT_NE(journalName(base + "1.lws"), journalName(base + "2.lws"));
    EXPECT_EQ(journalName("short.lws"), "short.lws.vacuize-journal");
}

TEST(SceneFileOutputNames, ATemporaryBelongsToItsOwnOutputOnly) {
    struct Case {
        const char *name;
        const char *destination;
        bool belongs;
    };
    const std::vector<Case> cases = {
        {"out.lws.0123456789abcdef.vacuize-tmp", "out.lws", true},
        {"out.lws.vacuize.json.0123456789abcdef.vacuize-tmp", "out.lws", false},
        {"out.lws.vacuize.json.0123456789abcdef.vacuize-tmp", "out.lws.vacuize.json", true},
        {"out.lws.0123456789ABCDEF.vacuize-tmp", "out.lws", false},
        {"out.lws.0123456789abcde.vacuize-tmp", "out.lws", false},
        {"out.lws.0123456789abcdefa.vacuize-tmp", "out.lws", false},
        {"out.lws.vacuize-tmp", "out.lws", false},
        {"../out.lws.0123456789abcdef.vacuize-tmp", "out.lws", false},
        {"other.lws.0123456789abcdef.vacuize-tmp", "out.lws", false},
        {"out.lws.0123456789abcdef.vacuize-tmp.x", "out.lws", false},
    };
    for (const Case &entry : cases) {
        EXPECT_EQ(isTemporaryName(entry.name, entry.destination), entry.belongs) << entry.name << " of " << entry.destination;
    }
}

// An output name of 242 bytes is written like any other, and leaves nothing.
TEST(SceneFileOutputNames, ALongOutputNameIsWritten) {
    std::string folder = emptyTestFolder("long-name");
    std::string scene = folder + "/" + std::string(238, 'l') + ".lws";
    replaceOutputPair(scene, scene + ".vacuize.json", [](std::ostream &s) { s << "new scene\n"; },
                      [](std::ostream &s) { s << "new sidecar\n"; });
    EXPECT_EQ(fileContent(scene), "new scene\n");
    EXPECT_EQ(fileContent(scene + ".vacuize.json"), "new sidecar\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 2);
}

// An output whose sidecar's name could not exist is refused before anything
// runs; one byte shorter, it is written.
TEST(SceneFileOutputNames, AnOutputWhoseSidecarNameWouldNotFitIsRefused) {
    std::string folder = emptyTestFolder("sidecar-name");
    std::string longest = folder + "/" + std::string(238, 's') + ".lws";
    std::string tooLong = folder + "/" + std::string(239, 's') + ".lws";
    std::string report;
    EXPECT_EQ(runConvert({sceneFilesPath("scenes/old_v1.lws"), "-o", tooLong, "--select", "Pivot"}, &report), 2);
    EXPECT_NE(report.find("would have a sidecar named 256 bytes long"), std::string::npos) << report;
    EXPECT_EQ(runConvert({sceneFilesPath("scenes/old_v1.lws"), "-o", longest, "--select", "Pivot"}, &report), 0) << report;
    EXPECT_TRUE(fileExists(longest + ".vacuize.json"));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 2);
}

TEST(SceneFileOutputNames, NamesFoldedAsFileSystemsCompareThem) {
    struct Case {
        const char *first;
        const char *second;
        bool same;
    };
    const std::vector<Case> cases = {
        {"Scene.lws", "scene.lws", true},
        {"SCENE.LWS", "scene.lws", true},
        {"sc\xc3\xa9ne.lws", "sce\xcc\x81ne.lws", true},      // é composed and decomposed
        {"SC\xc3\x89NE.lws", "sce\xcc\x81ne.lws", true},      // É against e and its accent
        {"\xce\xa9mega.lws", "\xcf\x89mega.lws", true},       // Ω and ω
        {"\xd0\x91.lws", "\xd0\xb1.lws", true},               // Cyrillic Б and б
        {"\xc5\x81.lws", "\xc5\x82.lws", true},               // Ł and ł
        {"\xc3\x86on.lws", "\xc3\xa6on.lws", true},             // Æ and æ, no letter with an accent
        {"\xc3\x98l.lws", "\xc3\xb8l.lws", true},               // Ø and ø
        {"\xce\xa9mega.lws", "Omega.lws", false},
        {"sc\xc3\xa9ne.lws", "scene.lws", false},
        {"sc\xc3\xa8ne.lws", "sc\xc3\xa9ne.lws", false},      // è and é
        {"scene1.lws", "scene2.lws", false},
        {"a\xff.lws", "A\xff.lws", true},                     // bytes that are no UTF-8 kept as they are
    };
    for (const Case &entry : cases) {
        EXPECT_EQ(foldedName(entry.first) == foldedName(entry.second), entry.same) << entry.first << " " << entry.second;
    }
}

// Outputs of one call that would be one file are refused, naming both scenes.
TEST(SceneFileOutputNames, OutputsThatWouldBeOneFileAreRefused) {
    std::string folder = emptyTestFolder("collisions");
    fs::create_directories(folder + "/out");
    fs::create_directory_symlink(folder + "/out", folder + "/link");
    struct Case {
        const char *what;
        std::string first, second;
        bool refused;
    };
    const std::vector<Case> cases = {
        {"case", folder + "/out/Scene.lws", folder + "/out/scene.lws", true},
        {"normalisation", folder + "/out/sc\xc3\xa9ne.lws", folder + "/out/sce\xcc\x81ne.lws", true},
        {"a link to the folder", folder + "/out/scene.lws", folder + "/link/scene.lws", true},
        {"a link and case", folder + "/out/scene.lws", folder + "/link/SCENE.lws", true},
        {"other names", folder + "/out/a.lws", folder + "/out/b.lws", false},
        {"other folders", folder + "/out/scene.lws", folder + "/scene.lws", false},
    };
    for (const Case &entry : cases) {
        SCOPED_TRACE(entry.what);
        std::string problem = outputCollisionProblem({{"A/x.lws", entry.first}, {"B/y.lws", entry.second}});
        EXPECT_EQ(!problem.empty(), entry.refused) << problem;
        if (entry.refused) {
            EXPECT_NE(problem.find("A/x.lws and B/y.lws"), std::string::npos) << problem;
            EXPECT_NE(problem.find(entry.first + " and " + entry.second), std::string::npos) << problem;
        }
    }
}

}  // namespace
