// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
#include "scenefile/scene_lines.h"

#include <cstdio>

namespace {

// Scans the text once from left to right and records each line as an offset, a length and an
// ending length, without copying its characters. Bytes are checked as the scan passes them, so the
// first bad one decides the error and its line number, counted from 1.
std::string byteText(unsigned char byte) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02x", byte);
    return text;
}

// Scenes are text: tabs are allowed, other control bytes mean binary data.
void checkByte(unsigned char byte, size_t line) {
    if (byte < 0x20 && byte != '\t') {
        throw SceneFileError(line, "binary data (byte " + byteText(byte) + "), not a scene file");
    }
    if (byte == 0x7f) throw SceneFileError(line, "binary data (byte 0x7f), not a scene file");
}

}  // namespace

std::vector<SceneLine> splitSceneLines(const std::string &text) {
    std::vector<SceneLine> lines;
    size_t begin = 0;
    while (begin < text.size()) {
        size_t number = lines.size() + 1;
        size_t end = begin;
        while (end < text.size() && text[end] != '\n') {
            unsigned char byte = static_cast<unsigned char>(text[end]);
            // A carriage return as the very last byte is refused here too, before the check for a
            // truncated line.
            if (byte == '\r' && !(end + 1 < text.size() && text[end + 1] == '\n')) {
                throw SceneFileError(number, "a carriage return inside a line (only LF and CRLF line endings are read)");
            }
            if (byte != '\r') checkByte(byte, number);
            if (end - begin >= maxSceneLineLength) {
                throw SceneFileError(number, "line longer than " + std::to_string(maxSceneLineLength) + " bytes");
            }
            ++end;
        }
        if (end == text.size()) {
            throw SceneFileError(number, "the file ends inside this line, without a line ending (truncated file?)");
        }
        SceneLine line;
        line.begin = begin;
        line.endingLength = 1;
        line.length = end - begin;
        // For "ab\r\n" the scan measures 3 bytes; the length becomes 2 and the ending 2. An empty
        // CRLF line gets length 0.
        if (line.length > 0 && text[end - 1] == '\r') {
            line.length -= 1;
            line.endingLength = 2;
        }
        lines.push_back(line);
        // A final line ending adds no empty line after it, and an empty text gives no lines.
        begin = end + 1;
    }
    return lines;
}
