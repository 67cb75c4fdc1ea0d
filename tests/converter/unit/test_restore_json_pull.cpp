// The sidecar's JSON read as it comes: every text read as a JSON reader
// reads it however the bytes are cut into pieces, what is not strict JSON
// refused as such a reader refuses it, counts read exactly, deep nesting
// passed over, and a value's own text kept where it is asked for.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "restore/json_pull_reader.h"

namespace {

// Hands the text out `piece` bytes at a time.
JsonPullReader readerOf(const std::string &text, size_t piece) {
    // The position lives on the heap, so copies of the callable share it and go on from the same
    // place. The text is captured by value, so the reader may outlive the string passed in.
    auto at = std::make_shared<size_t>(0);
    return JsonPullReader([text, piece, at](char *buffer, size_t count) {
        // The smallest of the room in the buffer, the piece size and what is left. Ten bytes in
        // pieces of 7, given enough room, come as 7, then 3, then 0.
        size_t part = std::min({count, piece, text.size() - *at});
        text.copy(buffer, part, *at);
        *at += part;
        // Zero, returned once the text is used up, is the only sign of its end.
        return part;
    });
}

// Every key and scalar of the document in its order, as text.
void walk(JsonPullReader &json, std::vector<std::string> *seen) {
    std::string text;
    // next() passes over white space and tells the kind of value by its first character without
    // taking it, so the matching read call must still follow.
    switch (json.next()) {
    case '{':
        json.beginObject();
        while (json.nextMember(&text)) {
            // The key is recorded before its value is walked, which keeps the list in document
            // order.
            seen->push_back("key " + text);
            walk(json, seen);
        }
        return;
    case '[':
        json.beginArray();
        while (json.nextElement()) walk(json, seen);
        return;
    case '"':
        json.readString(&text);
        seen->push_back("string " + text);
        return;
    case 'n':
        json.readNull();
        seen->push_back("null");
        return;
    case 't':
    case 'f':
        seen->push_back(json.readBool() ? "true" : "false");
        return;
    default:
        // Whatever is none of the kinds above is read as a whole number, so the documents walked
        // here must hold no fractions or exponents.
        seen->push_back("number " + std::to_string(json.readInteger()));
    }
}

// The reference side: it must build exactly the same strings as the walk above. It takes
// ordered_json because plain nlohmann::json sorts the keys of an object and would lose their
// order.
void walk(const nlohmann::ordered_json &value, std::vector<std::string> *seen) {
    if (value.is_object()) {
        for (const auto &member : value.items()) {
            seen->push_back("key " + member.key());
            walk(member.value(), seen);
        }
    } else if (value.is_array()) {
        for (const auto &element : value) walk(element, seen);
    } else if (value.is_string()) {
        seen->push_back("string " + value.get<std::string>());
    } else if (value.is_null()) {
        seen->push_back("null");
    } else if (value.is_boolean()) {
        seen->push_back(value.get<bool>() ? "true" : "false");
    } else {
        // Numbers must fit int64_t. The largest in the documents, 9223372036854775807, is just its
        // upper limit.
        seen->push_back("number " + std::to_string(value.get<int64_t>()));
    }
}

// Single bytes split every escape and multi-byte character, and 3 and 7 cut them at shifting
// places. At 1 << 20, or 1048576 bytes, short texts arrive whole, while the long string of 3 << 20
// still spans several pieces.
const size_t pieceSizes[] = {1, 3, 7, 1 << 20};

TEST(RestoreJsonPull, EveryTextReadsAsAJsonReaderReadsItHoweverThePiecesFall) {
    const std::string documents[] = {
        R"({"a": "plain", "b": ["x\ny\r\n", "tab\there", "quote \" and \\ and \/"], "c": null, "d": true, "e": false})",
        R"({"escaped": "\u00e9\u4e2d\ud83d\ude00\u0000\u001f", "raw": "é中😀"})",
        R"([-12, 0, 7, 9223372036854775807, {"deep": [[[{"k": "v"}]]]}, []  , {}])",
        " \t\r\n {\"spaced\" : [ 1 , \"two\" ] } \n",
        "{\"long\": \"" + std::string(3 << 20, 'x') + "\\n" + std::string(1000, 'y') + "\"}",
        "{\"indented\":\n" + std::string(40, ' ') + "\"after forty spaces\"}",
    };
    for (const std::string &document : documents) {
        std::vector<std::string> expected;
        walk(nlohmann::ordered_json::parse(document), &expected);
        for (size_t piece : pieceSizes) {
            if (piece == 1 && document.size() > 100000) continue;  // byte by byte is slow under the sanitizers
            JsonPullReader json = readerOf(document, piece);
            std::vector<std::string> seen;
            walk(json, &seen);
            // Checks that only white space follows the value, as in the document that ends in a
            // space and a newline.
            json.finish();
            EXPECT_EQ(seen, expected) << document.substr(0, 80) << " in pieces of " << piece;
        }
    }
}

