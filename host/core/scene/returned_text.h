// Part of the stand-in host's scene/: the in-memory scene and the texts its services hand out.
// The texts the scene services return: each stays valid only until the next
// call of the same service, as on a host that answers from one buffer it
// reuses.
#ifndef STANDIN_RETURNED_TEXT_H
#define STANDIN_RETURNED_TEXT_H

#include <cstddef>
#include <cstring>
#include <string_view>

#include "scene/moving_block.h"

// The one text a service has handed out. Each call puts it in another block
// (scene/moving_block.h); the previous one is overwritten with '#' and, under
// AddressSanitizer, freed. A plug-in that reads a text after the next call of
// its service so reads freed memory under AddressSanitizer, and '#'s or
// another text elsewhere, which the transcript then shows.
class ReturnedText {
public:
    ReturnedText() = default;
    ReturnedText(const ReturnedText &) = delete;
    ReturnedText &operator=(const ReturnedText &) = delete;

    // The text to return for this call (null stays null); the last one dies.
    // Inline: the name, file, tag and server queries each end with it.
    inline const char *hand(const std::string_view *text);

private:
    MovingBlock<char> blocks_;
    std::size_t size_ = 0;  // of the text in use, its terminator included; 0 for none
};

const char *ReturnedText::hand(const std::string_view *text) {
    std::size_t dead = size_ ? size_ - 1 : 0;  // the terminator stays
    if (!text) {
        blocks_.retire(dead, '#');
        size_ = 0;
        return nullptr;
    }
    std::size_t size = text->size() + 1;
    char *next = blocks_.fresh(size);
    if (size > 1) std::memcpy(next, text->data(), size - 1);
    next[size - 1] = 0;
    blocks_.take(dead, '#');
    size_ = size;
    return next;
}

// One buffer a text service: "LW Item Info 3" name, tag and server, and
// "LW Object Info 4" file name.
struct ReturnedTexts {
    ReturnedText name;
    ReturnedText tag;
    ReturnedText server;
    ReturnedText file;
};

#endif
