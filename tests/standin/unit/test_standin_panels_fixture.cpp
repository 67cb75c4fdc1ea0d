/*
 * Runs a panel session inside a test and reads back what it leaves behind. SetUp makes the session
 * active and connects it to a transcript and an empty picture folder; begin then configures it
 * from JSON and fetches the services, and end closes the activation. A test calls begin before it
 * uses panels, forms or draw, and may do so again after end. The results come back in two ways: as
 * transcript lines, searched by text or kind, and as PNG files loaded into plain RGB bytes for
 * checks of single pixels.
 */
#include "test_standin_panels_fixture.h"

#include <algorithm>
#include <filesystem>

#include "pictures/font.h"
#include "pictures/window_picture.h"
#include "scenario/panel_script_reader.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

// Three bytes per pixel, row by row from the top: in a picture 200 wide, the point 10, 10 starts
// at byte (10 * 200 + 10) * 3 = 6030. Points outside are refused before the index is formed.
bool LoadedPicture::has(int x, int y, int red, int green, int blue) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return false;
    std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
    return bytes[at] == red && bytes[at + 1] == green && bytes[at + 2] == blue;
}

// Not the plain opposite of has: outside the picture both answer false, so counting ink never
// counts missing pixels.
bool LoadedPicture::differsFrom(int x, int y, int red, int green, int blue) const {
    return x >= 0 && y >= 0 && x < width && y < height && !has(x, y, red, green, blue);
}

LoadedPicture loadPng(const std::string &path) {
    LoadedPicture picture;
    int channels = 0;
    // The final 3 asks for RGB whatever the file holds, which the size of the copy below relies
    // on.
    unsigned char *data = stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 3);
    if (!data) return picture;
    picture.bytes.assign(data, data + static_cast<std::size_t>(picture.width) * picture.height * 3);
    stbi_image_free(data);
    return picture;
}

// Cuts the frame and title bar away. The text height must be the one the window was drawn with,
// since it sets the height of the title bar: at 14, a window of 204 by 88 gives 200 by 60.
LoadedPicture windowClient(const LoadedPicture &window, int textHeight) {
    PanelFont font(textHeight);
    int left = windowClientLeft(), top = windowClientTop(font);
    LoadedPicture client;
    // Stops at 0 for a window smaller than its own frame, so the loop copies nothing.
    client.width = std::max(window.width - 2 * windowBorder, 0);
    client.height = std::max(window.height - top - windowBorder, 0);
    for (int y = 0; y < client.height; ++y) {
        auto row = window.bytes.begin() + (static_cast<std::ptrdiff_t>(y + top) * window.width + left) * 3;
        client.bytes.insert(client.bytes.end(), row, row + client.width * 3);
    }
    return client;
}

void StandinPanelsTest::SetUp() {
    setActiveSession(&session);
    const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder = ::testing::TempDir() + "standin-panels-" + info->name();
    std::filesystem::remove_all(folder);
    // The names of parameterised tests contain a slash, so this may have to make more than one
    // level.
    std::filesystem::create_directories(folder);
    pictures = PictureFolder(folder);
    session.lines = &transcript;
    session.panels.attachPictures(&pictures);
}

// Runs before the fixture's members are destroyed, so the active session never points to a dead
// one.
void StandinPanelsTest::TearDown() { setActiveSession(nullptr); }

void StandinPanelsTest::begin(const nlohmann::json &activation) {
    session.panels.configure(readPanelScript(activation));
    session.activationRunning = true;
    panels = static_cast<PanelServices *>(session.panels.service("LWPanelServices"));
    forms = static_cast<FormServices *>(session.panels.service("LWXPanel"));
    // A failed assertion leaves only begin, not the test that called it, and draw is then not set.
    ASSERT_NE(panels, nullptr);
    ASSERT_NE(forms, nullptr);
    draw = panels->drawFuncs;
}

void StandinPanelsTest::end() {
    session.activationRunning = false;
    session.panels.endActivation();
}

std::vector<std::string> StandinPanelsTest::lines(LineKind kind) const { return transcript.texts({kind}); }

bool StandinPanelsTest::hasLine(const std::string &text) const {
    for (const std::string &line : transcript.texts())
        if (line == text) return true;
    return false;
}

bool StandinPanelsTest::hasViolationContaining(const std::string &words) const {
    for (const std::string &line : violations())
        if (line.find(words) != std::string::npos) return true;
    return false;
}

// Returns only the picture lines this call added, by skipping those counted before it.
std::vector<std::string> StandinPanelsTest::writePictures(const std::string &prefix) {
    std::size_t before = lines(LineKind::Picture).size();
    session.panels.writePictures(prefix);
    std::vector<std::string> all = lines(LineKind::Picture);
    return std::vector<std::string>(all.begin() + static_cast<long>(before), all.end());
}

LoadedPicture StandinPanelsTest::picture(const std::string &file) const { return loadPng(folder + "/" + file); }

ControlDescription canvasDescription(int width, int height) {
    ControlDescription description = {};
    description.canvas.type = CONTROL_DESCRIPTION_CANVAS;
    description.canvas.width = width;
    description.canvas.height = height;
    return description;
}

ControlValue integerValue(int value) {
    ControlValue record = {};
    record.integer.type = CONTROL_VALUE_INTEGER;
    record.integer.value = value;
    return record;
}

ControlValue pointerValue(void *pointer) {
    ControlValue record = {};
    // The integer type goes with a pointer too: the canvas takes a callback in this form without a
    // violation.
    record.pointer.type = CONTROL_VALUE_INTEGER;
    record.pointer.pointer = pointer;
    return record;
}
