/*
 * Drives a ProgressPanel against a fake host that records calls, drawn boxes, texts and questions
 * as strings, so that a test can compare whole sequences, order included. The panel is given only
 * the static globalLookup, and what it does then lands in the current fake host, normally the
 * fixture's. openPanel creates the panel, step redraws it and polls for a close, and the
 * destructor releases what is left. The current, total and status fields feed drawBar, which some
 * tests call directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_fake_host.h"
#include "panels/progress_panel.h"

using Calls = std::vector<std::string>;

class ProgressPanelTest : public ::testing::Test {
protected:
    CoreFakeHost host;

    // Opens a panel and forgets the calls that took.
    void openQuietly(ProgressPanel &progress) {
        // A failed ASSERT leaves only this helper, not the calling test, which then carries on
        // with the recorded calls still in place.
        ASSERT_EQ(progress.openPanel("Title"), host.openResult);
        host.panelCalls.clear();
    }
};

TEST_F(ProgressPanelTest, ConstructionLooksUpMessagesThenPanels) {
    ProgressPanel progress(CoreFakeHost::globalLookup, 0);
    EXPECT_EQ(host.lookups, (Calls{"Info Messages 2", "LWPanelServices"}));
    EXPECT_EQ(progress.total, 0);
    EXPECT_EQ(progress.current, 0);
    EXPECT_FALSE(progress.isOpen);
    EXPECT_EQ(progress.panel, nullptr);
}

TEST_F(ProgressPanelTest, OpenCreatesThePanelWithItsCanvasAndShowsIt) {
    ProgressPanel progress(CoreFakeHost::globalLookup, 0);
    EXPECT_EQ(progress.openPanel("Vacuize title"), 7);
    EXPECT_EQ(host.panelCalls, (Calls{"create Vacuize title", "control CanvasControl 19 400 20 ''",
                                      "set 16 value", "set 14 none", "set 13 value", "open 16"}));
    EXPECT_TRUE(progress.isOpen);
    // The canvas gets the address of the ProgressPanel as user data, the same pointer drawBar
    // takes as its second argument.
    EXPECT_EQ(host.canvasUserData, &progress);

    host.panelCalls.clear();
    // Opening again while the panel is up returns 1 without any panel call, so the new title is
    // ignored.
    EXPECT_EQ(progress.openPanel("Other title"), 1);
    EXPECT_EQ(host.panelCalls, Calls{});
}

TEST_F(ProgressPanelTest, OpenFailuresShowTheErrorAndLeaveNoPanel) {
    struct Case {
        const char *what;
        bool createFails, addControlFails, withoutPanelServices;
    };
    static const Case cases[] = {
        {"create fails", true, false, false},
        {"no canvas", false, true, false},
        {"no panel services", false, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // This host takes over as the current one, so the panel below reports to it and not to the
        // fixture's host.
        CoreFakeHost local;
        local.createFails = c.createFails;
        local.addControlFails = c.addControlFails;
        if (c.withoutPanelServices) local.withheld.insert("LWPanelServices");
        {
            // The inner scope destroys the panel before `local` is checked, so a second error
            // message or a panel left alive by the destructor would show there.
            ProgressPanel progress(CoreFakeHost::globalLookup, 0);
            EXPECT_EQ(progress.openPanel("T"), -1);
            EXPECT_FALSE(progress.isOpen);
            EXPECT_EQ(progress.panel, nullptr);
            // Without an open panel step still answers true, so a caller's work goes on when no
            // progress can be shown.
            EXPECT_TRUE(progress.step());
        }
        EXPECT_EQ(local.errors, Calls{"Error creating progress panel, aborting"});
        EXPECT_EQ(local.panelsAlive, 0);
    }
    // `local` is gone after the loop, so the current host has to be the fixture's again.
    CoreFakeHost::current() = &host;
}

TEST_F(ProgressPanelTest, StepBeforeOpenMakesNoHostCall) {
    ProgressPanel progress(CoreFakeHost::globalLookup, 0);
    EXPECT_TRUE(progress.step());
    EXPECT_EQ(host.panelCalls, Calls{});
}

TEST_F(ProgressPanelTest, StepRedrawsAndPolls) {
    ProgressPanel progress(CoreFakeHost::globalLookup, 4);
    openQuietly(progress);
    progress.current = 1;
    EXPECT_TRUE(progress.step());
    EXPECT_EQ(host.panelCalls, (Calls{"redraw 3", "events 0"}));
    // The fill starts one unit inside the 400 wide frame and is at most 398 wide: 398 * 1 / 4 =
    // 99.5, cut to 99.
    EXPECT_EQ(host.boxes, (Calls{"132,130,132 at 10,31 size 400x18", "0,60,150 at 11,31 size 99x18"}));
    EXPECT_EQ(host.questions, Calls{});
}

TEST_F(ProgressPanelTest, ConfirmedAbortClosesUntilReopened) {
    ProgressPanel progress(CoreFakeHost::globalLookup, 0);
    setOwnedText(progress.abortTitle, "Confirm");
    setOwnedText(progress.abortText1, "Really?");
    setOwnedText(progress.abortText2, "Second line");
    openQuietly(progress);
    // The fake closes the panel at the first poll, and the queued answer 1 confirms the abort.
    host.closeAtPoll = 1;
    host.answers = {1};
    EXPECT_FALSE(progress.step());
    EXPECT_FALSE(progress.isOpen);
    // A confirmed abort leaves the pointer set; the old panel is destroyed on the next openPanel
    // or by the destructor.
    EXPECT_NE(progress.panel, nullptr);
    EXPECT_EQ(host.questions, Calls{"Confirm | Really? | Second line"});

    host.panelCalls.clear();
    EXPECT_TRUE(progress.step());
    EXPECT_EQ(host.panelCalls, Calls{});

    // Reopening replaces the aborted panel by a fresh one with the new title.
    EXPECT_EQ(progress.openPanel("Again"), host.openResult);
    EXPECT_EQ(host.panelCalls[0], "destroy");
    EXPECT_EQ(host.panelCalls[1], "create Again");
    EXPECT_TRUE(progress.isOpen);
    EXPECT_EQ(host.panelsAlive, 1);
}

TEST_F(ProgressPanelTest, DeclinedAbortShowsThePanelAgain) {
    ProgressPanel progress(CoreFakeHost::globalLookup, 0);
    openQuietly(progress);
    host.closeAtPoll = 1;
    // Answer 0 declines: step opens the same panel again, with no new create, and returns true.
    host.answers = {0};
    EXPECT_TRUE(progress.step());
    EXPECT_TRUE(progress.isOpen);
    EXPECT_EQ(host.panelCalls, (Calls{"redraw 3", "events 0", "open 16"}));
    EXPECT_EQ(host.questions, Calls{"Abort Processing? | Abort Processing? | (none)"});
    host.panelCalls.clear();
    EXPECT_TRUE(progress.step());
    EXPECT_EQ(host.panelCalls, (Calls{"redraw 3", "events 0"}));
}

TEST_F(ProgressPanelTest, BarFillFollowsCurrentOverTotalAndStaysInsideTheFrame) {
    struct Case {
        int32_t current, total, fill;
    };
    // A zero total gives an empty bar whatever current is; 1 of 2 gives 398 / 2 = 199; 6 of 5
    // stops at 398 and -1 of 5 at 0.
    static const Case cases[] = {
        {0, 0, 0},   {3, 0, 0},   {0, 5, 0},      {1, 2, 199},
        {5, 5, 398}, {6, 5, 398}, {1000000, 1, 398}, {-1, 5, 0},
    };
    ProgressPanel progress(CoreFakeHost::globalLookup, 0);
    openQuietly(progress);
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.current) + "/" + std::to_string(c.total));
        progress.current = c.current;
        progress.total = c.total;
        host.boxes.clear();
        ProgressPanel::drawBar(&host.canvas, &progress);
        // The fill is the second box and is drawn even at width 0; the ASSERT keeps boxes[1] from
        // being read when it is absent.
        ASSERT_EQ(host.boxes.size(), 2u);
        EXPECT_EQ(host.boxes[1], "0,60,150 at 11,31 size " + std::to_string(c.fill) + "x18");
    }
}

TEST_F(ProgressPanelTest, StatusTextIsDrawnOnlyWhenPresent) {
    ProgressPanel progress(CoreFakeHost::globalLookup, 0);
    openQuietly(progress);
    ProgressPanel::drawBar(&host.canvas, &progress);
    EXPECT_EQ(host.texts, Calls{});
    setOwnedText(progress.status, "Vacuizing \"a\"...");
    ProgressPanel::drawBar(&host.canvas, &progress);
    EXPECT_EQ(host.texts, Calls{"Vacuizing \"a\"... colour 4140 at 13,32"});
}

TEST_F(ProgressPanelTest, DestructionClosesOnlyAnOpenPanel) {
    {
        ProgressPanel progress(CoreFakeHost::globalLookup, 0);
    }
    EXPECT_EQ(host.panelCalls, Calls{});
    {
        ProgressPanel progress(CoreFakeHost::globalLookup, 0);
        openQuietly(progress);
    }
    EXPECT_EQ(host.panelCalls, (Calls{"close", "destroy"}));
    host.panelCalls.clear();
    {
        ProgressPanel progress(CoreFakeHost::globalLookup, 0);
        openQuietly(progress);
        // closeAtPoll is a poll number counted by the host, so the next poll is polls + 1.
        host.closeAtPoll = host.polls + 1;
        host.answers = {1};
        EXPECT_FALSE(progress.step());
        host.panelCalls.clear();
    }
    // The abort already closed this panel, so the destructor destroys it without a second close.
    EXPECT_EQ(host.panelCalls, Calls{"destroy"});
    EXPECT_EQ(host.panelsAlive, 0);
}
