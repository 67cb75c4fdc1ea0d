#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/text_pieces.h"
#include "panels/progress_panel.h"
#include "standin_run.h"

using nlohmann::json;

namespace {

// The stand-in's canvas sits at 10,10 with the size asked for, 400 by 20.
const std::string frameBox = "132 130 132 10 11 400 18";

// The last four numbers are x, y, width and height. The fill starts one to the right of the frame,
// so a full bar is 398 wide: 400 less one at each side.
std::string fillBox(int width) { return "0 60 150 11 11 " + std::to_string(width) + " 18"; }

// The user closes the progress panel at these polls.
json closingAt(std::vector<int> polls) {
    // closingAt({1}) builds {"user": {"progress": {"closeAt": [1]}}}. Polls count from 1, so the
    // first step() sees the close and the next one does not.
    return {{"user", {{"progress", {{"closeAt", polls}}}}}};
}

}  // namespace

class ProgressPanelTest : public ::testing::Test {
protected:
    // As a fixture member this outlives the panels local to a test body, whose destructors still
    // make host calls.
    StandinRun host;

    void SetUp() override { host.begin(); }

    // Opens a panel; the lines from here on are the test's.
    size_t openQuietly(ProgressPanel &progress) {
        // EXPECT, because a failing ASSERT returns without a value and cannot be used in a
        // function that returns size_t.
        EXPECT_EQ(progress.openPanel("Title"), 0);
        return host.mark();
    }
    Lines panelLinesFrom(size_t first) const { return host.linesFrom(first, {LineKind::Panel}); }
};

TEST_F(ProgressPanelTest, ConstructionLooksUpMessagesThenPanels) {
    ProgressPanel progress(hostGlobalLookup, 0);
    EXPECT_EQ(host.lines({LineKind::Lookup}),
              (Lines{"lookup \"Info Messages 2\" given", "lookup \"LWPanelServices\" given"}));
    EXPECT_EQ(progress.total, 0);
    EXPECT_EQ(progress.current, 0);
    EXPECT_FALSE(progress.isOpen);
    EXPECT_EQ(progress.panel, nullptr);
}

TEST_F(ProgressPanelTest, OpenCreatesThePanelWithItsCanvasAndShowsIt) {
    // The scripted 7 shows that openPanel hands back the host's own result, and that the panel
    // counts as open with a nonzero one.
    host.begin({{"user", {{"panelResults", {{"open", 7}}}}}});
    // The 4 becomes total, so current = 2 further down fills half the bar: 398 * 2 / 4 = 199.
    ProgressPanel progress(hostGlobalLookup, 4);
    size_t first = host.mark();
    EXPECT_EQ(progress.openPanel("Vacuize title"), 7);
    EXPECT_EQ(panelLinesFrom(first),
              (Lines{"panel create 1 \"Vacuize title\"", "panel control 1 \"CanvasControl\" 19 400 20 \"\"",
                     "panel canvas 1.1 set userdata given", "panel canvas 1.1 set event none",
                     "panel canvas 1.1 set draw given", "panel open 1 16 -> 7"}));
    EXPECT_TRUE(progress.isOpen);

    first = host.mark();
    // While the panel is open, another openPanel returns 1 without any panel call, so the new
    // title is dropped.
    EXPECT_EQ(progress.openPanel("Other title"), 1);
    EXPECT_EQ(panelLinesFrom(first), Lines{});

    // The host's redraw reaches this panel's bar through the user data.
    progress.current = 2;
    progress.step();
    EXPECT_EQ(host.boxes(), (Lines{frameBox, fillBox(199)}));
}

