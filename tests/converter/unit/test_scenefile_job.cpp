// One conversion job on a scene read from text, with the real plug-in linked
// in: what it did is read from the session's records and the scene's state
// (servers removed, objects converted, messages, violations); no line is
// made unless an observer wants it, and the panels paint nothing unless
// pictures are asked for.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "options/option_values.h"
#include "scenefile/conversion_job.h"
#include "scenefile/object_path.h"
#include "scenefile/scene_conversion.h"
#include "scenefile/scene_reader.h"
#include "scenefile/sidecar_writer.h"
#include "shell/activation.h"
#include "test_scenefile_support.h"

namespace {

// A loaded object with its DisplacementHandler servers, a null and a light.
std::string sceneWithServers(const std::vector<std::string> &servers) {
    std::string text = "LWSC\n5\n\nLoadObjectLayer 1 10000000 objects/cube.lwo\n";
    for (size_t i = 0; i < servers.size(); ++i) {
        text += "Plugin DisplacementHandler " + std::to_string(i + 1) + " " + servers[i] + "\nEndPlugin\n";
    }
    return text + "ShadowOptions 7\n\nAddNullObject 10000001 Marker\n\nAmbientColor 1 1 1\n\nAddLight 20000000\n"
                  "LightName Light\n\nCurrentObject 0\n";
}

class SceneFileJob : public ::testing::Test {
protected:
    void SetUp() override { kept = optionValues; }
    void TearDown() override { optionValues = kept; }

    JobOutcome run(const std::string &text, const ConvertOptions &options, const std::string &pictures = "") {
        file = parseSceneText(text);
        loaded = loadIntoScene(file, {".", ""}, session.scene);
        session.scene.setSelection(startingSelection(file, loaded, options));
        JobSetup setup;
        setup.inProcess = ActivateGeneric;
        setup.picturesFolder = pictures;
        setup.progress = [this](size_t converted) { progress.push_back(converted); };
        return runConversionJob(session, loaded, options, setup);
    }

