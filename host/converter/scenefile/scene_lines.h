// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
//
// Cutting a scene file's text into lines, refusing text that no scene holds.
// The cut can follow the text as it is read, so that a file is refused at
// its first bad line, however much of it is left.
#ifndef STANDIN_SCENEFILE_SCENE_LINES_H
#define STANDIN_SCENEFILE_SCENE_LINES_H

#include <string>
#include <string_view>
#include <vector>

#include "scenefile/scene_file.h"

// Longest line accepted, ending excluded.
constexpr size_t maxSceneLineLength = 1024 * 1024;

// Scenes are text: tabs are allowed, other control bytes mean binary data.
// What the writer puts on a line obeys the same rule.
inline bool isSceneTextByte(unsigned char byte) { return (byte >= 0x20 && byte != 0x7f) || byte == '\t'; }

// Throws SceneFileError for binary data, a carriage return inside a line and
// a line over maxSceneLineLength. Editors may leave the last line without
// its ending: it is a line all the same, written back without one.
class SceneLineCutter {
public:
    explicit SceneLineCutter(SceneLineIndex &lines) : lines_(lines) {}
    // Cuts what text holds beyond what was cut before; an unfinished line
    // waits for more text.
    void cut(std::string_view text);
    // The text is whole: what follows the last line ending is the last line.
    void finish(std::string_view text);

private:
    [[noreturn]] void fail(const std::string &what) const;
    SceneLineIndex &lines_;
    size_t lineBegin_ = 0;
    size_t at_ = 0;
};

SceneLineIndex splitSceneLines(std::string_view text);

#endif
