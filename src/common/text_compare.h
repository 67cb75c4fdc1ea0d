// Comparisons of host texts (item tags, server names) that ignore letter case.
#ifndef VACUIZE_COMMON_TEXT_COMPARE_H
#define VACUIZE_COMMON_TEXT_COMPARE_H

#include <stddef.h>

bool equalsIgnoringCase(const char *a, const char *b);
// True when the first length characters of text equal those of prefix; a
// text shorter than that does not match.
bool startsWithIgnoringCase(const char *text, const char *prefix, size_t length);

#endif
