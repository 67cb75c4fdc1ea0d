#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/memory.h"
#include "pictures/font.h"
#include "panels/about_lines.h"
#include "panels/about_panel.h"
#include "panels/logo_data.h"
#include "pictures/picture.h"
#include "standin_run.h"
#include "heap_gate.h"

namespace {

using nlohmann::json;

struct Box {
    int red, green, blue, x, y, width, height;
};
struct Text {
    std::string text;
    int colour, x, y;
};

const char *const noLines[] = {nullptr};

// The widest text line as the stand-in measures it, at the display's height.
int widestLine(const char *const *lines, int textHeight) {
    PanelFont font(textHeight);
    int widest = 0;
    // Entries that start with '<' are layout tags and take no width. One with a blank before the
    // '<' is measured as text, and a list with no text gives 0.
    for (const char *const *line = lines; *line; ++line)
        if ((*line)[0] != '<') widest = std::max(widest, font.textWidth(*line));
    return widest;
}

int centredX(const std::string &text, int panelWidth, int textHeight = 14) {
    // Text is centred in what the panel has beyond 120, counted from 110. A width of 500 leaves
    // 380, so the centre is 110 + 190 = 300 and half the text's width is taken off. Both halves
    // round down, which the expected positions depend on.
    int column = panelWidth - 120;
    return 110 + column / 2 - PanelFont(textHeight).textWidth(text) / 2;
}

void expectBox(const Box &box, int grey, int x, int y, int width) {
    EXPECT_EQ(box.red, grey);
    EXPECT_EQ(box.green, grey);
    EXPECT_EQ(box.blue, grey);
    EXPECT_EQ(box.x, x);
    EXPECT_EQ(box.y, y);
    EXPECT_EQ(box.width, width);
    // Dividers are built from boxes one pixel high, so the height is fixed here.
    EXPECT_EQ(box.height, 1);
}

// The divider drawn for a pen at y in a panel of the given width.
void expectDivider(const Box *boxes, int y, int panelWidth) {
    // The middle row is one pixel longer at each end than the rows above and below it. For y = 72
    // and a width of 500 the rows lie at 79, 80 and 81 with widths 358, 360 and 358. Three boxes
    // are read from the pointer, so callers check the number of boxes first.
    expectBox(boxes[0], 100, 121, y + 7, panelWidth - 142);
    expectBox(boxes[1], 0, 120, y + 8, panelWidth - 140);
    expectBox(boxes[2], 200, 121, y + 9, panelWidth - 142);
}

// The About panel on the stand-in's classic panels, inside an activation.
class AboutPanelTest : public ::testing::Test {
protected:
    StandinRun host;
    PanelServices *panels = nullptr;

    // Every test starts with a default host; one that needs a scripted user or another text height
    // calls begin again with its own part before it builds a panel.
    void SetUp() override { begin(); }
    void begin(const json &part = json::object()) {
        host.begin(part);
        panels = host.service<PanelServices>("LWPanelServices");
        ASSERT_NE(panels, nullptr);
    }

