// Part of the stand-in host's scene/: the in-memory scene and the texts its services hand out.
// The texts the scene services return: each stays valid only until the next
// call of the same service, as on a host that answers from one buffer it
// reuses.
#ifndef STANDIN_RETURNED_TEXT_H
#define STANDIN_RETURNED_TEXT_H

#include <memory>

// The one text a service has handed out. Each call gets a new block; the
// previous one is overwritten with '#' and freed. A plug-in that reads a text
// after the next call of its service so reads freed memory: an error under
// AddressSanitizer, and '#'s or garbage in the Windows build, which the
// transcript then shows.
class ReturnedText {
public:
    ReturnedText() = default;
    ~ReturnedText();
    ReturnedText(const ReturnedText &) = delete;
    ReturnedText &operator=(const ReturnedText &) = delete;

    // The text to return for this call (null stays null); the last one dies.
    const char *hand(const char *text);

private:
    void release();

    char *block_ = nullptr;
    size_t size_ = 0;
};

// One buffer a text service: "LW Item Info 3" name, tag and server, and
// "LW Object Info 4" file name.
struct ReturnedTexts {
    ReturnedText name;
    ReturnedText tag;
    ReturnedText server;
    ReturnedText file;
};

#endif
