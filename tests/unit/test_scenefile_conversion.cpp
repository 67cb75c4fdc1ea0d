// Converting each kept scene with the real module gives exactly the scene
// and sidecar kept by hand in tests/scenefiles/expected/, and the converted
// scene reads back: the converted objects are nulls with the new names,
// every other item is as before and every parent exists.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "scenefile/convert_command.h"
#include "scenefile/scene_loading.h"
#include "scenefile/scene_reader.h"
#include "test_scenefile_support.h"

namespace {

struct ConversionCase {
    std::string name;
    std::string scene;  // below tests/scenefiles/
    // Options added after the input and output paths; the value of --content is written relative
    // to tests/scenefiles/, like the scene.
    std::vector<std::string> arguments;
};

// An empty field between two tabs is kept, but one after a final tab is dropped: "a<tab><tab>b"
// gives three fields, "a<tab>" gives one.
std::vector<std::string> tabFields(const std::string &line) {
    std::vector<std::string> fields;
    std::istringstream input(line);
    std::string field;
    while (std::getline(input, field, '\t')) fields.push_back(field);
    return fields;
}

// Each line of cases.tsv that is neither empty nor a # comment holds a name, a scene and then any
// number of options, one per field, so a line needs at least the first two fields.
std::vector<ConversionCase> conversionCases() {
    std::vector<ConversionCase> cases;
    std::istringstream input(fileContent(sceneFilesPath("cases.tsv")));
    std::string line;
    while (std::getline(input, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields = tabFields(line);
        cases.push_back({fields[0], fields[1], std::vector<std::string>(fields.begin() + 2, fields.end())});
    }
    return cases;
}

int runCommandLine(std::vector<std::string> arguments) {
    // The two leading words go in before argv is built, because argv points into the strings and
    // an insertion could move them.
    arguments.insert(arguments.begin(), {"standin", "convert"});
    std::vector<char *> argv;
    for (std::string &argument : arguments) argv.push_back(&argument[0]);
    return runConvertCommandLine(static_cast<int>(argv.size()), argv.data(), VACUIZE_MODULE_PATH);
}

// Returns the value after the first occurrence of the option. An absent option, or one that stands
// last with no value, gives an empty string, which adds nothing to the expected name.
std::string optionValue(const std::vector<std::string> &arguments, const std::string &option) {
    for (size_t i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == option) return arguments[i + 1];
    }
    return "";
}

// Splits at slash, backslash and colon alike, since scene paths may be in Windows form: both
// "D:\objects\cube.lwo" and "D:cube.lwo" give "cube.lwo".
std::string fileNamePart(const std::string &path) {
    size_t cut = path.find_last_of("/\\:");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The nearest ancestor that is still in the converted scene.
int survivingParent(const SceneFile &before, int item, const std::map<uint32_t, int> &after) {
    // Parents are indexes into before.items and negative for none. For an object under a removed
    // bone under a kept null, the walk passes the bone and stops at the null; with no survivor it
    // ends negative.
    int parent = before.items[item].parent;
    while (parent >= 0 && !after.count(before.items[parent].id)) parent = before.items[parent].parent;
    return parent;
}

// Compares the two scenes item by item through their ids. Indexes cannot serve, because removed
// bones shift the items after them.
void expectReadsBack(const ConversionCase &entry, const std::string &output) {
    SceneFile before = readSceneFile(sceneFilesPath(entry.scene));
    SceneFile after = readSceneFile(output);  // refuses a parent that does not exist
    Scene standin;
    LoadedScene loaded = loadIntoScene(after, {sceneFilesPath(), ""}, standin);
    EXPECT_EQ(loaded.itemIds.size(), after.items.size());

    std::map<uint32_t, int> afterById;
    for (size_t i = 0; i < after.items.size(); ++i) afterById[after.items[i].id] = static_cast<int>(i);
    std::string prefix = optionValue(entry.arguments, "--prefix");
    std::string suffix = optionValue(entry.arguments, "--suffix");
    for (size_t i = 0; i < before.items.size(); ++i) {
        const FileItem &old = before.items[i];
        auto found = afterById.find(old.id);
        if (found == afterById.end()) {
            EXPECT_EQ(old.kind, FileItemKind::Bone) << "only bones go: " << fileIdText(old.id);
            continue;
        }
        const FileItem &now = after.items[found->second];
        SCOPED_TRACE("item " + fileIdText(old.id));
        int parent = survivingParent(before, static_cast<int>(i), afterById);
        // Both sides are turned from indexes into ids before they are compared, with 0 standing
        // for no parent.
        EXPECT_EQ(now.parent < 0 ? 0u : after.items[now.parent].id, parent < 0 ? 0u : before.items[parent].id);
        // A converted object is named after its file, extension included: with prefix "P_", a path
        // ending in "cube.lwo" becomes "P_cube.lwo".
        if (old.kind == FileItemKind::LoadedObject && now.kind == FileItemKind::NullObject) {
            EXPECT_EQ(now.name, prefix + fileNamePart(old.path) + suffix);
        } else if (old.kind == FileItemKind::NullObject && now.name != old.name) {
            EXPECT_EQ(now.name, prefix + old.name + suffix);
        } else {
            // Everything else must be untouched, including nulls whose name did not change.
            EXPECT_EQ(now.kind, old.kind);
            EXPECT_EQ(now.name, old.name);
            EXPECT_EQ(now.path, old.path);
        }
    }
}

TEST(SceneFileConversion, EveryCaseGivesTheSceneAndSidecarKeptByHand) {
    std::vector<ConversionCase> cases = conversionCases();
    // fileContent gives an empty string for a file it cannot open, so without this check a lost
    // cases.tsv would pass with no case run.
    ASSERT_FALSE(cases.empty());
    std::string folder = emptyTestFolder("conversion");
    for (const ConversionCase &entry : cases) {
        SCOPED_TRACE(entry.name);
        std::string output = folder + "/" + entry.name + ".lws";
        std::vector<std::string> arguments = {sceneFilesPath(entry.scene), "-o", output};
        for (size_t i = 0; i < entry.arguments.size(); ++i) {
            // Only the argument right after --content is a folder to resolve; the others are
            // passed on as written.
            bool isFolder = i > 0 && entry.arguments[i - 1] == "--content";
            arguments.push_back(isFolder ? sceneFilesPath(entry.arguments[i]) : entry.arguments[i]);
        }
        // A failed run ends the whole test here, since there would be no output worth comparing.
        ASSERT_EQ(runCommandLine(arguments), 0);
        std::string expected = sceneFilesPath("expected/" + entry.name + ".lws");
        EXPECT_EQ(fileContent(output), fileContent(expected));
        EXPECT_EQ(fileContent(output + ".vacuize.json"), fileContent(expected + ".vacuize.json"));
        expectReadsBack(entry, output);
    }
}

TEST(SceneFileConversion, ABadCommandLineExitsWith2) {
    // With no arguments, only the two words added by runCommandLine remain, so no scene is named.
    // The other calls give an unknown option, --select together with --select-all, and an object
    // file in place of the module.
    EXPECT_EQ(runCommandLine({}), 2);
    EXPECT_EQ(runCommandLine({sceneFilesPath("scenes/old_v1.lws"), "--no-such-option"}), 2);
    EXPECT_EQ(runCommandLine({sceneFilesPath("scenes/old_v1.lws"), "--select", "Pivot", "--select-all"}), 2);
    EXPECT_EQ(runCommandLine({sceneFilesPath("scenes/old_v1.lws"), "--select", "Pivot", "--module",
                              sceneFilesPath("samples/LWS/simple_cube.lwo")}),
              2);
}

// Without -o the run only reports; the panels' pictures are there on request.
TEST(SceneFileConversion, PicturesOfTheFormAndTheProgressPanel) {
    // The folder starts empty, so pictures left by an earlier run cannot upset the count below.
    std::string folder = emptyTestFolder("report-only");
    EXPECT_EQ(runCommandLine({sceneFilesPath("samples/geometry/ballcone.lws"), "--select-all", "--pictures", folder}), 0);
    std::vector<std::string> pictures;
    for (const auto &entry : std::filesystem::directory_iterator(folder)) pictures.push_back(entry.path().filename().string());
    // directory_iterator gives no fixed order; sorted, the form's picture comes before the
    // panel's.
    std::sort(pictures.begin(), pictures.end());
    ASSERT_EQ(pictures.size(), 2u);
    // rfind with position 0 tests only the start of the name, leaving the rest of it open.
    EXPECT_EQ(pictures[0].rfind("convert-form1-", 0), 0u) << pictures[0];
    EXPECT_EQ(pictures[1].rfind("convert-panel1-", 0), 0u) << pictures[1];
}

}  // namespace