    Lines panelLines() const { return host.lines({LineKind::Panel}); }
    bool contains(const std::string &line) const { return host.hasLine(line); }
    // The last value the plug-in set for the panel's tag ("width", ...).
    int setValue(int panel, const std::string &tag) const {
        // The blank after the tag keeps a longer tag with the same beginning from matching.
        std::string prefix = "panel set " + std::to_string(panel) + " " + tag + " ";
        // Stays -1 when the tag was never set, so a missing call shows up as a wrong value.
        int value = -1;
        for (const std::string &line : panelLines())
            if (line.rfind(prefix, 0) == 0) value = std::stoi(line.substr(prefix.size()));
        return value;
    }
    size_t countLines(const std::string &start) const {
        Lines all = host.lines({LineKind::Panel, LineKind::Draw});
        return std::count_if(all.begin(), all.end(),
                             [&](const std::string &line) { return line.rfind(start, 0) == 0; });
    }
    long long pixelCount() const {
        long long total = 0;
        // One log line can stand for many pixel calls and carries their number after its
        // 14-character beginning, so the numbers are added up instead of the lines.
        for (const std::string &line : host.lines({LineKind::Draw}))
            if (line.rfind("draw pixels 1 ", 0) == 0) total += std::stoll(line.substr(14));
        return total;
    }
    std::vector<Text> texts() const {
        std::vector<Text> result;
        Lines strings = host.texts();
        // The log line gives colour and position, while the string comes from a separate list. The
        // two are paired by order, so the index moves on only for a line that was read as text of
        // panel 1.
        size_t at = 0;
        for (const std::string &line : host.lines({LineKind::Draw})) {
            Text text;
            if (sscanf(line.c_str(), "draw text 1 %d %d %d", &text.colour, &text.x, &text.y) != 3) continue;
            text.text = strings[at++];
            result.push_back(text);
        }
        return result;
    }
    std::vector<Box> boxes() const {
        std::vector<Box> result;
        for (const std::string &line : host.boxes()) {
            Box box;
            sscanf(line.c_str(), "%d %d %d %d %d %d %d", &box.red, &box.green, &box.blue, &box.x, &box.y,
                   &box.width, &box.height);
            result.push_back(box);
        }
        return result;
    }
    // The host draws the panel when it shows it.
    void redraw(AboutPanel &about) { about.showModal(); }
};

TEST_F(AboutPanelTest, ShippedListSizesThePanelByLineHeight) {
    struct Case {
        // A divider takes the line height plus 5. At 14, six texts and one VTAB take 98 and two
        // dividers 38, so the top is (200 - 136 - 4) / 2 = 30; at 19 the sum is 181 and the top 7.
        // At 20 and 30 the sums are 190 and 280: the top is then 10 and the height the sum plus
        // 50, which gives 240 and 330.
        int lineHeight, textTop, height;
    } cases[] = {{14, 30, 245}, {19, 7, 245}, {20, 10, 240}, {30, 10, 330}};
    for (const Case &c : cases) {
        // The text height belongs to the host's display, so each case gets a host of its own.
        StandinRun caseHost;
        caseHost.begin({{"display", {{"textHeight", c.lineHeight}}}});
        PanelServices *services = caseHost.service<PanelServices>("LWPanelServices");
        AboutPanel about(services, "Vacuize", AboutLines, nullptr, false);
        Lines lines = caseHost.lines({LineKind::Panel});
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), "panel create 1 \"About Vacuize\"");
        EXPECT_EQ(about.textTop, c.textTop) << c.lineHeight;
        EXPECT_TRUE(caseHost.hasLine("panel set 1 width " + std::to_string(120 + widestLine(AboutLines, c.lineHeight))))
            << c.lineHeight;
        EXPECT_TRUE(caseHost.hasLine("panel set 1 height " + std::to_string(c.height))) << c.lineHeight;
        EXPECT_TRUE(caseHost.hasLine("panel set 1 userdata given"));
        EXPECT_TRUE(caseHost.hasLine("panel set 1 draw given"));
        EXPECT_TRUE(caseHost.hasLine("panel set 1 key given"));
        // The last constructor argument is false, so building the panel must not open it.
        for (const std::string &line : lines) EXPECT_NE(line.rfind("panel open", 0), 0u);
    }
}

TEST_F(AboutPanelTest, EmptyListGivesTheLogoAlone) {
    AboutPanel about(panels, "Vacuize", noLines, nullptr, false);
    EXPECT_EQ(setValue(1, "width"), 120);
    EXPECT_EQ(setValue(1, "height"), 245);
    // With no lines the sum is 0, and (200 - 0 - 4) / 2 = 98.
    EXPECT_EQ(about.textTop, 98);
    redraw(about);
    // The logo is 100 by 200 pixels.
    EXPECT_EQ(pixelCount(), 20000);
    // The logo's first pixel lands at 3,3 and its last at 102,202.
    const Picture *picture = host.session.panels.panelPicture(1);
    ASSERT_NE(picture, nullptr);
    // The last pixel starts at stream byte 3 * 19999 = 59997, and 59997 - 7 * 8192 = 2653 is its
    // place in the last chunk.
    const unsigned char *last = &logoChunks[7][2653];
    EXPECT_EQ(picture->pixel(3, 3), (Rgb{logoChunks[0][0], logoChunks[0][1], logoChunks[0][2]}));
    EXPECT_EQ(picture->pixel(102, 202), (Rgb{last[0], last[1], last[2]}));
    EXPECT_TRUE(texts().empty());
    EXPECT_TRUE(boxes().empty());
}

