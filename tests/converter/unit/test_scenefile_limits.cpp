// The edges of what the converter takes: a line of exactly the longest
// length is read and written, one byte more is refused, however the line
// ends and wherever the reading's pieces cut it; a sidecar path that is the
// scene is refused before anything is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "scenefile/scene_conversion.h"
#include "scenefile/scene_lines.h"
#include "scenefile/scene_reader.h"
#include "test_scenefile_support.h"

namespace {

const std::string sceneHead = "LWSC\n5\n\nAddNullObject 10000000 N\n\nAmbientColor 1 1 1\n";

TEST(SceneFileLimits, ALineOfTheLongestLengthIsReadAndOneByteMoreIsNot) {
    struct Case {
        const char *what;
        std::string ending;
    };
    const Case endings[] = {{"LF", "\n"}, {"CRLF", "\r\n"}, {"the last line without an ending", ""}};
    std::string folder = emptyTestFolder("limits-lines");
    for (const Case &entry : endings) {
        for (size_t length : {maxSceneLineLength, maxSceneLineLength + 1}) {
            SCOPED_TRACE(std::string(entry.what) + ", " + std::to_string(length) + " bytes");
            // Tabs are text, and the last byte of the line is one.
            std::string line = "Comment " + std::string(length - 9, 'x') + "\t";
            std::string text = sceneHead + line + entry.ending;
            std::ofstream(folder + "/long.lws", std::ios::binary) << text;
            bool fits = length == maxSceneLineLength;
            // From memory, and from a file read in pieces that end inside the line.
            for (bool fromFile : {false, true}) {
                try {
                    SceneFile file = fromFile ? readSceneFile(folder + "/long.lws") : parseSceneText(text);
                    EXPECT_TRUE(fits) << "read";
                    ASSERT_EQ(file.lineCount(), 7u);
                    EXPECT_EQ(file.lineView(6), line);
                    EXPECT_EQ(file.lineEnding(6), entry.ending);
                } catch (const SceneFileError &error) {
                    EXPECT_FALSE(fits) << error.what();
                    EXPECT_NE(std::string(error.what()).find("line 7: line longer than 1048576 bytes"), std::string::npos)
                        << error.what();
                }
            }
        }
    }
}

// A loaded object's declaration becomes the null's, "AddNullObject <id> "
// and its name: with a prefix of 255 bytes, the file name sets its length.
TEST(SceneFileLimits, AConvertedLineOfTheLongestLengthIsWrittenAndOneByteMoreIsNot) {
    const std::string declaration = "AddNullObject 10000000 ";
    const std::string prefix(255, 'p');
    const std::string path = std::string(maxSceneLineLength - declaration.size() - prefix.size() - 4, 'n') + ".lwo";
    const std::string scene = "LWSC\n5\n\nLoadObjectLayer 1 10000000 " + path + "\n\nAmbientColor 1 1 1\nCurrentObject 0\n";
    for (const std::string &suffix : {std::string(), std::string("s")}) {
        SCOPED_TRACE("suffix of " + std::to_string(suffix.size()));
        ConvertOptions options;
        options.storeOriginalNames = false;
        options.prefix = prefix;
        options.suffix = suffix;
        ConvertRun run = convertText(scene, options, "limits-written");
        if (suffix.empty()) {
            ASSERT_EQ(run.code, CONVERT_DONE) << run.errors.substr(0, 300);
            SceneFile file = parseSceneText(run.output);
            EXPECT_EQ(file.line(3).length, maxSceneLineLength);
            EXPECT_EQ(file.nameOf(file.items[0]), prefix + path);
        } else {
            EXPECT_EQ(run.code, CONVERT_BAD_INPUT);
            EXPECT_NE(run.errors.find("line 4: the converted line would be 1048577 bytes long"), std::string::npos)
                << run.errors.substr(0, 300);
            EXPECT_TRUE(run.output.empty());
        }
    }
}

// A scene named like the sidecar of the output: nothing may replace it, not
// even with --in-place, which lets only the scene's own output do so.
// Line numbers are kept in 32 bits: one line more than they hold is refused.
TEST(SceneFileLimits, AsManyLinesAsThirtyTwoBitsNumberAreReadAndOneMoreIsNot) {
    EXPECT_NO_THROW(checkSceneLineCount(maxSceneLines));
    try {
        checkSceneLineCount(uint64_t(maxSceneLines) + 1);
        ADD_FAILURE() << "one line too many was taken";
    } catch (const SceneFileError &error) {
        EXPECT_STREQ(error.what(), "the scene has 4294967296 lines, more than the 4294967295 this program reads");
    }
}

TEST(SceneFileLimits, ASidecarPathThatIsTheSceneIsRefused) {
    std::string folder = emptyTestFolder("limits-sidecar");
    const std::string scene = folder + "/x.lws.vacuize.json";
    const std::string text = sceneHead + "CurrentObject 0\n";
    std::ofstream(scene, std::ios::binary) << text;
    std::filesystem::create_symlink(scene, folder + "/link.lws.vacuize.json");
    const std::vector<std::vector<std::string>> cases = {
        {scene, "-o", folder + "/x.lws"},
        {scene, "-o", folder + "/x.lws", "--in-place"},
        {scene, "-o", folder + "/link.lws", "--in-place"},
    };
    for (const std::vector<std::string> &arguments : cases) {
        SCOPED_TRACE(arguments.back());
        std::string report;
        EXPECT_EQ(runConvert(arguments, &report), CONVERT_BAD_INPUT) << report;
        EXPECT_NE(report.find("is the scene itself"), std::string::npos) << report;
        EXPECT_EQ(fileContent(scene), text);
        EXPECT_FALSE(fileExists(folder + "/x.lws"));
        EXPECT_FALSE(fileExists(folder + "/link.lws"));
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 2) << "nothing written beside";
    }
}

}  // namespace
