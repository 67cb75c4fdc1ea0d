// The stand-in's classic panels: what they draw, the lines they write, the
// scripted user's closes, and misuse reported as violations without a crash.
#include <functional>

#include "test_standin_panels_fixture.h"

namespace {

using nlohmann::json;

const int background[3] = {128, 128, 132};

// Also false for a point outside the picture, because has refuses such points.
bool isBackground(const LoadedPicture &picture, int x, int y) {
    return picture.has(x, y, background[0], background[1], background[2]);
}

TEST_F(StandinPanelsTest, BoxAndTextAppearInThePanelPicture) {
    begin();
    PanelId panel = panels->create("Draw Test", panels);
    int width = 200, height = 60;
    panels->set(panel, PANEL_WIDTH, &width);
    panels->set(panel, PANEL_HEIGHT, &height);
    draw->rgbBox(panel, 255, 0, 0, 10, 10, 30, 20);
    // The byte a9 lies outside ASCII, so measuring and drawing are both tried on a character above
    // 127.
    int textWidth = draw->textWidth(panel, "Hi \xa9");
    draw->drawText(panel, "Hi \xa9", COLOUR_YELLOW_TEXT, 60, 20);
    panels->destroy(panel);
    end();
    // The picture can be written although the panel is destroyed and the activation has ended. Its
    // name joins the prefix, the panel number and the title in lower case with a dash for the
    // space.
    EXPECT_EQ(writePictures("t"), std::vector<std::string>{"picture \"t-panel1-draw-test.png\""});
    // The window: a frame two pixels wide, and a title bar as high as the
    // text plus ten with the title in white.
    LoadedPicture window = picture("t-panel1-draw-test.png");
    // The width is 200 plus a two pixel frame on each side. The height is 60 plus 4 for the frame
    // plus a title bar of 14 + 10 = 24, which makes 88.
    ASSERT_EQ(window.width, 204);
    ASSERT_EQ(window.height, 88);
    EXPECT_TRUE(window.has(0, 0, 40, 40, 44));
    EXPECT_TRUE(window.has(203, 87, 40, 40, 44));
    EXPECT_TRUE(window.has(2, 2, 70, 70, 82));
    // The last pixel of the title bar: columns 2 to 201 and rows 2 to 25, since 24 rows start
    // below the frame.
    EXPECT_TRUE(window.has(201, 25, 70, 70, 82));
    int titleInk = 0;
    for (int y = 2; y < 26; ++y)
        for (int x = 2; x < 202; ++x) titleInk += window.differsFrom(x, y, 70, 70, 82) ? 1 : 0;
    EXPECT_GT(titleInk, 40);
    LoadedPicture shown = windowClient(window);
    ASSERT_EQ(shown.width, 200);
    ASSERT_EQ(shown.height, 60);
    EXPECT_TRUE(shown.has(10, 10, 255, 0, 0));
    // A box at 10, 10 of size 30 by 20 covers columns 10 to 39 and rows 10 to 29, so this is its
    // last corner and the next two checks lie just outside it.
    EXPECT_TRUE(shown.has(39, 29, 255, 0, 0));
    EXPECT_TRUE(isBackground(shown, 40, 10));
    EXPECT_TRUE(isBackground(shown, 10, 30));
    int yellow = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 200; ++x) {
            bool inBox = x >= 10 && x < 40 && y >= 10 && y < 30;
            // The text starts at 60 and may spill one pixel to either side of its measured width;
            // its rows run from 20 for the text height of 14. Outside this area and the box, each
            // pixel must still be background.
            bool inText = x >= 59 && x <= 61 + textWidth && y >= 20 && y < 34;
            if (!inBox && !inText) {
                EXPECT_TRUE(isBackground(shown, x, y)) << x << "," << y;
            }
            // Mostly covered text pixels: yellow mixed into the grey.
            const unsigned char *rgb = &shown.bytes[(static_cast<std::size_t>(y) * 200 + x) * 3];
            // Glyph edges are blended with the grey, so the test accepts a range of strong yellows
            // rather than one exact colour.
            yellow += rgb[0] > 190 && rgb[1] > 170 && rgb[2] < 66 ? 1 : 0;
        }
    }
    EXPECT_GT(yellow, 5);
    EXPECT_TRUE(violations().empty());
}

