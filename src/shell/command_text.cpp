#include "shell/command_text.h"

#include <stdarg.h>
#include <stdio.h>

#include "common/memory.h"

CommandText::CommandText() : buffer(), block(nullptr) {}

CommandText::~CommandText() { releaseBlock(block); }

const char *CommandText::format(const char *pattern, ...) {
    releaseBlock(block);
    block = nullptr;
    va_list arguments;
    va_start(arguments, pattern);
    va_list again;
    va_copy(again, arguments);
    int length = vsnprintf(buffer, sizeof buffer, pattern, arguments);
    va_end(arguments);
    const char *text = nullptr;
    if (length >= 0 && length < COMMAND_TEXT_SIZE) {
        text = buffer;
    } else if (length >= 0) {
        size_t size = static_cast<size_t>(length) + 1;
        block = static_cast<char *>(allocateBlock(size));
        if (block) {
            vsnprintf(block, size, pattern, again);
            text = block;
        }
    }
    va_end(again);
    return text;
}
