// Part of the converter's restore/: `vacuize restore`, the objects put back into a converted scene.
//
// Strict JSON read one token at a time from bytes that come in pieces, so
// that a sidecar many times the scene's size is never held whole, nor made
// into a tree of values: the reader of the record keeps only what it needs.
#ifndef CONVERTER_RESTORE_JSON_PULL_READER_H
#define CONVERTER_RESTORE_JSON_PULL_READER_H

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// Text that is not strict JSON, or not of the shape asked for; what()
// says which and at what byte.
class JsonSyntaxError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class JsonPullReader {
public:
    // Fills buffer with up to count bytes: how many, 0 at the end; it throws
    // when the bytes cannot be read.
    using Source = std::function<size_t(char *buffer, size_t count)>;
    explicit JsonPullReader(Source source);

    // The type of the next value: '{', '[', '"', 't' or 'f' (a boolean),
    // 'n' (null) or '-' (a number); it is not consumed.
    char next();
    void beginObject();
    // The next member's key into *key; false, the object consumed, at its end.
    bool nextMember(std::string *key);
    void beginArray();
    // False, the array consumed, at its end.
    bool nextElement();

    // A string's text, unescaped, appended to *out.
    void readString(std::string *out);
    bool readBool();
    // A whole number that is not negative.
    uint64_t readCount();
    int64_t readInteger();
    // Consumes a null if one is next.
    bool readNull();
    void skipValue();
    // The next value as it is written, consumed.
    std::string rawValue();

    // Where the next byte stands, counted from the first.
    uint64_t offset() const { return passed_ + at_; }
    // Only white space may follow the value read.
    void finish();

private:
    [[noreturn]] void fail(const std::string &what) const;
    bool available(size_t count);
    // The next byte that is not white space, or '\0' at the end.
    char peekAfterSpace() {
        if (at_ < end_ && !isSpace(buffer_[at_])) return buffer_[at_];
        return peekPastSpace();
    }
    char peekPastSpace();
    static bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
    void expect(char c) {
        if (peekAfterSpace() != c) failExpecting(c);
        ++at_;
    }
    [[noreturn]] void failExpecting(char c) const;
    void expectWord(const char *word);
    std::string numberText();
    void readEscape(std::string *out);
    void readMultibyte(std::string *out);
    void readScalar();

    Source source_;
    std::vector<char> buffer_;
    size_t at_ = 0, end_ = 0;
    uint64_t passed_ = 0;  // bytes before buffer_[0]
    bool atEnd_ = false;
    std::string *capture_ = nullptr;  // rawValue: bytes passed over are kept here
    size_t captureFrom_ = 0;
    // Per container read into: '{' or '[' before its first member or
    // element, 'o' or 'a' after it.
    std::vector<char> open_;
    std::string skipped_;
};

#endif