TEST_F(AboutPanelTest, RedrawPlacesShippedLinesAndDividers) {
    AboutPanel about(panels, "Vacuize", AboutLines, nullptr, false);
    const int width = setValue(1, "width");
    redraw(about);

    std::vector<Text> drawn = texts();
    ASSERT_EQ(drawn.size(), 6u);
    // With lines of 14, the first text at 30 and the VTAB lead to 58. The divider at 72 takes 19
    // and leads to 91, the next text follows at 105, and the divider at 119 leads to 138 and 152.
    const int expectedY[] = {30, 58, 91, 105, 138, 152};
    const char *const *line = AboutLines;
    // Tags are stepped over before each text, so drawn entries line up with the texts of the list.
    // The size check above keeps this walk from running past the closing null.
    for (size_t index = 0; index < drawn.size(); ++index, ++line) {
        while ((*line)[0] == '<') ++line;
        const Text &text = drawn[index];
        EXPECT_EQ(text.text, *line);
        // Only the first text stands between the YELLOW and BLACK tags.
        EXPECT_EQ(text.colour, index == 0 ? COLOUR_YELLOW_TEXT : COLOUR_BLACK_TEXT) << text.text;
        EXPECT_EQ(text.x, centredX(text.text, width)) << text.text;
        EXPECT_EQ(text.y, expectedY[index]) << text.text;
    }
    EXPECT_EQ(drawn[0].text, "Vacuize");
    EXPECT_EQ(drawn[1].text, "Null Object Replacement Tool for Lightwave 3D");

    std::vector<Box> drawnBoxes = boxes();
    ASSERT_EQ(drawnBoxes.size(), 6u);
    expectDivider(&drawnBoxes[0], 72, width);
    expectDivider(&drawnBoxes[3], 119, width);
}

TEST_F(AboutPanelTest, RedrawFollowsTheCurrentWidth) {
    AboutPanel about(panels, "Vacuize", AboutLines, nullptr, false);
    // The width is changed after construction, so centred texts and dividers can come out right
    // only if drawing asks the panel for its width. The text top depends on line heights alone and
    // stays 30.
    int wider = 500;
    panels->set(about.panel, PANEL_WIDTH, &wider);
    redraw(about);
    EXPECT_EQ(about.textTop, 30);
    std::vector<Box> drawnBoxes = boxes();
    ASSERT_EQ(drawnBoxes.size(), 6u);
    expectDivider(&drawnBoxes[0], 72, 500);
    std::vector<Text> drawn = texts();
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn[0].x, 110 + 190 - PanelFont(14).textWidth("Vacuize") / 2);
    EXPECT_EQ(drawn[0].y, 30);
}

TEST_F(AboutPanelTest, TagsIgnoreCaseButNotBlanks) {
    const char *const lines[] = {"<hdiv>", "<Yellow>", " <HDIV>", "<vTaB>", "plain", nullptr};
    begin({{"display", {{"textHeight", 10}}}});
    AboutPanel about(panels, "Vacuize", lines, nullptr, false);
    // S = 15 + 10 + 10 + 10; " <HDIV>" is a text line and counts for the width.
    EXPECT_EQ(about.textTop, (200 - 45 - 4) / 2);
    // Makes sure the blank-led line really is the widest; otherwise the width below would not show
    // that it was counted.
    ASSERT_GT(PanelFont(10).textWidth(" <HDIV>"), PanelFont(10).textWidth("plain"));
    const int width = 120 + widestLine(lines, 10);
    EXPECT_EQ(setValue(1, "width"), width);
    redraw(about);
    std::vector<Box> drawnBoxes = boxes();
    ASSERT_EQ(drawnBoxes.size(), 3u);
    expectDivider(&drawnBoxes[0], 75, width);
    std::vector<Text> drawn = texts();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].text, " <HDIV>");
    EXPECT_EQ(drawn[0].colour, COLOUR_YELLOW_TEXT);
    // The divider at 75 takes 15, which puts the first text at 90; that text and the VTAB take 10
    // each, so the second is at 110.
    EXPECT_EQ(drawn[0].y, 90);
    EXPECT_EQ(drawn[1].text, "plain");
    EXPECT_EQ(drawn[1].colour, COLOUR_YELLOW_TEXT);
    EXPECT_EQ(drawn[1].y, 110);
}

