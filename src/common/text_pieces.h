// Texts joined from pieces with plain copies: the run's command, tag and
// status texts, one per object, where printf-style formatting would cost
// more than all the rest of the object's work.
#ifndef VACUIZE_COMMON_TEXT_PIECES_H
#define VACUIZE_COMMON_TEXT_PIECES_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <initializer_list>

struct TextPiece {
    const char *text;
    size_t length;
};

// The whole text; none counts as the empty text. Inline, so that the
// length of a literal is known when compiling.
inline TextPiece piece(const char *text) { return {text ? text : "", text ? strlen(text) : 0}; }
// At most limit characters of the text, as "%.*s" takes them.
inline TextPiece pieceCut(const char *text, size_t limit) {
    if (!text) return {"", 0};
    const void *end = memchr(text, '\0', limit);
    return {text, end ? static_cast<size_t>(static_cast<const char *>(end) - text) : limit};
}

// Lower-case hexadecimal digits without prefix or leading zeros, as "%x",
// written to end just before end (which is left alone); gives where they
// begin. Room for 2 * sizeof(uintptr_t) digits is needed.
char *writeHexDigitsBefore(char *end, uintptr_t value);

// Decimal digits with a leading minus when negative, as "%d".
class DecimalDigits {
public:
    explicit DecimalDigits(int32_t value);
    TextPiece piece() const { return {digits + start, sizeof digits - 1 - start}; }

private:
    char digits[12];
    size_t start;
};

inline size_t piecesLength(std::initializer_list<TextPiece> pieces) {
    size_t length = 0;
    for (const TextPiece &part : pieces) length += part.length;
    return length;
}

// Copies length bytes. Most texts joined are a word, a name or an ID: up to
// 16 bytes are copied as two overlapping words or halves, with no call into
// the C library.
void copyText(char *target, const char *source, size_t length);

// Copies the pieces into the buffer, cut to size - 1 characters and ended
// by a zero; size must be at least 1. True when nothing was cut.
bool joinPiecesCut(char *buffer, size_t size, std::initializer_list<TextPiece> pieces);

#endif
