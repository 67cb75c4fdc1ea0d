#include "shell/command_text.h"

#include "common/memory.h"

CommandText::CommandText() : block(nullptr), joined(nullptr) {}

// A text that fits the buffer, as almost every one does, makes no heap call.
CommandText::~CommandText() {
    if (block) releaseBlock(block);
}

const char *CommandText::join(std::initializer_list<TextPiece> pieces) {
    if (block) releaseBlock(block);
    block = nullptr;
    joined = nullptr;
    size_t size = piecesLength(pieces) + 1;
    char *target = buffer;
    if (size > sizeof buffer) {
        block = static_cast<char *>(allocateBlock(size));
        if (!block) return nullptr;
        target = block;
    }
    joinPiecesCut(target, size, pieces);
    joined = target;
    return joined;
}