TEST(RestoreJsonPull, WhatIsNotStrictJsonIsRefusedAsAJsonReaderRefusesIt) {
    // After the structural errors and the malformed numbers and words come bad escapes, among them
    // surrogates without their partner, then raw control characters, then bytes that are not
    // UTF-8: cut short, overlong (c0 af, e0 80 af), an encoded surrogate (ed a0 80), above
    // U+10FFFF (f4 90 80 80) and stray bytes.
    const std::string refused[] = {
        "", "{", "{\"a\": 1,}", "[1,]", "[,1]", "{\"a\" 1}", "{,}", "{\"a\": 1} x", "{\"a\": 1}}", "{a: 1}",
        "[01]", "[1.]", "[-]", "[.5]", "[1e]", "[tru]", "[nul]", "['a']", "[\"unended]",
        "[\"\\x\"]", "[\"\\u12\"]", "[\"\\ud800\"]", "[\"\\udc00\"]", "[\"\\ud800\\u0041\"]",
        "[\"a\tb\"]", "[\"a\nb\"]",
        "[\"\xc3\"]", "[\"\xc0\xaf\"]", "[\"\xe0\x80\xaf\"]", "[\"\xed\xa0\x80\"]", "[\"\xf4\x90\x80\x80\"]",
        "[\"\xff\"]", "[\"\x80\"]",
    };
    for (const std::string &text : refused) {
        // Checks the table itself: a text that the reference accepts does not belong in it.
        EXPECT_ANY_THROW(nlohmann::json::parse(text)) << "the reference takes " << testing::PrintToString(text);
        for (size_t piece : pieceSizes) {
            JsonPullReader json = readerOf(text, piece);
            // Both calls are needed. In {"a": 1} x the value itself is sound, so the error can
            // only show in finish(). Since no content is asked for, this also requires skipValue()
            // to check the strings and numbers it passes over.
            EXPECT_THROW(
                {
                    json.skipValue();
                    json.finish();
                },
                JsonSyntaxError)
                << testing::PrintToString(text) << " in pieces of " << piece;
        }
    }
}

TEST(RestoreJsonPull, CountsAreWholeNumbersNotNegativeAndNotTooLarge) {
    struct Case {
        const char *text;
        bool read;
        uint64_t value;
    };
    // 18446744073709551615 is the largest uint64_t, and one more must be refused, not wrap round
    // to 0. 1.5 and 1e3 begin with a valid digit, so the reader has to look at what follows it.
    // 1e3 is refused although its value is whole.
    const Case cases[] = {
        {"0", true, 0},
        {"7", true, 7},
        {"1234567890123456789", true, 1234567890123456789u},
        {"18446744073709551615", true, UINT64_MAX},
        {"18446744073709551616", false, 0},
        {"-1", false, 0},
        {"1.5", false, 0},
        {"1e3", false, 0},
        {"\"1\"", false, 0},
    };
    for (const Case &row : cases) {
        for (size_t piece : pieceSizes) {
            // In an array with room after it, and at the very end of the text.
            for (const std::string &text : {"[" + std::string(row.text) + ", 1]", std::string(row.text)}) {
                // In the bare form no comma or bracket ends the number, so the end of the input
                // has to.
                JsonPullReader json = readerOf(text, piece);
                bool inArray = text[0] == '[';
                if (inArray) {
                    json.beginArray();
                    json.nextElement();
                }
                if (!row.read) {
                    EXPECT_THROW(json.readCount(), JsonSyntaxError) << text << " in pieces of " << piece;
                    // After the throw the reader is given up, since its place in the text no
                    // longer matters.
                    continue;
                }
                EXPECT_EQ(json.readCount(), row.value) << text << " in pieces of " << piece;
                if (inArray) {
                    // Reading a count must leave the comma in place: in [7, 1] the next element is
                    // still found, and after it the end of the array.
                    EXPECT_TRUE(json.nextElement());
                    json.skipValue();
                    EXPECT_FALSE(json.nextElement());
                }
                EXPECT_NO_THROW(json.finish()) << text;
            }
        }
    }
}

TEST(RestoreJsonPull, DeepNestingIsPassedOverWithoutRecursion) {
    // Deep enough that a reader using a stack frame for each level would risk running out of
    // stack.
    const size_t depth = 200000;
    std::string text = std::string(depth, '[') + std::string(depth, ']');
    JsonPullReader json = readerOf(text, 1 << 20);
    json.skipValue();
    EXPECT_NO_THROW(json.finish());
    // One closing bracket too few leaves a single array open at the end of the text, and
    // skipValue() itself must notice, without finish().
    JsonPullReader unclosed = readerOf(std::string(depth, '[') + std::string(depth - 1, ']'), 1 << 20);
    EXPECT_THROW(unclosed.skipValue(), JsonSyntaxError);
}

TEST(RestoreJsonPull, AValueIsKeptAsWrittenAndItsPlaceIsCounted) {
    // The escaped quote and the nested braces would end the value too early for a reader that
    // merely looked for the next quote or brace.
    const std::string value = "{\"x\": [1, 2, \"s\\\"q\"], \"y\": {}}";
    const std::string text = "{\"a\":  " + value + " , \"b\": 3}";
    for (size_t piece : pieceSizes) {
        JsonPullReader json = readerOf(text, piece);
        std::string key;
        json.beginObject();
        ASSERT_TRUE(json.nextMember(&key));
        json.next();
        // The search starts at 1 to pass the outer brace. The value begins at offset 7, behind the
        // key, the colon and two spaces that next() has passed over.
        EXPECT_EQ(json.offset(), text.find('{', 1));
        EXPECT_EQ(json.rawValue(), value) << "in pieces of " << piece;
        // The offset counts bytes of the document, whatever the piece size: the value is 30 bytes
        // long, so it moves from 7 to 37, before the space and comma that nextMember() then
        // passes.
        EXPECT_EQ(json.offset(), text.find('{', 1) + value.size());
        ASSERT_TRUE(json.nextMember(&key));
        EXPECT_EQ(key, "b");
        EXPECT_EQ(json.readCount(), 3u);
        EXPECT_FALSE(json.nextMember(&key));
        EXPECT_NO_THROW(json.finish());
    }
}

}  // namespace
