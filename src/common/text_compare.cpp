#include "common/text_compare.h"

// ASCII only, whatever the locale: host names and tags are plain words.
static char lowerLetter(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

static bool equalCharacters(const char *a, const char *b, size_t limit, bool limited) {
    for (size_t i = 0; !limited || i < limit; ++i) {
        if (lowerLetter(a[i]) != lowerLetter(b[i])) return false;
        if (a[i] == '\0') return true;
    }
    return true;
}

bool equalsIgnoringCase(const char *a, const char *b) { return equalCharacters(a, b, 0, false); }

bool startsWithIgnoringCase(const char *text, const char *prefix, size_t length) {
    return equalCharacters(text, prefix, length, true);
}
