// Panels drawn as the host shows them: the options form of the plug-in run
// in this program fits its labels at every text height, shows the host's OK
// and Cancel, cuts texts at their fields and ticks the switches that are on;
// a text drawn in a canvas is cut at the canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "pictures/font.h"
#include "scenario/scenario.h"
#include "shell/activation.h"
#include "test_standin_panels_fixture.h"

namespace {

using json = nlohmann::ordered_json;

const int formMargin = 8;  // client edge to the group frames

// The options form at the text height, as the form actions leave it.
LoadedPicture optionsForm(int textHeight, const json &actions) {
    std::string folder = ::testing::TempDir() + "standin-window-pictures-" + std::to_string(textHeight);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    json document = json::parse(R"({
        "scene": [{"name": "Cube", "type": "object", "file": "D:\\objects\\cube.lwo", "points": 8, "polygons": 6}],
        "selection": ["Cube"],
        "expect": {"result": 0}})");
    document["user"] = {{"form", actions}};
    document["display"] = {{"textHeight", textHeight}};
    RunOptions options;
    options.inProcess = ActivateGeneric;
    options.picturesFolder = folder;
    ScenarioOutcome outcome = runScenario(parseScenario(document), "form", options);
    EXPECT_TRUE(outcome.passed);
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().find("-form1-") != std::string::npos)
            return windowClient(loadPng(entry.path().string()), textHeight);
    ADD_FAILURE() << "no form picture at text height " << textHeight;
    return LoadedPicture();
}

// The prefix set to a long text, and the form cancelled.
LoadedPicture optionsForm(int textHeight) {
    return optionsForm(textHeight, json::parse(R"([
        {"set": {"Prefix With": "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"}}, "cancel"])"));
}

bool isInk(const LoadedPicture &picture, int x, int y) {
    std::size_t at = (static_cast<std::size_t>(y) * picture.width + x) * 3;
    return picture.bytes[at] < 60 && picture.bytes[at + 1] < 60 && picture.bytes[at + 2] < 60;
}

// Lengths of the runs of the colour along row y.
std::vector<int> runs(const LoadedPicture &picture, int y, int red, int green, int blue) {
    std::vector<int> lengths;
    int length = 0;
    for (int x = 0; x <= picture.width; ++x) {
        if (x < picture.width && picture.has(x, y, red, green, blue)) {
            ++length;
        } else if (length > 0) {
            lengths.push_back(length);
            length = 0;
        }
    }
    return lengths;
}

TEST(StandinWindowPictures, TheFormFitsItsLabelsShowsOkAndCancelAndCutsItsTexts) {
    for (int textHeight : {10, 14, 20, 32}) {
        SCOPED_TRACE("text height " + std::to_string(textHeight));
        LoadedPicture form = optionsForm(textHeight);
        ASSERT_GT(form.width, 0);
        // No label reaches the group frames' left edge, and no text (the
        // long prefix above all) reaches their right edge.
        int inkLeft = 0, inkRight = 0, inkAnywhere = 0;
        for (int y = 0; y < form.height; ++y) {
            for (int x = 0; x < form.width; ++x) {
                if (!isInk(form, x, y)) continue;
                ++inkAnywhere;
                inkLeft += x <= formMargin + 2 ? 1 : 0;
                inkRight += x >= form.width - formMargin - 3 ? 1 : 0;
            }
        }
        EXPECT_EQ(inkLeft, 0);
        EXPECT_EQ(inkRight, 0);
        EXPECT_GT(inkAnywhere, 200);
        // One row of buttons: the form's About, then OK and Cancel, their
        // faces as wide as their labels and a margin of 12 on either side
        // (less the shaded right edge).
        PanelFont font(textHeight);
        std::vector<int> expected = {font.textWidth("About") + 23, font.textWidth("OK") + 23,
                                     font.textWidth("Cancel") + 23};
        bool found = false;
        for (int y = 0; y < form.height && !found; ++y) found = runs(form, y, 170, 170, 174) == expected;
        EXPECT_TRUE(found);
    }
}

TEST(StandinWindowPictures, ASwitchShowsWhetherItIsOn) {
    // Every switch off, then one of them on: the pictures differ only in
    // that switch's box, and there by ink.
    json off = json::parse(R"([{"set": {"Vacuize Decendants": false, "Remove Bones": false,
        "Disable Shadow Options": false, "Store Original Names": false, "Remove Morph Mixer": false}}, "cancel"])");
    json oneOn = off;
    oneOn[0]["set"]["Remove Bones"] = true;
    LoadedPicture before = optionsForm(14, off), after = optionsForm(14, oneOn);
    ASSERT_EQ(before.width, after.width);
    ASSERT_EQ(before.height, after.height);
    int left = after.width, right = -1, top = after.height, bottom = -1, inked = 0;
    for (int y = 0; y < after.height; ++y) {
        for (int x = 0; x < after.width; ++x) {
            std::size_t at = (static_cast<std::size_t>(y) * after.width + x) * 3;
            if (std::equal(&before.bytes[at], &before.bytes[at] + 3, &after.bytes[at])) continue;
            EXPECT_TRUE(before.has(x, y, 255, 255, 255)) << x << "," << y;
            inked += isInk(after, x, y) ? 1 : 0;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    EXPECT_GT(inked, 15);
    EXPECT_LT(right - left, 12);
    EXPECT_LT(bottom - top, 12);
}

TEST_F(StandinPanelsTest, TextDrawnInACanvasIsCutAtTheCanvas) {
    begin();
    PanelId panel = panels->create("Clip", panels);
    ControlDescription canvas = canvasDescription(100, 20);
    ASSERT_NE(panels->addControl(panel, "CanvasControl", &canvas, ""), nullptr);
    int width = 300, height = 80;
    panels->set(panel, PANEL_WIDTH, &width);
    panels->set(panel, PANEL_HEIGHT, &height);
    const char *text = "Vacuizing \"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW\"...";
    ASSERT_GT(draw->textWidth(panel, text), 200);
    draw->drawText(panel, text, COLOUR_BLACK_TEXT, 12, 12);   // in the canvas at (10, 10)
    draw->drawText(panel, text, COLOUR_BLACK_TEXT, 12, 40);   // below it, on the panel itself
    panels->destroy(panel);
    end();
    writePictures("c");
    LoadedPicture shown = panelArea("c-panel1-clip.png");
    ASSERT_EQ(shown.width, 300);
    int inCanvas = 0, rightOfCanvas = 0, onPanel = 0;
    for (int y = 0; y < shown.height; ++y) {
        for (int x = 0; x < shown.width; ++x) {
            if (!isInk(shown, x, y)) continue;
            if (y < 30) ++(x < 110 ? inCanvas : rightOfCanvas);
            if (y >= 40 && x >= 200) ++onPanel;
        }
    }
    EXPECT_GT(inCanvas, 50);
    EXPECT_EQ(rightOfCanvas, 0);
    EXPECT_GT(onPanel, 50);  // outside any canvas the panel's edge cuts it
}

}  // namespace