// A panel paints only when the display paints and someone takes the
// pictures; otherwise its drawing is recorded and nothing is painted.
TEST_F(StandinPanelsTest, UnpaintedPanelsRecordTheirDrawingButKeepNoPicture) {
    struct Case {
        const char *name;
        const char *display;
        bool observed;
    } cases[] = {
        {"display without paint", R"({"display": {"paint": false}, "pictures": {"progressAt": [1]}})", true},
        {"nobody taking pictures", R"({"pictures": {"progressAt": [1]}})", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        transcript.clear();
        // Attaching null stands for nobody taking pictures. SetUp has already attached the folder,
        // so each case sets its own state before begin.
        session.panels.attachPictures(c.observed ? &pictures : nullptr);
        begin(json::parse(c.display));
        PanelId panel = panels->create("Quiet", panels);
        draw->rgbBox(panel, 255, 0, 0, 10, 10, 30, 20);
        draw->rgbPixel(panel, 1, 2, 3, 4, 5);
        draw->drawText(panel, "Hi", COLOUR_YELLOW_TEXT, 60, 20);
        // The panel was never opened, so a poll answers -1 as it does for a closed one.
        EXPECT_EQ(panels->handleEvents(panel, PANEL_EVENTS_POLL), -1);
        panels->destroy(panel);
        end();
        // Boxes and texts are recorded with their arguments, but pixels only as a count: "draw
        // pixels 1 1" is panel 1 with one pixel, without its colour or place.
        EXPECT_EQ(lines(LineKind::Draw),
                  (std::vector<std::string>{"draw box 1 255 0 0 10 10 30 20", "draw pixels 1 1",
                                            "draw text 1 " + std::to_string(COLOUR_YELLOW_TEXT) + " 60 20 \"Hi\""}));
        EXPECT_EQ(session.panels.panelPicture(1), nullptr);
        EXPECT_EQ(writePictures("q"), std::vector<std::string>{});
        EXPECT_TRUE(violations().empty());
    }
}

TEST_F(StandinPanelsTest, OnlyTheThreeTextColoursDraw) {
    begin();
    PanelId panel = panels->create("Colours", panels);
    for (int colour : {COLOUR_BLACK_TEXT, COLOUR_STATUS_TEXT, COLOUR_YELLOW_TEXT}) draw->drawText(panel, "x", colour, 0, 0);
    EXPECT_TRUE(violations().empty());
    // A number that is none of the three text colours; the violation has to quote it.
    draw->drawText(panel, "x", 4141, 0, 0);
    EXPECT_TRUE(hasViolationContaining("colour 4141"));
    panels->destroy(panel);
    end();
}

// What the draw callback of the panel under test does; C callbacks carry no
// closure, so the test puts it here.
std::function<void(PanelId)> drawing;
// Must not run before drawing is set, because calling an empty std::function throws.
void drawThroughTest(PanelId panel, void *, int) { drawing(panel); }

TEST_F(StandinPanelsTest, PixelCallsAreCountedPerStretch) {
    begin();
    PanelId panel = panels->create("Pixels", panels);
    panels->set(panel, PANEL_DRAW_CALLBACK, reinterpret_cast<void *>(drawThroughTest));
    // The textWidth call in the middle splits the pixels into two stretches, two before it and one
    // after it.
    drawing = [this](PanelId target) {
        draw->rgbPixel(target, 0, 255, 0, 1, 1);
        draw->rgbPixel(target, 0, 255, 0, 2, 1);
        draw->textWidth(target, "a");
        draw->rgbPixel(target, 0, 255, 0, 3, 1);
    };
    panels->open(panel, PANEL_OPEN_PASS_ALL_KEYS);
    // Drops what create, set and open wrote, so the five lines expected below come from
    // handleEvents alone.
    transcript.clear();
    // With no user script given, the blocking call draws the panel, lets the user close it and
    // returns 0.
    EXPECT_EQ(panels->handleEvents(panel, PANEL_EVENTS_BLOCK), 0);
    std::vector<std::string> seen = transcript.texts();
    ASSERT_EQ(seen.size(), 5u);
    // The pixel count is written when another kind of line comes: textwidth ends the stretch of
    // two, and the user's close follows the remaining stretch of one.
    EXPECT_EQ(seen[0], "draw pixels 1 2");
    // rfind with position 0 tests for a prefix; the measured width at the end of the line depends
    // on the font and is left open.
    EXPECT_EQ(seen[1].rfind("draw textwidth 1 \"a\" -> ", 0), 0u);
    EXPECT_EQ(seen[2], "draw pixels 1 1");
    EXPECT_EQ(seen[3], "user close panel 1");
    EXPECT_EQ(seen[4], "panel handle 1 3 -> 0");
    panels->destroy(panel);
    end();
    writePictures("p");
    LoadedPicture shown = panelArea("p-panel1-pixels.png");
    EXPECT_TRUE(shown.has(1, 1, 0, 255, 0));
    EXPECT_TRUE(shown.has(3, 1, 0, 255, 0));
    EXPECT_TRUE(isBackground(shown, 4, 1));
}

// Handles are looked up through a small table of recent ones: many panels
// and canvases used in turn, more than it holds, each still answers as its
// own.
TEST_F(StandinPanelsTest, ManyPanelsUsedInTurnEachAnswerAsTheirOwn) {
    begin();
    std::vector<PanelId> made;
    std::vector<PanelControl *> canvases;
    for (int k = 0; k < 40; ++k) {
        made.push_back(panels->create(("P" + std::to_string(k)).c_str(), panels));
        // Each panel gets its own width and each canvas its own, so an answer taken from another
        // panel shows up as a wrong number.
        int width = 100 + k;
        panels->set(made.back(), PANEL_WIDTH, &width);
        ControlDescription description = canvasDescription(10 + k, 5);
        canvases.push_back(panels->addControl(made.back(), "CanvasControl", &description, "c"));
    }
    for (int round = 0; round < 3; ++round) {
        for (int k = 0; k < 40; ++k) {
            // 7 and 40 share no factor, so each round visits all 40 panels once, in an order that
            // jumps about: round 1 goes 1, 8, 15 and so on. Neighbouring calls therefore use
            // different handles, and each handle comes back only after many others.
            int at = (k * 7 + round) % 40;
            int width = 0;
            panels->get(made[at], PANEL_WIDTH, &width);
            EXPECT_EQ(width, 100 + at);
            ControlValue value = integerValue(0);
            canvases[at]->get(canvases[at], CONTROL_WIDTH, &value);
            EXPECT_EQ(value.integer.value, 10 + at);
        }
    }
    for (PanelId panel : made) panels->destroy(panel);
    end();
    EXPECT_EQ(violations(), std::vector<std::string>{});
}

TEST_F(StandinPanelsTest, CanvasPanelIsLaidOutAroundItsControl) {
    begin();
    PanelId panel = panels->create("Progress", panels);
    ControlDescription canvas = canvasDescription(400, 20);
    PanelControl *control = panels->addControl(panel, "CanvasControl", &canvas, "");
    ASSERT_NE(control, nullptr);
    // Left, top, width and height in the order of the tags. The loop relies on the four tags
    // having consecutive numbers, since the tag minus CONTROL_LEFT is the index here.
    int expected[4] = {10, 10, 400, 20};
    for (int tag = CONTROL_LEFT; tag <= CONTROL_HEIGHT; ++tag) {
        // Starting from -1 makes a get that writes nothing fail the comparison below.
        ControlValue value = integerValue(-1);
        control->get(control, tag, &value);
        EXPECT_EQ(value.type, CONTROL_VALUE_INTEGER);
        EXPECT_EQ(value.integer.value, expected[tag - CONTROL_LEFT]);
    }
    int width = 0, height = 0;
    panels->get(panel, PANEL_WIDTH, &width);
    panels->get(panel, PANEL_HEIGHT, &height);
    // The panel leaves a margin of 10 on each side of the canvas: 10 + 400 + 10 across and 10 + 20
    // + 10 down.
    EXPECT_EQ(width, 420);
    EXPECT_EQ(height, 40);
    EXPECT_TRUE(hasLine("panel control 1 \"CanvasControl\" 19 400 20 \"\""));
    // In 1.1 the first number is the panel and the second its control.
    EXPECT_TRUE(hasLine("panel canvas 1.1 get width -> 400"));
    panels->destroy(panel);
    end();
    EXPECT_TRUE(violations().empty());
}

// The canvas draw callback paints its whole area red.
PanelDrawFuncs *canvasDraw = nullptr;
// Like canvasDraw, this has to be set before the callback can run, because the callback is handed
// only the control and needs both to draw.
PanelId canvasPanel = nullptr;
// Asks the control for its area instead of assuming it, then draws in panel coordinates: a canvas
// of 400 by 20 placed at 10, 10 fills columns 10 to 409 and rows 10 to 29.
void paintCanvas(PanelControl *control, void *, int) {
    ControlValue value = integerValue(0);
    int area[4];
    for (int tag = CONTROL_LEFT; tag <= CONTROL_HEIGHT; ++tag) {
        control->get(control, tag, &value);
        area[tag - CONTROL_LEFT] = value.integer.value;
    }
    canvasDraw->rgbBox(canvasPanel, 200, 0, 0, area[0], area[1], area[2], area[3]);
}

TEST_F(StandinPanelsTest, UserClosesTheProgressPanelAtTheScriptedPoll) {
    // Both lists count polls from 1: the picture is taken at the first poll and the user closes
    // the panel at the second.
    begin(json::parse(R"({"user": {"progress": {"closeAt": [2]}}, "pictures": {"progressAt": [1]}})"));
    PanelId panel = panels->create("Progress", panels);
    ControlDescription canvas = canvasDescription(400, 20);
    PanelControl *control = panels->addControl(panel, "CanvasControl", &canvas, "");
    canvasDraw = draw;
    canvasPanel = panel;
    // The callback travels as a plain pointer in a control value, which is why the function is
    // cast.
    ControlValue callback = pointerValue(reinterpret_cast<void *>(paintCanvas));
    control->set(control, CONTROL_DRAW_CALLBACK, &callback);
    panels->open(panel, PANEL_OPEN_PASS_ALL_KEYS);
    // The canvas is painted before the first poll, so the picture taken at that poll can show it.
    control->draw(control, DRAW_REFRESH);
    EXPECT_EQ(panels->handleEvents(panel, PANEL_EVENTS_POLL), 0);
    // The scripted close at poll 2 turns the answer from 0, still open, to -1.
    EXPECT_EQ(panels->handleEvents(panel, PANEL_EVENTS_POLL), -1);
    EXPECT_EQ(panels->handleEvents(panel, PANEL_EVENTS_POLL), -1);  // stays closed until opened again
    panels->open(panel, PANEL_OPEN_PASS_ALL_KEYS);
    // Opening again revives the panel, and closeAt names no later poll, so the answer is 0 again.
    EXPECT_EQ(panels->handleEvents(panel, PANEL_EVENTS_POLL), 0);
    panels->close(panel);
    panels->destroy(panel);
    end();
    std::vector<std::string> user = lines(LineKind::User);
    // One line only: the third poll also answers -1 but is no new close, and the program's own
    // panels->close is not counted as the user's.
    EXPECT_EQ(user, std::vector<std::string>{"user close panel 1"});
    std::vector<std::string> written = writePictures("m");
    EXPECT_EQ(written.size(), 2u);
    LoadedPicture moment = panelArea("m-progress-poll1.png");
    EXPECT_TRUE(moment.has(10, 10, 200, 0, 0));
    // The last corner of the canvas, 10 + 400 - 1 and 10 + 20 - 1; one column further on is
    // background.
    EXPECT_TRUE(moment.has(409, 29, 200, 0, 0));
    EXPECT_TRUE(isBackground(moment, 410, 29));
    EXPECT_TRUE(violations().empty());
}

TEST_F(StandinPanelsTest, ScriptedCreateFailuresGiveNoPanel) {
    // The list counts calls to create, so the second call fails whatever its title.
    begin(json::parse(R"({"user": {"failPanelCreate": [2]}})"));
    PanelId first = panels->create("A", panels);
    PanelId second = panels->create("B", panels);
    PanelId third = panels->create("C", panels);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(second, nullptr);
    EXPECT_NE(third, nullptr);
    // A failed create uses up no panel number: the third call, for C, gives panel 2.
    EXPECT_EQ(lines(LineKind::Panel), (std::vector<std::string>{"panel create 1 \"A\"", "panel create none \"B\"",
                                                                 "panel create 2 \"C\""}));
    panels->destroy(first);
    panels->destroy(third);
    end();
    EXPECT_TRUE(violations().empty());
}

// One wrong use of the services and a piece of the violation it must leave. The action gets the
// fixture too, because some cases have to change the session itself.
struct Misuse {
    const char *name;
    std::function<void(StandinPanelsTest &, PanelServices &, PanelDrawFuncs &)> act;
    const char *violation;
};

// The parameter is an index into misuses, so each entry runs as a test of its own with a fresh
// fixture.
class StandinPanelsMisuse : public StandinPanelsTest, public ::testing::WithParamInterface<int> {};

// Its address serves as a handle that points to real memory but never came from create.
int strayToken = 0;

const Misuse misuses[] = {
    {"double destroy",
     [](StandinPanelsTest &, PanelServices &p, PanelDrawFuncs &) {
         PanelId panel = p.create("X", &p);
         p.destroy(panel);
         // The second destroy is the misuse; the handle must still be recognised as panel 1 so
         // that the violation can name it.
         p.destroy(panel);
     },
     "panel destroy of panel 1 after its destroy"},
    {"draw after destroy",
     [](StandinPanelsTest &, PanelServices &p, PanelDrawFuncs &d) {
         PanelId panel = p.create("X", &p);
         p.destroy(panel);
         d.rgbPixel(panel, 0, 0, 0, 1, 1);
     },
     "draw pixel of panel 1 after its destroy"},
    {"handle never given out",
     [](StandinPanelsTest &, PanelServices &p, PanelDrawFuncs &) {
         p.open(reinterpret_cast<PanelId>(&strayToken), PANEL_OPEN_PASS_ALL_KEYS);
     },
     "panel open of a panel never given out"},
    {"panel none",
     [](StandinPanelsTest &, PanelServices &p, PanelDrawFuncs &) { p.close(nullptr); }, "panel close of panel none"},
    {"title none",
     [](StandinPanelsTest &, PanelServices &p, PanelDrawFuncs &) { p.create(nullptr, &p); },
     "panel create without a title"},
    {"unknown control",
     [](StandinPanelsTest &, PanelServices &p, PanelDrawFuncs &) {
         PanelId panel = p.create("X", &p);
         ControlDescription description = canvasDescription(10, 10);
         p.addControl(panel, "ButtonControl", &description, "");
         p.destroy(panel);
     },
     "of a kind this host does not offer"},
    {"control of a destroyed panel",
     [](StandinPanelsTest &, PanelServices &p, PanelDrawFuncs &) {
         PanelId panel = p.create("X", &p);
         ControlDescription description = canvasDescription(10, 10);
         PanelControl *control = p.addControl(panel, "CanvasControl", &description, "");
         p.destroy(panel);
         control->draw(control, DRAW_REFRESH);
     },
     "panel canvas draw of panel 1 after its destroy"},
    {"canvas description of another type",
     [](StandinPanelsTest &, PanelServices &p, PanelDrawFuncs &) {
         PanelId panel = p.create("X", &p);
         ControlDescription description = canvasDescription(10, 10);
         // Replaces the canvas type that canvasDescription filled in, so the control name is right
         // and only the description is refused.
         description.type = 4;
         p.addControl(panel, "CanvasControl", &description, "");
         p.destroy(panel);
     },
     "of a kind this host does not offer"},
    {"control value of a pointer type",
     [](StandinPanelsTest &, PanelServices &p, PanelDrawFuncs &) {
         PanelId panel = p.create("X", &p);
         ControlDescription description = canvasDescription(10, 10);
         PanelControl *control = p.addControl(panel, "CanvasControl", &description, "");
         ControlValue value = pointerValue(&p);
         // pointerValue fills in the integer type, which the set accepts; 4 is the type under test
         // and appears in the violation.
         value.type = 4;
         control->set(control, CONTROL_USER_DATA, &value);
         p.destroy(panel);
     },
     "panel canvas set 1.1 userdata from a record of type 4"},
    {"control get into a record of no type",
     [](StandinPanelsTest &, PanelServices &p, PanelDrawFuncs &) {
         PanelId panel = p.create("X", &p);
         ControlDescription description = canvasDescription(10, 10);
         PanelControl *control = p.addControl(panel, "CanvasControl", &description, "");
         // A zeroed record has type 0. The caller has to state the type before a get, as
         // integerValue does, and here that step is left out.
         ControlValue value = {};
         control->get(control, CONTROL_WIDTH, &value);
         p.destroy(panel);
     },
     "panel canvas get 1.1 width into a record of type 0"},
    {"get into none",
     [](StandinPanelsTest &, PanelServices &p, PanelDrawFuncs &) {
         PanelId panel = p.create("X", &p);
         p.get(panel, PANEL_WIDTH, nullptr);
         p.destroy(panel);
     },
     "panel get 1 width into none"},
    {"pixel colour out of range",
     [](StandinPanelsTest &, PanelServices &p, PanelDrawFuncs &d) {
         PanelId panel = p.create("X", &p);
         // One more than the largest value of a colour part; the other two are valid.
         d.rgbPixel(panel, 256, 0, 0, 1, 1);
         p.destroy(panel);
     },
     "colour 256 0 0 outside 0 to 255"},
    {"left alive",
     [](StandinPanelsTest &, PanelServices &p, PanelDrawFuncs &) { p.create("Kept", &p); },
     "panel 1 \"Kept\" still alive at the end of the activation"},
    {"call outside the activation",
     [](StandinPanelsTest &test, PanelServices &p, PanelDrawFuncs &) {
         // Ends the activation without the clean-up of endActivation, so the create arrives while
         // the session is idle.
         test.session.activationRunning = false;
         p.create("Late", &p);
     },
     "panel create outside an activation"},
    {"handle from an earlier activation",
     [](StandinPanelsTest &test, PanelServices &p, PanelDrawFuncs &) {
         PanelId panel = p.create("Old", &p);
         p.destroy(panel);
         // Ends one activation and sets up the next by hand within a single test. The old handle
         // then meets a new panel, and must be reported as panel 1 of the earlier activation
         // rather than taken for a current one.
         test.session.panels.endActivation();
         test.session.panels.configure(PanelScript());
         p.create("New", &p);
         p.open(panel, PANEL_OPEN_PASS_ALL_KEYS);
         p.destroy(panel);
     },
     "panel open of panel 1 from an earlier activation"},
};

TEST_P(StandinPanelsMisuse, IsRecordedAsAViolation) {
    const Misuse &misuse = misuses[GetParam()];
    // The test passes if one violation contains the expected words, so a case may leave others:
    // the last one never destroys its New panel, which is reported as well. end has to come before
    // the check, because panels left alive are reported only there.
    begin();
    misuse.act(*this, *panels, *draw);
    end();
    EXPECT_TRUE(hasViolationContaining(misuse.violation)) << misuse.name << ": " << ::testing::PrintToString(violations());
}

// The range comes from the size of the array, so a new entry in misuses gets its test without a
// change here.
INSTANTIATE_TEST_SUITE_P(Cases, StandinPanelsMisuse,
                         ::testing::Range(0, static_cast<int>(sizeof misuses / sizeof misuses[0])),
                         [](const ::testing::TestParamInfo<int> &info) {
                             std::string name = misuses[info.param].name;
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, and they must be unique: "double destroy" becomes
                             // double_destroy. Two entries whose names differ only in punctuation
                             // would clash. The cast matters because isalnum is undefined for
                             // negative char values.
                             for (char &c : name)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

TEST_F(StandinPanelsTest, DisplayMetricsFollowTheScenario) {
    begin(json::parse(R"({"display": {"textHeight": 20, "screen": [800, 600]}})"));
    const DisplayMetrics *metrics = draw->displayMetrics();
    ASSERT_NE(metrics, nullptr);
    EXPECT_EQ(metrics->screenWidth, 800);
    EXPECT_EQ(metrics->screenHeight, 600);
    EXPECT_EQ(metrics->textHeight, 20);
    PanelId panel = panels->create("M", panels);
    // Kept beyond this activation, to be compared with the width of the same word at the default
    // text height.
    int tall = draw->textWidth(panel, "Vacuize");
    panels->destroy(panel);
    end();
    begin();
    // The second activation names no display, so these are the defaults; they also show that the
    // 20 and the 800 of the first do not carry over.
    EXPECT_EQ(draw->displayMetrics()->textHeight, 14);
    EXPECT_EQ(draw->displayMetrics()->screenWidth, 1280);
    panel = panels->create("M", panels);
    EXPECT_LT(draw->textWidth(panel, "Vacuize"), tall);
    panels->destroy(panel);
    end();
    EXPECT_TRUE(violations().empty());
}

}  // namespace
