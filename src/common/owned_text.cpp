#include "common/owned_text.h"

#include <string.h>

#include "common/memory.h"

char *duplicateText(const char *text) {
    size_t size = strlen(text) + 1;
    char *copy = static_cast<char *>(allocateBlock(size));
    if (copy) memcpy(copy, text, size);
    return copy;
}

OwnedText &setOwnedText(OwnedText &field, const char *text) {
    if (field) {
        releaseBlock(field);
        field = nullptr;
    }
    // An exhausted heap leaves the field none, as for an empty text.
    if (text && text[0] != '\0') field = duplicateText(text);
    return field;
}

bool isPathSeparator(char c) { return c == '/' || c == ':' || c == '\\'; }

bool endsWithSeparator(const char *path) {
    size_t length = strlen(path);
    return length > 0 && isPathSeparator(path[length - 1]);
}

const char *fileNamePart(const char *path) {
    if (endsWithSeparator(path)) return nullptr;
    const char *end = path + strlen(path);
    const char *start = end;
    while (start > path && !isPathSeparator(start[-1])) --start;
    return start;
}