    OptionValues kept;
    HostSession session;
    SceneFile file;
    LoadedScene loaded;
    std::vector<size_t> progress;
};

struct ServerCase {
    const char *name;
    std::vector<std::string> servers;
    std::vector<int> removed;  // the slots, each in the list as it was then
};

class SceneFileJobServers : public SceneFileJob, public ::testing::WithParamInterface<ServerCase> {};

// The plug-in removes the first LW_MorphMixer (in any case) of each object;
// of servers with one name the first is the one taken as gone.
TEST_P(SceneFileJobServers, TheRemovedSlotsAreReadFromTheServersLeft) {
    ConvertOptions options;
    options.removeMorphMixer = true;
    JobOutcome outcome = run(sceneWithServers(GetParam().servers), options);
    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(outcome.removedSlots.of(0), GetParam().removed);
    EXPECT_TRUE(outcome.removedSlots.of(1).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SceneFileJobServers,
    ::testing::Values(ServerCase{"none", {}, {}}, ServerCase{"other_only", {"Ripples"}, {}},
                      ServerCase{"after_another", {"Ripples", "LW_MorphMixer"}, {2}},
                      ServerCase{"two_of_one_name", {"LW_MorphMixer", "lw_morphmixer"}, {1}},
                      ServerCase{"twice_the_same", {"Ripples", "LW_MorphMixer", "LW_MorphMixer"}, {2}},
                      ServerCase{"between_others", {"Ripples", "LW_MorphMixer", "Ripples"}, {2}}),
    [](const ::testing::TestParamInfo<ServerCase> &info) { return std::string(info.param.name); });

TEST_F(SceneFileJob, CountsTheLoadedObjectsThatBecameNullsAndReportsEach) {
    ConvertOptions options;
    options.select = {"cube", "Marker"};
    options.disableShadows = true;
    JobOutcome outcome = run(sceneWithServers({}), options);
    EXPECT_EQ(outcome.result, 0);
    EXPECT_TRUE(outcome.messages.empty());
    EXPECT_TRUE(outcome.violations.empty());
    // The null is processed (renamed as it was) but was a null already.
    EXPECT_EQ(outcome.converted, 1u);
    EXPECT_EQ(progress, std::vector<size_t>{1});
    EXPECT_TRUE(session.scene.find(loaded.itemIds[0])->isNull);
    EXPECT_EQ(session.scene.find(loaded.itemIds[0])->shadows, 0u);
}

TEST_F(SceneFileJob, ThePlugInsMessageIsARecordAndNoLineIsMade) {
    std::string text = sceneWithServers({});
    text.resize(text.find("CurrentObject"));  // nothing is selected: the plug-in refuses
    JobOutcome outcome = run(text, ConvertOptions());
    ASSERT_EQ(outcome.messages.size(), 1u);
    EXPECT_EQ(outcome.messages[0].first, "Vacuize Error: At least one object must be selected");
    EXPECT_FALSE(outcome.messages[0].second.has_value());
    EXPECT_EQ(outcome.converted, 0u);
    EXPECT_EQ(session.linesMade(), 0u);
}

// Wants every line and counts those that come.
class LineCount : public LineObserver {
public:
    bool wants(LineKind) const override { return true; }
    void line(LineKind, const std::string &) override { ++count; }
    size_t count = 0;
};

struct WatchCase {
    const char *name;
    bool pictures;  // a pictures folder
    bool lines;     // a line observer
};

class SceneFileJobWatched : public SceneFileJob, public ::testing::WithParamInterface<WatchCase> {};

// Painting and line texts are what made a big conversion slow: a job paints
// its panels only for a pictures folder and makes a line's text only for an
// observer, so that a plain conversion does neither.
TEST_P(SceneFileJobWatched, PaintsAndMakesLinesOnlyForWhoWatches) {
    const WatchCase &c = GetParam();
    LineCount counted;
    if (c.lines) session.lines = &counted;
    ConvertOptions options;
    options.selectAll = true;
    std::string folder = c.pictures ? emptyTestFolder(std::string("job_watched_") + c.name) : "";
    JobOutcome outcome = run(sceneWithServers({}), options, folder);
    session.lines = nullptr;
    EXPECT_EQ(outcome.converted, 1u);
    if (c.pictures) {
        EXPECT_NE(session.panels.panelPicture(1), nullptr);
        EXPECT_FALSE(std::filesystem::is_empty(folder));
    } else {
        for (int panel = 1; panel <= 3; ++panel) EXPECT_EQ(session.panels.panelPicture(panel), nullptr) << panel;
    }
    EXPECT_EQ(session.linesMade(), counted.count);
    EXPECT_EQ(counted.count > 0, c.lines);
}

INSTANTIATE_TEST_SUITE_P(Cases, SceneFileJobWatched,
                         ::testing::Values(WatchCase{"nobody", false, false}, WatchCase{"pictures", true, false},
                                           WatchCase{"lines", false, true}),
                         [](const ::testing::TestParamInfo<WatchCase> &info) { return std::string(info.param.name); });

// An object path with an overlong form once made the sidecar's JSON library
// throw, and the tool abort; the bytes now go through to both files.
TEST_F(SceneFileJob, AnObjectPathThatIsNotUtf8GoesThroughAsBytes) {
    std::string folder = emptyTestFolder("job_bytes");
    std::string path = "objects/c\xc0\xafube.lwo";
    std::ofstream(folder + "/in.lws", std::ios::binary)
        << "LWSC\n5\n\nLoadObjectLayer 1 10000000 " + path + "\n\nAmbientColor 1 1 1\n\nCurrentObject 0\n";
    ConvertRequest request;
    request.scenePath = folder + "/in.lws";
    request.outputPath = folder + "/out.lws";
    request.setup.inProcess = ActivateGeneric;
    std::ostringstream out, errors;
    ASSERT_EQ(convertSceneFile(request, out, errors), CONVERT_DONE) << errors.str();
    EXPECT_NE(fileContent(request.outputPath).find("AddNullObject 10000000 c\xc0\xafube.lwo\n"), std::string::npos);
    std::string sidecar = fileContent(sidecarPath(request.outputPath));
    EXPECT_NE(sidecar.find("\"originalFileBytes\": \"6f626a656374732f63c0af7562652e6c776f\""), std::string::npos) << sidecar;
}

TEST(SceneFileLoading, FindsAnItemOfTheFileByItsId) {
    SceneFile file = parseSceneText(sceneWithServers({"Ripples"}));
    Scene scene;
    scene.addItem(ITEM_OBJECT, "made before");  // the file's items need not come first
    LoadedScene loaded = loadIntoScene(file, {".", ""}, scene);
    ASSERT_EQ(loaded.itemIds.size(), 3u);
    for (size_t i = 0; i < loaded.itemIds.size(); ++i) EXPECT_EQ(loaded.fileItem(loaded.itemIds[i]), static_cast<int>(i));
    EXPECT_EQ(loaded.fileItem(scene.firstOfType(ITEM_OBJECT)), -1);
    EXPECT_EQ(loaded.fileItem(nullptr), -1);
    EXPECT_EQ(loaded.loadedObject, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(loaded.itemsWithServers, std::vector<int>{0});
}

// One look-up per distinct path: the second answer is the first one kept,
// even after the file has gone.
TEST(SceneFileLoading, AsksTheFileSystemOncePerDistinctPath) {
    std::string folder = emptyTestFolder("finder");
    std::ofstream(folder + "/cube.lwo") << "x";
    ObjectFileFinder finder(folder, "");
    std::string found = finder.find("cube.lwo");
    EXPECT_EQ(found, folder + "/cube.lwo");
    std::filesystem::remove(folder + "/cube.lwo");
    EXPECT_EQ(finder.find("cube.lwo"), found);
    EXPECT_EQ(finder.find("./cube.lwo"), "");  // another path is looked for anew
}

}  // namespace
