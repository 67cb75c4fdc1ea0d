// Part of the stand-in host's scene/: the in-memory scene and the texts its services hand out.
#include "scene/returned_text.h"

#include <cstring>

const char *ReturnedText::hand(const std::string_view *text) {
    size_t dead = size_ ? size_ - 1 : 0;  // the terminator stays
    if (!text) {
        blocks_.retire(dead, '#');
        size_ = 0;
        return nullptr;
    }
    size_t size = text->size() + 1;
    char *next = blocks_.fresh(size);
    if (size > 1) std::memcpy(next, text->data(), size - 1);
    next[size - 1] = 0;
    blocks_.take(dead, '#');
    size_ = size;
    return next;
}
