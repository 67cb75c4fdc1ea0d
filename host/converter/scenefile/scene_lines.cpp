// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
#include "scenefile/scene_lines.h"

#include <algorithm>
#include <cstdio>

void SceneLineCutter::fail(const std::string &what) const { throw SceneFileError(lines_.count + 1, what); }

void SceneLineCutter::cut(const std::string &text) {
    const size_t size = text.size();
    const unsigned char *bytes = reinterpret_cast<const unsigned char *>(text.data());
    for (; at_ < size; ++at_) {
        // Most bytes are plain text within the longest line: they are passed
        // over in a tight loop, and only the others looked at below.
        size_t plainEnd = std::min(size, lineBegin_ + maxSceneLineLength);
        while (at_ < plainEnd && bytes[at_] >= 0x20 && bytes[at_] != 0x7f) ++at_;
        if (at_ == size) return;
        unsigned char byte = bytes[at_];
        if (byte == '\n') {
            lines_.add(lineBegin_);
            lineBegin_ = at_ + 1;
            continue;
        }
        if (byte == '\r') {
            if (at_ + 1 == size) return;  // its LF may come with the next piece
            if (text[at_ + 1] != '\n') fail("a carriage return inside a line (only LF and CRLF line endings are read)");
            continue;
        }
        if (!isSceneTextByte(byte)) {
            char shown[8];
            std::snprintf(shown, sizeof shown, "0x%02x", byte);
            fail(std::string("binary data (byte ") + shown + "), not a scene file");
        }
        if (at_ - lineBegin_ >= maxSceneLineLength) {
            fail("line longer than " + std::to_string(maxSceneLineLength) + " bytes");
        }
    }
}

void SceneLineCutter::finish(const std::string &text) {
    if (lineBegin_ == text.size()) return;
    if (text[text.size() - 1] == '\r') fail("a carriage return inside a line (only LF and CRLF line endings are read)");
    lines_.add(lineBegin_);
    lineBegin_ = text.size();
}

SceneLineIndex splitSceneLines(const std::string &text) {
    SceneLineIndex lines;
    SceneLineCutter cutter(lines);
    cutter.cut(text);
    cutter.finish(text);
    return lines;
}