TEST_F(ProgressPanelTest, OpenFailuresShowTheErrorAndLeaveNoPanel) {
    struct Case {
        const char *what;
        json user;
        const char *withheld;
    };
    const Case cases[] = {
        {"create fails", {{"failPanelCreate", {1}}}, nullptr},
        {"no canvas", {{"failControlCreate", {1}}}, nullptr},
        {"no panel services", json::object(), "LWPanelServices"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        StandinRun local;
        // The service must be withheld before the ProgressPanel constructor runs, since that is
        // where the lookups happen.
        if (c.withheld) local.session.script.withheldServices.insert(c.withheld);
        local.begin({{"user", c.user}});
        {
            // The inner block makes the destructor run before local.end(), while the host run is
            // still active.
            ProgressPanel progress(hostGlobalLookup, 0);
            EXPECT_EQ(progress.openPanel("T"), -1);
            EXPECT_FALSE(progress.isOpen);
            EXPECT_EQ(progress.panel, nullptr);
            // Without a panel step() still answers true, so a caller that stops on false carries
            // on with its work.
            EXPECT_TRUE(progress.step());
        }
        EXPECT_EQ(local.lines({LineKind::Message}),
                  Lines{"message error \"Error creating progress panel, aborting\" none"});
        // A panel left alive is a violation when the activation ends.
        local.end();
    }
}

TEST_F(ProgressPanelTest, PanelWithoutItsCanvasIsDestroyed) {
    host.begin({{"user", {{"failControlCreate", {1}}}}});
    ProgressPanel progress(hostGlobalLookup, 0);
    size_t first = host.mark();
    // Panel 1 already exists when its control fails, so openPanel must destroy it itself; no open
    // call may follow.
    EXPECT_EQ(progress.openPanel("T"), -1);
    EXPECT_EQ(panelLinesFrom(first), (Lines{"panel create 1 \"T\"", "panel control 1 \"CanvasControl\" 19 400 20 \"\"",
                                            "panel control 1 gave none", "panel destroy 1"}));
}

TEST_F(ProgressPanelTest, StepBeforeOpenMakesNoHostCall) {
    ProgressPanel progress(hostGlobalLookup, 0);
    size_t first = host.mark();
    EXPECT_TRUE(progress.step());
    EXPECT_EQ(host.linesFrom(first, {LineKind::Panel, LineKind::Draw}), Lines{});
}

TEST_F(ProgressPanelTest, StepRedrawsAndPolls) {
    ProgressPanel progress(hostGlobalLookup, 4);
    size_t first = openQuietly(progress);
    progress.current = 1;
    EXPECT_TRUE(progress.step());
    Lines panelLines = panelLinesFrom(first);
    ASSERT_FALSE(panelLines.empty());
    // Only the ends of the list are fixed: the redraw comes first, so the user sees the current
    // state before the poll, and the poll comes last.
    EXPECT_EQ(panelLines.front(), "panel canvas 1.1 draw 3");
    EXPECT_EQ(panelLines.back(), "panel poll 1 -> 0");
    // 398 * 1 / 4 is 99.5, cut to 99.
    EXPECT_EQ(host.boxes(), (Lines{frameBox, fillBox(99)}));
    EXPECT_EQ(host.lines({LineKind::Question}), Lines{});
}

TEST_F(ProgressPanelTest, ConfirmedAbortClosesUntilReopened) {
    host.begin(closingAt({1}));
    host.session.script.answers = {true};
    ProgressPanel progress(hostGlobalLookup, 0);
    setOwnedText(progress.abortTitle, "Confirm");
    setOwnedText(progress.abortText1, "Really?");
    setOwnedText(progress.abortText2, "Second line");
    openQuietly(progress);
    EXPECT_FALSE(progress.step());
    EXPECT_FALSE(progress.isOpen);
    // A confirmed abort does not destroy the panel: the pointer stays set until openPanel or the
    // destructor disposes of it. Use isOpen, not panel, to tell whether the bar is in use.
    EXPECT_NE(progress.panel, nullptr);
    EXPECT_EQ(host.lines({LineKind::Question}),
              Lines{"question \"Confirm\" \"Really?\" \"Second line\" -> yes"});

    size_t first = host.mark();
    // The abort is reported once. Later steps return true again without polling, so the caller
    // must act on the first false.
    EXPECT_TRUE(progress.step());
    EXPECT_EQ(panelLinesFrom(first), Lines{});

    // Reopening replaces the aborted panel by a fresh one with the new title.
    EXPECT_EQ(progress.openPanel("Again"), 0);
    // The mark taken before step() still serves, because that step added no panel lines.
    Lines reopened = panelLinesFrom(first);
    ASSERT_GE(reopened.size(), 2u);
    EXPECT_EQ(reopened[0], "panel destroy 1");
    EXPECT_EQ(reopened[1], "panel create 2 \"Again\"");
    EXPECT_EQ(reopened.back(), "panel open 2 16 -> 0");
    EXPECT_TRUE(progress.isOpen);
}

TEST_F(ProgressPanelTest, DeclinedAbortShowsThePanelAgain) {
    host.begin(closingAt({1}));
    host.session.script.answers = {false};
    ProgressPanel progress(hostGlobalLookup, 0);
    size_t first = openQuietly(progress);
    EXPECT_TRUE(progress.step());
    EXPECT_TRUE(progress.isOpen);
    Lines declined = panelLinesFrom(first);
    // The draw, the poll and the second open make three lines; end() - 2 also relies on this
    // check.
    ASSERT_GE(declined.size(), 3u);
    EXPECT_EQ(declined.front(), "panel canvas 1.1 draw 3");
    // After the refusal the same panel 1 is opened again, not created anew.
    EXPECT_EQ(Lines(declined.end() - 2, declined.end()), (Lines{"panel poll 1 -> -1", "panel open 1 16 -> 0"}));
    // With the abort texts left unset, the question uses "Abort Processing?" as both title and
    // first line, and has no second line.
    EXPECT_EQ(host.lines({LineKind::Question}),
              Lines{"question \"Abort Processing?\" \"Abort Processing?\" none -> no"});
    first = host.mark();
    EXPECT_TRUE(progress.step());
    Lines again = panelLinesFrom(first);
    ASSERT_FALSE(again.empty());
    EXPECT_EQ(again.front(), "panel canvas 1.1 draw 3");
    EXPECT_EQ(again.back(), "panel poll 1 -> 0");
}

TEST_F(ProgressPanelTest, BarFillFollowsCurrentOverTotalAndStaysInsideTheFrame) {
    struct Case {
        int32_t current, total, fill;
    };
    // The fill is 398 * current / total, held within 0 to 398. For 6/5 the formula gives 477, cut
    // back to 398; -1/5 would be negative and gives 0. A total of 0 gives an empty bar, so it must
    // be caught before the division.
    static const Case cases[] = {
        {0, 0, 0},   {3, 0, 0},   {0, 5, 0},      {1, 2, 199},
        {5, 5, 398}, {6, 5, 398}, {1000000, 1, 398}, {-1, 5, 0},
    };
    ProgressPanel progress(hostGlobalLookup, 0);
    openQuietly(progress);
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.current) + "/" + std::to_string(c.total));
        progress.current = c.current;
        progress.total = c.total;
        // Boxes pile up over the whole run, so each case looks only at the two added after this
        // count.
        size_t before = host.boxes().size();
        // The bar finds its panel through the user data argument, so it can be called here as the
        // host would call it, without a step() and its poll.
        ProgressPanel::drawBar(progress.canvas, &progress, DRAW_REFRESH);
        Lines boxes = host.boxes();
        ASSERT_EQ(boxes.size(), before + 2);
        EXPECT_EQ(boxes[before], frameBox);
        EXPECT_EQ(boxes[before + 1], fillBox(c.fill));
    }
}

