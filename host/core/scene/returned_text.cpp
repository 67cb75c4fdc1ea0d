// Part of the stand-in host's scene/: the in-memory scene and the texts its services hand out.
#include "scene/returned_text.h"

#include <cstring>

ReturnedText::~ReturnedText() { release(); }

const char *ReturnedText::hand(const char *text) {
    char *next = nullptr;
    size_t size = 0;
    // The new block is had before the old one goes, so it never takes the old one's place.
    if (text) {
        size = std::strlen(text) + 1;
        next = new char[size];
        std::memcpy(next, text, size);
    }
    release();
    block_ = next;
    size_ = size;
    return block_;
}

void ReturnedText::release() {
    if (!block_) return;
    std::memset(block_, '#', size_ - 1);
    delete[] block_;
    block_ = nullptr;
    size_ = 0;
}