TEST_F(AboutPanelTest, EveryRedrawStartsInTheDefaultColour) {
    const char *const lines[] = {"first", "<YELLOW>", "second", "<BLACK>", "third", nullptr};
    AboutPanel about(panels, "Vacuize", lines, nullptr, false);
    redraw(about);
    redraw(about);
    std::vector<Text> drawn = texts();
    // Two redraws of three texts; the second set must repeat the colours of the first, hence the
    // index modulo 3.
    ASSERT_EQ(drawn.size(), 6u);
    const int colours[] = {COLOUR_BLACK_TEXT, COLOUR_YELLOW_TEXT, COLOUR_BLACK_TEXT};
    for (size_t index = 0; index < 6; ++index) EXPECT_EQ(drawn[index].colour, colours[index % 3]) << index;
    EXPECT_EQ(pixelCount(), 40000);
}

TEST_F(AboutPanelTest, ShowModalCentresOnTheScreen) {
    begin({{"user", {{"panelResults", {{"modal", 7}}}}}});
    const char *const lines[] = {"123456789012345678901234567890", nullptr};
    AboutPanel about(panels, "Vacuize", lines, nullptr, false);
    const int width = setValue(1, "width");
    ASSERT_EQ(width, 120 + widestLine(lines, 14));
    ASSERT_EQ(setValue(1, "height"), 245);
    // Marked after construction, so the comparison below covers only what showing the panel does.
    size_t first = host.mark();
    EXPECT_EQ(about.showModal(), 7);
    const std::string left = std::to_string(640 - width / 2);
    // The whole sequence must match, with the position set both before and after the open. The top
    // is 512 - 245 / 2, where the half rounds down to 122, and the result 7 is the one scripted
    // for the modal run.
    const Lines expected = {
        "panel get 1 width -> " + std::to_string(width),
        "panel get 1 height -> 245",
        "panel set 1 left " + left,
        "panel set 1 top 390",
        "panel open 1 16 -> 0",
        "panel set 1 left " + left,
        "panel set 1 top 390",
        // The host redraws the panel in its modal run.
        "panel get 1 width -> " + std::to_string(width),
        "panel handle 1 3 -> 7",
    };
    EXPECT_EQ(host.linesFrom(first, {LineKind::Panel}), expected);
}

TEST_F(AboutPanelTest, ShowModalCentresOnItsParent) {
    PanelId parent = panels->create("Parent", panels);
    // The odd sizes show that halves round down: 401 / 2 is 200 and 301 / 2 is 150.
    const int geometry[][2] = {{PANEL_LEFT, 100}, {PANEL_TOP, 50}, {PANEL_WIDTH, 401}, {PANEL_HEIGHT, 301}};
    for (const auto &entry : geometry) {
        int value = entry[1];
        panels->set(parent, entry[0], &value);
    }
    {
        AboutPanel about(panels, "Vacuize", noLines, parent, false);
        size_t first = host.mark();
        about.showModal();
        // No display metrics are read to place it (the redraw reads them later).
        Lines placing = host.linesFrom(first, {LineKind::Panel, LineKind::Draw});
        // The parent took panel number 1, so the About panel is number 2 in the log.
        auto open = std::find(placing.begin(), placing.end(), "panel open 2 16 -> 0");
        ASSERT_NE(open, placing.end());
        EXPECT_EQ(std::count_if(placing.begin(), open,
                                [](const std::string &line) { return line.rfind("draw metrics", 0) == 0; }),
                  0);
        EXPECT_TRUE(contains("panel set 2 left 240"));  // 100 + 200 - 60
        EXPECT_TRUE(contains("panel set 2 top 78"));    // 50 + 150 - 122
    }
    // The inner block has already ended the About panel, so the parent goes last.
    panels->destroy(parent);
}

