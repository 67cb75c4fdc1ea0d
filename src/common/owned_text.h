// Optional texts that their holder owns, and the path operations that find
// the file-name part of an object's file.
#ifndef VACUIZE_COMMON_OWNED_TEXT_H
#define VACUIZE_COMMON_OWNED_TEXT_H

// Either null or a heap copy that the holder releases; never an empty text.
typedef char *OwnedText;

// A new heap copy of the text, or null when the heap is exhausted.
char *duplicateText(const char *text);

// Releases what the field holds, then holds a copy of the text unless the
// text is null or empty. The text must not be the field's own copy.
OwnedText &setOwnedText(OwnedText &field, const char *text);

// Slash, colon and backslash separate path parts on every platform.
bool isPathSeparator(char c);
bool endsWithSeparator(const char *path);

// The part after the last separator (the whole path when there is none), as
// a position within the path; null when the path ends with a separator.
const char *fileNamePart(const char *path);

#endif
