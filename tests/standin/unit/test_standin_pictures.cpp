// The pictures the stand-in writes for a whole activation of the plug-in run
// in this program: the logo's place in the About panel, its dividers, and the
// progress bar's fill at each step.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "scenario/scenario.h"
#include "shell/activation.h"
#include "test_standin_panels_fixture.h"

namespace {

using nlohmann::json;

struct Rgb {
    int red, green, blue;
};

// The logo as shipped: a binary PPM, 100 by 200.
std::vector<Rgb> readLogo(int *width, int *height) {
    std::ifstream file(std::string(VACUIZE_SOURCE_DIR) + "/assets/logo.ppm", std::ios::binary);
    std::string magic;
    int maximum = 0;
    file >> magic >> *width >> *height >> maximum;
    file.get();
    std::vector<Rgb> pixels;
    for (int i = 0; file && i < *width * *height; ++i) {
        int red = file.get(), green = file.get(), blue = file.get();
        pixels.push_back({red, green, blue});
    }
    EXPECT_EQ(magic, "P6");
    EXPECT_EQ(static_cast<int>(pixels.size()), *width * *height);
    return pixels;
}

class StandinPictures : public ::testing::Test {
protected:
    void SetUp() override {
        folder = ::testing::TempDir() + "standin-pictures-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }

    // Three objects selected; About pressed and closed, then the form accepted.
    void runThreeObjects(const json &pictures) {
        json document = json::parse(R"({
            "scene": [{"name": "Cube", "type": "object", "file": "D:\\objects\\cube.lwo", "points": 8, "polygons": 6},
                      {"name": "Ball", "type": "object", "file": "D:\\objects\\ball.lwo", "points": 8, "polygons": 6},
                      {"name": "Gem", "type": "object", "file": "D:\\objects\\gem.lwo", "points": 8, "polygons": 6}],
            "selection": ["Cube", "Ball", "Gem"],
            "user": {"form": [{"press": "About", "about": {"keys": [13]}}, "accept"]},
            "expect": {"result": 0}})");
        document["pictures"] = pictures;
        RunOptions options;
        options.inProcess = ActivateGeneric;
        options.picturesFolder = folder;
        ScenarioOutcome outcome = runScenario(parseScenario(document), "three", options);
        std::string report;
        for (const std::string &line : outcome.report) report += line + "\n";
        ASSERT_TRUE(outcome.passed) << report;
    }

    // The panel's own area of the window picture.
    LoadedPicture load(const std::string &file) const {
        LoadedPicture picture = loadPng(folder + "/" + file);
        EXPECT_GT(picture.width, 0) << file;
        return windowClient(picture);
    }

    // Length of the run of the colour that starts at (x, y).
    static int runLength(const LoadedPicture &picture, int x, int y, Rgb colour) {
        int length = 0;
        while (picture.has(x + length, y, colour.red, colour.green, colour.blue)) ++length;
        return length;
    }

    std::string folder;
};

TEST_F(StandinPictures, AboutPanelShowsTheLogoAtThreeThreeAndEngravedDividers) {
    runThreeObjects(json::object());
    int logoWidth = 0, logoHeight = 0;
    std::vector<Rgb> logo = readLogo(&logoWidth, &logoHeight);
    ASSERT_EQ(logoWidth, 100);
    ASSERT_EQ(logoHeight, 200);

    LoadedPicture about = load("three-1-panel1-about-vacuize.png");
    ASSERT_EQ(about.width, 404);
    ASSERT_EQ(about.height, 245);
    const Rgb first = logo.front(), last = logo.back();
    EXPECT_TRUE(about.has(3, 3, first.red, first.green, first.blue));
    EXPECT_TRUE(about.has(102, 202, last.red, last.green, last.blue));
    // Every logo pixel lands one to one, offset by (3, 3).
    int misplaced = 0;
    for (int y = 0; y < logoHeight; ++y) {
        for (int x = 0; x < logoWidth; ++x) {
            const Rgb &pixel = logo[y * logoWidth + x];
            if (!about.has(x + 3, y + 3, pixel.red, pixel.green, pixel.blue)) ++misplaced;
        }
    }
    EXPECT_EQ(misplaced, 0);
    // Just right of the logo's first row is the panel, not the logo.
    const Rgb right = logo[1 * logoWidth - 1];
    EXPECT_TRUE(about.differsFrom(103, 3, right.red, right.green, right.blue));
    EXPECT_TRUE(about.differsFrom(103, 3, first.red, first.green, first.blue));

    // Line height 14: the first divider's black line is at y 80, the second
    // at 127; each starts at x 120 and is 404 - 140 wide, with a 100-grey row
    // above and a 200-grey row below, one pixel shorter at each end.
    for (int y : {80, 127}) {
        SCOPED_TRACE("divider at y " + std::to_string(y));
        EXPECT_TRUE(about.differsFrom(119, y, 0, 0, 0));
        EXPECT_EQ(runLength(about, 120, y, {0, 0, 0}), 264);
        EXPECT_TRUE(about.differsFrom(120, y - 1, 100, 100, 100));
        EXPECT_EQ(runLength(about, 121, y - 1, {100, 100, 100}), 262);
        EXPECT_TRUE(about.differsFrom(120, y + 1, 200, 200, 200));
        EXPECT_EQ(runLength(about, 121, y + 1, {200, 200, 200}), 262);
    }
}

TEST_F(StandinPictures, ProgressBarFillReachesTheCanvasWidthLessTwoAtTheLastObject) {
    // Polls 1 to 3 are the walk over the three objects, 4 to 6 the restore.
    runThreeObjects(json::parse(R"({"progressAt": [1, 2, 3, 6]})"));
    // The canvas is 400 wide at (10, 10); the fill starts at x 11 and its
    // last row, below the status text, is y 28.
    const Rgb blue = {0, 60, 150}, grey = {132, 130, 132};
    const struct {
        int poll;
        int fill;
    } steps[] = {{1, 132}, {2, 265}, {3, 398}, {6, 398}};
    for (const auto &step : steps) {
        SCOPED_TRACE("poll " + std::to_string(step.poll));
        LoadedPicture bar = load("three-1-progress-poll" + std::to_string(step.poll) + ".png");
        EXPECT_TRUE(bar.has(10, 28, grey.red, grey.green, grey.blue));
        EXPECT_EQ(runLength(bar, 11, 28, blue), step.fill);
        if (step.fill == 398) {
            EXPECT_TRUE(bar.has(409, 28, grey.red, grey.green, grey.blue));
        }
    }
}

}  // namespace
