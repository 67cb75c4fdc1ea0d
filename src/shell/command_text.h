// Formats a command or tag text that must reach the host whole: in a fixed
// buffer when it fits, in a heap block of its own size otherwise.
#ifndef VACUIZE_SHELL_COMMAND_TEXT_H
#define VACUIZE_SHELL_COMMAND_TEXT_H

enum : int { COMMAND_TEXT_SIZE = 1024 };

class CommandText {
public:
    CommandText();
    ~CommandText();
    CommandText(const CommandText &) = delete;
    CommandText &operator=(const CommandText &) = delete;

    // The formatted text, valid until the next format or the destruction;
    // null when it needs a block that cannot be had (nothing may then be sent).
    const char *format(const char *pattern, ...) __attribute__((format(printf, 2, 3)));

private:
    char buffer[COMMAND_TEXT_SIZE];
    char *block;
};

#endif