TEST_F(AboutPanelTest, OpenAtOnceBlocksUntilReturnCloses) {
    begin({{"user", {{"modal", {{"keys", {27, 13}}}}}}});
    {
        // With the last argument true the constructor itself runs the panel, so both scripted keys
        // are used up before it returns.
        AboutPanel about(panels, "Vacuize", AboutLines, nullptr, true);
        Lines lines = host.lines({LineKind::Panel, LineKind::User});
        // Escape leaves the panel open; Return, reaching this panel's key
        // callback, closes it and the modal run returns.
        auto escape = std::find(lines.begin(), lines.end(), "user key 27");
        auto enter = std::find(lines.begin(), lines.end(), "user key 13");
        ASSERT_NE(escape, lines.end());
        ASSERT_NE(enter, lines.end());
        // A search that ends at the Return line found no close between the two keys.
        EXPECT_EQ(std::find(escape, enter, "panel close 1"), enter);
        // Guards the range built next, which must hold exactly the close and the end of the modal
        // run.
        ASSERT_GE(lines.end() - enter, 3);
        EXPECT_EQ(Lines(enter + 1, lines.end()), (Lines{"panel close 1", "panel handle 1 3 -> 0"}));
        // Closing does not destroy the panel; that happens when the object goes out of scope.
        EXPECT_FALSE(contains("panel destroy 1"));
    }
    EXPECT_EQ(panelLines().back(), "panel destroy 1");
}

TEST_F(AboutPanelTest, FailedPanelCreationStopsEverything) {
    begin({{"user", {{"failPanelCreate", {1}}}}});
    {
        AboutPanel about(panels, "Vacuize", AboutLines, nullptr, true);
        // The object stays usable without a panel: showing it gives -1, and its destructor asks
        // the host for nothing, as the single log line below shows.
        EXPECT_EQ(about.panel, nullptr);
        EXPECT_EQ(about.showModal(), -1);
    }
    EXPECT_EQ(panelLines(), Lines{"panel create none \"About Vacuize\""});
    EXPECT_EQ(countLines("draw metrics"), 0u);
}

TEST_F(AboutPanelTest, MissingLogoStopsBeforeTheHost) {
    {
        // The gate refuses every allocation while it exists. It is declared before the panel, so
        // it is still in force when the panel is destroyed.
        HeapGate gate([](long, size_t) { return false; });
        AboutPanel about(panels, "Vacuize", AboutLines, nullptr, true);
        EXPECT_EQ(about.showModal(), -1);
    }
    EXPECT_TRUE(host.lines({LineKind::Panel, LineKind::Draw}).empty());
}

TEST_F(AboutPanelTest, LogoChunkTableMissingStopsBeforeTheHost) {
    // The image record itself is served; its chunk table is not.
    {
        // Only the first allocation succeeds, so the logo object exists without its chunks. The
        // constructor has to notice this too, not just a missing logo.
        HeapGate gate([](long number, size_t) { return number == 1; });
        AboutPanel about(panels, "Vacuize", AboutLines, nullptr, true);
        EXPECT_NE(about.logo, nullptr);
        EXPECT_EQ(about.showModal(), -1);
    }
    EXPECT_TRUE(host.lines({LineKind::Panel, LineKind::Draw}).empty());
}

TEST_F(AboutPanelTest, TitleStaysInItsBuffer) {
    std::string name(300, 'n');
    AboutPanel about(panels, name.c_str(), noLines, nullptr, false);
    // "About " takes 6 characters, so 249 of the 300 are kept and the title is 255 long.
    EXPECT_EQ(panelLines().front(), "panel create 1 \"About " + std::string(249, 'n') + "\"");
}

}  // namespace
