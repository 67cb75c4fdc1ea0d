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

// Which bytes separate a path's parts: a file name is found a byte a step.
struct PathSeparators {
    bool is[256];
    constexpr PathSeparators() : is() {
        is[static_cast<unsigned char>('/')] = true;
        is[static_cast<unsigned char>(':')] = true;
        is[static_cast<unsigned char>('\\')] = true;
    }
};
static constexpr PathSeparators pathSeparators;

bool isPathSeparator(char c) { return pathSeparators.is[static_cast<unsigned char>(c)]; }

bool endsWithSeparator(const char *path) {
    size_t length = strlen(path);
    return length > 0 && isPathSeparator(path[length - 1]);
}

const char *fileNamePart(const char *path) {
    const char *start = path + strlen(path);
    // Both "dir/" and "dir:" end here; an empty path does not, and gives an empty name.
    if (start > path && isPathSeparator(start[-1])) return nullptr;
    while (start > path && !isPathSeparator(start[-1])) --start;
    return start;
}
