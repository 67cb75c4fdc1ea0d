/*
 * Checks the size, drawing, modal run and failure paths of the about panel against a fake panel
 * host. The constructor lays out the lines and creates the panel, and the tests then read the
 * values, calls, texts, boxes and pixels that the host recorded. Redraws and key presses are
 * triggered through the callbacks that the panel registered with the host. The failure tests
 * refuse the panel or the memory and expect showModal to return -1.
 */
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "common/memory.h"
#include "fake_panel_host.h"
#include "panels/about_lines.h"
#include "panels/about_panel.h"

namespace {

using Box = FakePanelHost::Box;
using Text = FakePanelHost::Text;

// A list with no lines, just the null pointer that ends each list.
const char *const noLines[] = {nullptr};

// Lines that start with '<' are taken as tags and do not count towards the width. That holds for
// the shipped list but not for any list: a tag with a blank before it is drawn as text.
int widestShippedLine(int charWidth) {
    size_t widest = 0;
    for (const char *const *line = AboutLines; *line; ++line)
        if ((*line)[0] != '<') widest = std::max(widest, strlen(*line));
    return charWidth * static_cast<int>(widest);
}

void expectBox(const Box &box, int grey, int x, int y, int width) {
    EXPECT_EQ(box.red, grey);
    EXPECT_EQ(box.green, grey);
    EXPECT_EQ(box.blue, grey);
    EXPECT_EQ(box.x, x);
    EXPECT_EQ(box.y, y);
    EXPECT_EQ(box.width, width);
    EXPECT_EQ(box.height, 1);
}

// The divider drawn for a pen at y in a panel of the given width.
void expectDivider(const Box *boxes, int y, int panelWidth) {
    // The middle line starts one pixel further left and ends one further right than the outer two.
    // At width 500 they are 358, 360 and 358 wide.
    expectBox(boxes[0], 100, 121, y + 7, panelWidth - 142);
    expectBox(boxes[1], 0, 120, y + 8, panelWidth - 140);
    expectBox(boxes[2], 200, 121, y + 9, panelWidth - 142);
}

// At width 500, "Vacuize" with 6 pixels a character gives 110 + 190 - 21 = 279. Both halves round
// down on their own.
int centredX(const std::string &text, int panelWidth, int charWidth) {
    int column = panelWidth - 120;
    return 110 + column / 2 - charWidth * static_cast<int>(text.size()) / 2;
}

class AboutPanelTest : public ::testing::Test {
protected:
    FakePanelHost host;
    bool contains(const std::string &call) const {
        return std::find(host.calls.begin(), host.calls.end(), call) != host.calls.end();
    }
};

TEST_F(AboutPanelTest, ShippedListSizesThePanelByLineHeight) {
    struct Case {
        int lineHeight, textTop, height;
    } cases[] = {{14, 30, 245}, {19, 7, 245}, {20, 10, 240}, {30, 10, 330}};
    // The expected numbers fit a list of nine line heights plus 10 pixels. At 14 that is 136,
    // centred at (200 - 136 - 4) / 2 = 30. At 20 and 30 it is 190 and 280; there the text starts
    // at 10 and the height is the list plus 50, so 240 and 330.
    for (const Case &c : cases) {
        FakePanelHost caseHost;
        caseHost.metrics.textHeight = c.lineHeight;
        AboutPanel about(&caseHost.services, "Vacuize", AboutLines, nullptr, false);
        EXPECT_EQ(caseHost.title, "About Vacuize");
        EXPECT_EQ(about.textTop, c.textTop) << c.lineHeight;
        EXPECT_EQ(caseHost.ownValues[PANEL_WIDTH], 120 + widestShippedLine(6)) << c.lineHeight;
        EXPECT_EQ(caseHost.ownValues[PANEL_HEIGHT], c.height) << c.lineHeight;
        EXPECT_EQ(caseHost.userData, &about);
        EXPECT_EQ(caseHost.drawCallback, &AboutPanel::drawContent);
        EXPECT_EQ(caseHost.keyCallback, &AboutPanel::handleKey);
        // With the last argument false the constructor must not open the panel.
        for (const std::string &call : caseHost.calls) EXPECT_NE(call.rfind("open", 0), 0u);
    }
}

TEST_F(AboutPanelTest, EmptyListGivesTheLogoAlone) {
    AboutPanel about(&host.services, "Vacuize", noLines, nullptr, false);
    EXPECT_EQ(host.ownValues[PANEL_WIDTH], 120);
    EXPECT_EQ(host.ownValues[PANEL_HEIGHT], 245);
    // With no text the formula leaves (200 - 0 - 4) / 2.
    EXPECT_EQ(about.textTop, 98);
    host.redraw();
    // One pixel call for each point of a logo 100 wide and 200 high, from 3,3 to 102,202.
    ASSERT_EQ(host.pixels.size(), 20000u);
    EXPECT_EQ(host.pixels.front().x, 3);
    EXPECT_EQ(host.pixels.front().y, 3);
    EXPECT_EQ(host.pixels.back().x, 102);
    EXPECT_EQ(host.pixels.back().y, 202);
    EXPECT_TRUE(host.texts.empty());
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(AboutPanelTest, RedrawPlacesShippedLinesAndDividers) {
    AboutPanel about(&host.services, "Vacuize", AboutLines, nullptr, false);
    const int width = host.ownValues[PANEL_WIDTH];
    host.redraw();

    ASSERT_EQ(host.texts.size(), 6u);
    // Starting at 30, a line takes 14, the gap after the first line another 14, and a divider 19.
    // So the second line is at 58, the divider at 72 and the third line at 91.
    const int expectedY[] = {30, 58, 91, 105, 138, 152};
    const char *const *line = AboutLines;
    for (size_t index = 0; index < host.texts.size(); ++index, ++line) {
        while ((*line)[0] == '<') ++line;
        const Text &text = host.texts[index];
        EXPECT_EQ(text.text, *line);
        EXPECT_EQ(text.colour, index == 0 ? COLOUR_YELLOW_TEXT : COLOUR_BLACK_TEXT) << text.text;
        EXPECT_EQ(text.x, centredX(text.text, width, 6)) << text.text;
        EXPECT_EQ(text.y, expectedY[index]) << text.text;
    }
    EXPECT_EQ(host.texts[0].text, "Vacuize");
    EXPECT_EQ(host.texts[1].text, "Null Object Replacement Tool for Lightwave 3D");

    ASSERT_EQ(host.boxes.size(), 6u);
    expectDivider(&host.boxes[0], 72, width);
    expectDivider(&host.boxes[3], 119, width);
}

TEST_F(AboutPanelTest, RedrawFollowsTheCurrentWidth) {
    AboutPanel about(&host.services, "Vacuize", AboutLines, nullptr, false);
    // Changed after the layout: the column and the dividers must follow the new width, while
    // textTop keeps its value.
    host.ownValues[PANEL_WIDTH] = 500;
    host.redraw();
    EXPECT_EQ(about.textTop, 30);
    ASSERT_EQ(host.boxes.size(), 6u);
    expectDivider(&host.boxes[0], 72, 500);
    ASSERT_FALSE(host.texts.empty());
    EXPECT_EQ(host.texts[0].x, 110 + 190 - 21);
    EXPECT_EQ(host.texts[0].y, 30);
}

TEST_F(AboutPanelTest, TagsIgnoreCaseButNotBlanks) {
    const char *const lines[] = {"<hdiv>", "<Yellow>", " <HDIV>", "<vTaB>", "plain", nullptr};
    host.metrics.textHeight = 10;
    AboutPanel about(&host.services, "Vacuize", lines, nullptr, false);
    // S = 15 + 10 + 10 + 10; the widest line is " <HDIV>".
    EXPECT_EQ(about.textTop, (200 - 45 - 4) / 2);
    EXPECT_EQ(host.ownValues[PANEL_WIDTH], 120 + 42);
    host.redraw();
    ASSERT_EQ(host.boxes.size(), 3u);
    // The divider at 75 takes 15, so the text is at 90; that line and the tab take 10 each, which
    // puts "plain" at 110.
    expectDivider(&host.boxes[0], 75, 162);
    ASSERT_EQ(host.texts.size(), 2u);
    EXPECT_EQ(host.texts[0].text, " <HDIV>");
    EXPECT_EQ(host.texts[0].colour, COLOUR_YELLOW_TEXT);
    EXPECT_EQ(host.texts[0].y, 90);
    EXPECT_EQ(host.texts[1].text, "plain");
    EXPECT_EQ(host.texts[1].colour, COLOUR_YELLOW_TEXT);
    EXPECT_EQ(host.texts[1].y, 110);
}

TEST_F(AboutPanelTest, EveryRedrawStartsInTheDefaultColour) {
    const char *const lines[] = {"first", "<YELLOW>", "second", "<BLACK>", "third", nullptr};
    AboutPanel about(&host.services, "Vacuize", lines, nullptr, false);
    host.redraw();
    host.redraw();
    ASSERT_EQ(host.texts.size(), 6u);
    const int colours[] = {COLOUR_BLACK_TEXT, COLOUR_YELLOW_TEXT, COLOUR_BLACK_TEXT};
    // Two redraws of three lines, so index % 3 pairs both rounds with the same colours.
    for (size_t index = 0; index < 6; ++index)
        EXPECT_EQ(host.texts[index].colour, colours[index % 3]) << index;
    EXPECT_EQ(host.pixels.size(), 40000u);
}

TEST_F(AboutPanelTest, ShowModalCentresOnTheScreen) {
    const char *const lines[] = {"123456789012345678901234567890", nullptr};
    AboutPanel about(&host.services, "Vacuize", lines, nullptr, false);
    ASSERT_EQ(host.ownValues[PANEL_WIDTH], 300);
    ASSERT_EQ(host.ownValues[PANEL_HEIGHT], 245);
    // Drops the calls of the constructor, so that the list below is showModal's alone. The
    // position is set before and again after opening. The halves round down separately: 390 + 245
    // / 2 = 512.
    host.calls.clear();
    host.eventsResult = 7;
    EXPECT_EQ(about.showModal(), 7);
    const std::vector<std::string> expected = {
        "get own 2",      "get own 3",      "set own 0 490", "set own 1 390",
        "open own 16",    "set own 0 490",  "set own 1 390", "events own 3",
    };
    EXPECT_EQ(host.calls, expected);
}

TEST_F(AboutPanelTest, ShowModalCentresOnItsParent) {
    host.parentValues = {{PANEL_LEFT, 100}, {PANEL_TOP, 50}, {PANEL_WIDTH, 401}, {PANEL_HEIGHT, 301}};
    AboutPanel about(&host.services, "Vacuize", noLines, host.parentPanel(), false);
    host.calls.clear();
    // Taken after construction, so that only reads by showModal would show; with a parent it needs
    // none.
    int metricsBefore = host.metricsReads;
    about.showModal();
    EXPECT_EQ(host.metricsReads, metricsBefore);
    EXPECT_TRUE(contains("set own 0 240"));  // 100 + 200 - 60
    EXPECT_TRUE(contains("set own 1 78"));   // 50 + 150 - 122
}

TEST_F(AboutPanelTest, OpenAtOnceBlocksUntilReturnCloses) {
    AboutPanel *seen = nullptr;
    // Runs inside the constructor, before about is usable by name, so the panel is reached through
    // the registered user data. Key 27 must leave it open and 13 must close it.
    host.duringEvents = [&] {
        seen = static_cast<AboutPanel *>(host.userData);
        host.keyCallback(host.ownPanel(), host.userData, 27);
        EXPECT_FALSE(contains("close own"));
        host.keyCallback(host.ownPanel(), host.userData, 13);
    };
    {
        AboutPanel about(&host.services, "Vacuize", AboutLines, nullptr, true);
        EXPECT_EQ(seen, &about);
        ASSERT_FALSE(host.calls.empty());
        EXPECT_EQ(host.calls.back(), "close own");
        EXPECT_FALSE(contains("destroy own"));
    }
    EXPECT_EQ(host.calls.back(), "destroy own");
}

TEST_F(AboutPanelTest, FailedPanelCreationStopsEverything) {
    host.createFails = true;
    {
        AboutPanel about(&host.services, "Vacuize", AboutLines, nullptr, true);
        EXPECT_EQ(about.panel, nullptr);
        EXPECT_EQ(about.showModal(), -1);
    }
    // The create call is the only one, so the destructor must not destroy a panel it never got.
    EXPECT_EQ(host.calls, std::vector<std::string>{"create About Vacuize"});
    EXPECT_EQ(host.metricsReads, 0);
}

TEST_F(AboutPanelTest, MissingLogoStopsBeforeTheHost) {
    // The gate applies to the whole process. It stays in place until the panel is destroyed and
    // must then be taken off, or later tests would get no memory.
    setAllocationGate([](size_t) { return false; });
    {
        AboutPanel about(&host.services, "Vacuize", AboutLines, nullptr, true);
        EXPECT_EQ(about.showModal(), -1);
    }
    setAllocationGate(nullptr);
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(AboutPanelTest, LogoChunkTableMissingStopsBeforeTheHost) {
    // The image record itself is served; its chunk table is not.
    static int requests;
    // The lambda may not capture, so the counter is static and has to be reset in case the test is
    // repeated in one process.
    requests = 0;
    setAllocationGate([](size_t) { return ++requests == 1; });
    {
        AboutPanel about(&host.services, "Vacuize", AboutLines, nullptr, true);
        EXPECT_NE(about.logo, nullptr);
        EXPECT_EQ(about.showModal(), -1);
    }
    setAllocationGate(nullptr);
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(AboutPanelTest, TitleStaysInItsBuffer) {
    std::string name(300, 'n');
    AboutPanel about(&host.services, name.c_str(), noLines, nullptr, false);
    // "About " and 249 letters are 255 characters, which with the closing zero fill 256 bytes.
    EXPECT_EQ(host.title, "About " + std::string(249, 'n'));
}

}  // namespace
