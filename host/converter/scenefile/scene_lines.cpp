// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
#include "scenefile/scene_lines.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

void SceneLineCutter::fail(const std::string &what) const { throw SceneFileError(lines_.count + 1, what); }

namespace {

// Whether none of eight bytes is below 0x20 or 0x7f, tested on all eight
// at once: the borrow of a byte below 0x20 sets its top bit, which stays
// only where the byte's own top bit was clear.
bool allPlain(const unsigned char *bytes) {
    uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    const uint64_t ones = 0x0101010101010101ull, tops = 0x8080808080808080ull;
    uint64_t flipped = word ^ (0x7f * ones);  // 0x7f becomes 0
    uint64_t low = (word - 0x20 * ones) & ~word & tops;
    uint64_t zero = (flipped - ones) & ~flipped & tops;
    return (low | zero) == 0;
}

bool startsAsDeclaration(std::string_view text, size_t begin, size_t end) {
    std::string_view line(text.data() + begin, end - begin);
    return line.compare(0, 10, "LoadObject") == 0 || line.compare(0, 3, "Add") == 0;
}

}  // namespace

void SceneLineCutter::cut(std::string_view text) {
    const size_t size = text.size();
    const unsigned char *bytes = reinterpret_cast<const unsigned char *>(text.data());
    for (; at_ < size; ++at_) {
        // Most bytes are plain text within the longest line: they are passed
        // over in a tight loop, and only the others looked at below.
        size_t plainEnd = std::min(size, lineBegin_ + maxSceneLineLength);
        while (at_ + 8 <= plainEnd && allPlain(bytes + at_)) at_ += 8;
        while (at_ < plainEnd && bytes[at_] >= 0x20 && bytes[at_] != 0x7f) ++at_;
        if (at_ == size) return;
        unsigned char byte = bytes[at_];
        if (byte == '\n') {
            lines_.declarations += startsAsDeclaration(text, lineBegin_, at_);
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

void SceneLineCutter::finish(std::string_view text) {
    if (lineBegin_ == text.size()) return;
    if (text[text.size() - 1] == '\r') fail("a carriage return inside a line (only LF and CRLF line endings are read)");
    lines_.declarations += startsAsDeclaration(text, lineBegin_, text.size());
    lines_.add(lineBegin_);
    lineBegin_ = text.size();
}

SceneLineIndex splitSceneLines(std::string_view text) {
    SceneLineIndex lines;
    SceneLineCutter cutter(lines);
    cutter.cut(text);
    cutter.finish(text);
    return lines;
}