TEST_F(ProgressPanelTest, StatusTextIsDrawnOnlyWhenPresent) {
    ProgressPanel progress(hostGlobalLookup, 0);
    openQuietly(progress);
    ProgressPanel::drawBar(progress.canvas, &progress, DRAW_REFRESH);
    EXPECT_EQ(host.texts(), Lines{});
    joinPiecesCut(progress.status, sizeof progress.status, {piece("Vacuizing \"a\"...")});
    ProgressPanel::drawBar(progress.canvas, &progress, DRAW_REFRESH);
    EXPECT_EQ(host.lines({LineKind::Draw}).back(),
              "draw text 1 " + std::to_string(COLOUR_STATUS_TEXT) + " 13 12 \"Vacuizing \\\"a\\\"...\"");
}

TEST_F(ProgressPanelTest, DestructionClosesOnlyAnOpenPanel) {
    size_t first = host.mark();
    {
        ProgressPanel progress(hostGlobalLookup, 0);
    }
    EXPECT_EQ(panelLinesFrom(first), Lines{});
    {
        ProgressPanel progress(hostGlobalLookup, 0);
        first = openQuietly(progress);
    }
    EXPECT_EQ(panelLinesFrom(first), (Lines{"panel close 1", "panel destroy 1"}));

    // Panel numbers start over with the new run, so the aborted panel is number 1 again.
    host.begin(closingAt({1}));
    host.session.script.answers = {true};
    {
        ProgressPanel progress(hostGlobalLookup, 0);
        openQuietly(progress);
        EXPECT_FALSE(progress.step());
        first = host.mark();
    }
    // The abort already ended the open state, so the destructor only destroys the panel and does
    // not close it a second time.
    EXPECT_EQ(panelLinesFrom(first), Lines{"panel destroy 1"});
}
