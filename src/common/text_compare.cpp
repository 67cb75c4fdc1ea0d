#include "common/text_compare.h"

// ASCII only, whatever the locale: host names and tags are plain words.
static char lowerLetter(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

static bool equalCharacters(const char *a, const char *b, size_t limit, bool limited) {
    for (size_t i = 0; !limited || i < limit; ++i) {
        char x = a[i];
        char y = b[i];
        // Equal bytes, the usual case, need no case folding.
        if (x != y && lowerLetter(x) != lowerLetter(y)) return false;
        if (x == '\0') return true;
    }
    return true;
}

bool equalsIgnoringCase(const char *a, const char *b) { return equalCharacters(a, b, 0, false); }

bool startsWithIgnoringCase(const char *text, const char *prefix, size_t length) {
    return equalCharacters(text, prefix, length, true);
}
