/*
 * Turns numbers into digits from the back of a fixed buffer, so no reversal is needed and start
 * marks the first character. Pieces of text are joined into a caller's buffer and cut where it is
 * full.
 */
#include "common/text_pieces.h"

#include <string.h>

HexDigits::HexDigits(uintptr_t value) : start(sizeof digits - 1) {
    static const char hexDigits[] = "0123456789abcdef";
    digits[start] = '\0';
    // The body runs at least once, so zero gives "0"; 0x2f stores f, then 2 before it.
    do {
        digits[--start] = hexDigits[value & 0xF];
        value >>= 4;
    } while (value != 0);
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

void joinPiecesCut(char *buffer, size_t size, std::initializer_list<TextPiece> pieces) {
    // One byte is kept for the terminator, so size must be at least 1. With size 6, "abc" and
    // "defg" give "abcde".
    size_t room = size - 1;
    char *end = buffer;
    for (const TextPiece &part : pieces) {
        size_t length = part.length < room ? part.length : room;
        memcpy(end, part.text, length);
        end += length;
        room -= length;
    }
    *end = '\0';
}
