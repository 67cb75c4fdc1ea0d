// Texts joined from pieces must give the bytes printf would have: "%x",
// "%d", "%.*s", and a status cut at its buffer like snprintf.
#include <gtest/gtest.h>

#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/owned_text.h"
#include "common/text_pieces.h"
#include "heap_gate.h"
#include "shell/command_text.h"

namespace {

std::string text(TextPiece part) { return std::string(part.text, part.length); }

TEST(TextPieces, DigitsAsPrintfWritesThem) {
    // A byte at a time: whole bytes, a lone last digit, zeros inside.
    const uintptr_t ids[] = {0, 1, 0xf, 0x10, 0xff, 0x100, 0xabc, 0x1001, 0x10000, 0xa1b2c3d4, UINTPTR_MAX};
    for (uintptr_t id : ids) {
        char expected[32];
        std::snprintf(expected, sizeof expected, "%" PRIxPTR, id);
        CommandText command;
        EXPECT_STREQ(command.joinItem(piece("AddToSelection "), id), (std::string("AddToSelection ") + expected).c_str());
    }
    const int32_t numbers[] = {0, 1, 9, 10, -1, 12345, INT32_MAX, INT32_MIN};
    for (int32_t number : numbers) EXPECT_EQ(text(DecimalDigits(number).piece()), std::to_string(number));
}

TEST(TextPieces, CutPiecesAndNone) {
    EXPECT_EQ(text(pieceCut("abcdef", 3)), "abc");
    EXPECT_EQ(text(pieceCut("ab", 3)), "ab");
    EXPECT_EQ(text(pieceCut(nullptr, 3)), "");
    EXPECT_EQ(text(piece(nullptr)), "");
}

TEST(TextPieces, JoinCutsAtTheBufferLikeSnprintf) {
    const std::string name(40, 'n');
    for (size_t size : {size_t{1}, size_t{5}, size_t{20}, size_t{60}}) {
        char joined[64];
        char expected[64];
        bool whole = joinPiecesCut(joined, size, {piece("Vacuizing \""), piece(name.c_str()), piece("\"...")});
        int length = std::snprintf(expected, size, "Vacuizing \"%s\"...", name.c_str());
        EXPECT_STREQ(joined, expected) << size;
        EXPECT_EQ(whole, static_cast<size_t>(length) < size) << size;
    }
}

// Short pieces are copied in words, longer ones by the C library: every
// length gives its bytes, in place after the pieces before it, and writes
// nothing past the terminator.
TEST(TextPieces, PiecesOfEveryLengthArriveWhole) {
    const std::string source = "0123456789abcdefghijklmnopqrstuvwxyz";
    for (size_t length = 0; length <= source.size(); ++length) {
        char joined[64];
        std::memset(joined, '#', sizeof joined);
        std::string part = source.substr(0, length);
        EXPECT_TRUE(joinPiecesCut(joined, sizeof joined, {piece("<"), piece(part.c_str()), piece(">")}));
        EXPECT_EQ(std::string(joined), "<" + part + ">") << length;
        EXPECT_EQ(joined[length + 3], '#') << length;
    }
}

TEST(CommandTextJoin, LongTextsTakeABlockOfTheirSizeOrGiveNone) {
    const std::string name(3000, 'n');
    CommandText command;
    EXPECT_STREQ(command.join({piece("SelectItem "), piece("1001")}), "SelectItem 1001");
    {
        HeapGate gate([](long, size_t) { return true; });
        EXPECT_EQ(command.join({piece("ReplaceWithNull "), piece(name.c_str())}), "ReplaceWithNull " + name);
        EXPECT_EQ(gate.sizes(), std::vector<size_t>{name.size() + 17});
    }
    HeapGate refusing([](long, size_t) { return false; });
    EXPECT_EQ(command.join({piece("ReplaceWithNull "), piece(name.c_str())}), nullptr);
    EXPECT_EQ(command.text(), nullptr);
    // Short texts need no block at all.
    EXPECT_STREQ(command.join({piece("AddToSelection "), piece("2a")}), "AddToSelection 2a");
}

}  // namespace
