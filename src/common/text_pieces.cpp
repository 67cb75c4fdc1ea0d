#include "common/text_pieces.h"

#include <string.h>

static constexpr char hexDigits[] = "0123456789abcdef";

// Every byte's two digits: an ID is written a byte at a time.
struct HexPairs {
    char text[512];
    constexpr HexPairs() : text() {
        for (int i = 0; i < 256; ++i) {
            text[2 * i] = hexDigits[i >> 4];
            text[2 * i + 1] = hexDigits[i & 0xF];
        }
    }
};
static constexpr HexPairs hexPairs;

char *writeHexDigitsBefore(char *end, uintptr_t value) {
    char *start = end;
    while (value >= 0x10) {
        start -= 2;
        memcpy(start, hexPairs.text + 2 * (value & 0xFF), 2);
        value >>= 8;
    }
    // The last digit, unless the pairs ended on a whole byte; a zero alone.
    if (value != 0 || start == end) *--start = hexDigits[value];
    return start;
}

DecimalDigits::DecimalDigits(int32_t value) : start(sizeof digits - 1) {
    digits[start] = '\0';
    // Through the unsigned magnitude, so the most negative value works too.
    uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    do {
        digits[--start] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    // The sign comes last because writing runs backwards.
    if (value < 0) digits[--start] = '-';
}

void copyText(char *target, const char *source, size_t length) {
    if (length >= 8 && length <= 16) {
        uint64_t head, tail;
        memcpy(&head, source, 8);
        memcpy(&tail, source + length - 8, 8);
        memcpy(target, &head, 8);
        memcpy(target + length - 8, &tail, 8);
    } else if (length >= 4 && length < 8) {
        uint32_t head, tail;
        memcpy(&head, source, 4);
        memcpy(&tail, source + length - 4, 4);
        memcpy(target, &head, 4);
        memcpy(target + length - 4, &tail, 4);
    } else if (length < 4) {
        for (size_t i = 0; i < length; ++i) target[i] = source[i];
    } else {
        memcpy(target, source, length);
    }
}

bool joinPiecesCut(char *buffer, size_t size, std::initializer_list<TextPiece> pieces) {
    size_t room = size - 1;
    char *end = buffer;
    bool whole = true;
    for (const TextPiece &part : pieces) {
        size_t length = part.length;
        if (length > room) {
            length = room;
            whole = false;
        }
        copyText(end, part.text, length);
        end += length;
        room -= length;
    }
    *end = '\0';
    return whole;
}
