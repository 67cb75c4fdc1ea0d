#include "shell/command_text.h"

#include "common/memory.h"

CommandText::CommandText() : block(nullptr), joined(nullptr) {}

// A text that fits the buffer, as almost every one does, makes no heap call.
CommandText::~CommandText() {
    if (block) releaseBlock(block);
}

const char *CommandText::joinItem(TextPiece word, uintptr_t id) {
    if (block) releaseBlock(block);
    block = nullptr;
    char *end = buffer + sizeof buffer - 1;
    *end = '\0';
    char *start = writeHexDigitsBefore(end, id) - word.length;
    copyText(start, word.text, word.length);
    joined = start;
    return joined;
}

const char *CommandText::join(std::initializer_list<TextPiece> pieces) {
    if (block) releaseBlock(block);
    block = nullptr;
    joined = nullptr;
    // Joined in the buffer first: only a text that does not fit is measured
    // and joined again in a block.
    if (joinPiecesCut(buffer, sizeof buffer, pieces)) return joined = buffer;
    size_t size = piecesLength(pieces) + 1;
    block = static_cast<char *>(allocateBlock(size));
    if (!block) return nullptr;
    joinPiecesCut(block, size, pieces);
    joined = block;
    return joined;
}
