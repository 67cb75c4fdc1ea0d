// A session with a running activation whose panel tables the tests call as
// the plug-in would, and a way to read back the pictures it writes.
#ifndef VACUIZE_TESTS_STANDIN_PANELS_FIXTURE_H
#define VACUIZE_TESTS_STANDIN_PANELS_FIXTURE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "abi/panel_api.h"
#include "pictures/picture_folder.h"
#include "session/session.h"
#include "transcript/transcript.h"

struct LoadedPicture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> bytes;
    bool has(int x, int y, int red, int green, int blue) const;
    bool differsFrom(int x, int y, int red, int green, int blue) const;
};

LoadedPicture loadPng(const std::string &path);
// The panel's own area of a window picture: without its frame and title bar.
LoadedPicture windowClient(const LoadedPicture &window, int textHeight = 14);

// Whole, zeroed records as a careful plug-in hands them over.
ControlDescription canvasDescription(int width, int height);
ControlValue integerValue(int value);
ControlValue pointerValue(void *pointer);

class StandinPanelsTest : public ::testing::Test {
public:
    // Before the session, which records lines until it is gone.
    Transcript transcript;
    std::string folder;
    PictureFolder pictures{""};  // into the folder, once SetUp has made it
    HostSession session;
    PanelServices *panels = nullptr;
    PanelDrawFuncs *draw = nullptr;
    FormServices *forms = nullptr;

    void SetUp() override;
    void TearDown() override;

    // Starts an activation with the given panel part of a scenario.
    void begin(const nlohmann::json &activation = nlohmann::json::object());
    void end();

    std::vector<std::string> lines(LineKind kind) const;
    std::vector<std::string> violations() const { return lines(LineKind::Violation); }
    bool hasLine(const std::string &text) const;
    bool hasViolationContaining(const std::string &words) const;

    // Writes the pictures into a fresh folder; returns the picture lines.
    std::vector<std::string> writePictures(const std::string &prefix);
    LoadedPicture picture(const std::string &file) const;
    LoadedPicture panelArea(const std::string &file) const { return windowClient(picture(file)); }
};

#endif
