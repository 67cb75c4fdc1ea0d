// A command or tag text that must reach the host whole: joined in a fixed
// buffer when it fits, in a heap block of its own size otherwise.
#ifndef VACUIZE_SHELL_COMMAND_TEXT_H
#define VACUIZE_SHELL_COMMAND_TEXT_H

#include "common/text_pieces.h"

enum : int { COMMAND_TEXT_SIZE = 1024 };

class CommandText {
public:
    CommandText();
    ~CommandText();
    CommandText(const CommandText &) = delete;
    CommandText &operator=(const CommandText &) = delete;

    // Joins the pieces and gives the text (also kept as text()), valid until
    // the next join or the destruction; null when it needs a block that
    // cannot be had: nothing may then be sent.
    const char *join(std::initializer_list<TextPiece> pieces);
    // "WORD ID" for an item command, the ID as "%x": written in place in the
    // buffer, the digits first; the word must be short.
    const char *joinItem(TextPiece word, uintptr_t id);
    const char *text() const { return joined; }

private:
    // Left unwritten until a join: zeroing a kilobyte per text costs more
    // than the text itself.
    char buffer[COMMAND_TEXT_SIZE];
    char *block;
    const char *joined;
};

#endif
