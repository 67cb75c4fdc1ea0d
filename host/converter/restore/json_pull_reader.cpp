// Part of the converter's restore/: `vacuize restore`, the objects put back into a converted scene.
#include "restore/json_pull_reader.h"

#include <cstring>

namespace {

// Reads JSON as a stream, with the caller asking for each value in turn. Bytes come from the
// source into one buffer, and available is the place that refills it, moving unread bytes to the
// front and so invalidating pointers into it. A stack of open containers lets nextMember and
// nextElement check commas and closing brackets between the caller's reads. Each value must
// therefore be consumed, by a read or by skipValue, before the next member or element is asked
// for. Errors leave as exceptions carrying the byte offset.
constexpr size_t pieceSize = 1 << 20;
// Caps what numberText gathers, so that an endless run of digits cannot fill memory.
constexpr size_t longestNumber = 4096;

// The bytes that end a run of plain text in a string.
struct PlainRunStops {
    bool stops[256] = {};
    constexpr PlainRunStops() {
        // Bytes from 0x80 up stop the run because they must be checked as UTF-8; control
        // characters stop it because JSON forbids them unescaped.
        for (int c = 0; c < 256; ++c) stops[c] = c == '"' || c == '\\' || c < 0x20 || c >= 0x80;
    }
    bool operator[](unsigned char c) const { return stops[c]; }
};
constexpr PlainRunStops stopsPlainRun;

// Eight bytes at once, none of which ends a plain run: no quote, no
// backslash, no control character and nothing above ASCII.
bool plainWord(const char *bytes) {
    constexpr uint64_t ones = 0x0101010101010101u, highs = 0x8080808080808080u;
    uint64_t word;
    // Copied rather than read through a cast pointer, since the bytes may stand at any alignment.
    std::memcpy(&word, bytes, sizeof word);
    // Nonzero exactly when some byte of v is zero: 0x00 - 1 borrows and sets the high bit, which
    // ~v lets through. A borrow can mark a higher byte falsely, but only when a lower byte is
    // truly zero, so the yes or no stays right.
    auto hasZeroByte = [](uint64_t v) { return (v - ones) & ~v & highs; };
    // XOR with a repeated character turns each match into a zero byte. The subtraction finds bytes
    // below 0x20, as 0x1f - 0x20 sets the high bit, and the last term finds bytes above ASCII.
    uint64_t stops = hasZeroByte(word ^ (ones * '"')) | hasZeroByte(word ^ (ones * '\\')) |
                     ((word - ones * 0x20) & ~word & highs) | (word & highs);
    return stops == 0;
}

// White space between tokens.
struct SpaceBytes {
    bool space[256] = {};
    constexpr SpaceBytes() {
        for (unsigned char c : {' ', '\n', '\r', '\t'}) space[c] = true;
    }
    bool operator[](char c) const { return space[static_cast<unsigned char>(c)]; }
};
constexpr SpaceBytes isSpaceByte;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
// Wider than JSON's grammar: it merely tells where a number's text ends, and isJsonNumber judges
// the text gathered.
bool isNumberByte(char c) { return isDigit(c) || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; }

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void appendUtf8(std::string *out, uint32_t code) {
    // The euro sign, 0x20ac, takes the three-byte branch and becomes e2 82 ac. Surrogates are not
    // checked here; readEscape combines or refuses them first.
    if (code < 0x80) {
        *out += static_cast<char>(code);
    } else if (code < 0x800) {
        *out += static_cast<char>(0xc0 | (code >> 6));
        *out += static_cast<char>(0x80 | (code & 0x3f));
    } else if (code < 0x10000) {
        *out += static_cast<char>(0xe0 | (code >> 12));
        *out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        *out += static_cast<char>(0x80 | (code & 0x3f));
    } else {
        *out += static_cast<char>(0xf0 | (code >> 18));
        *out += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
        *out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        *out += static_cast<char>(0x80 | (code & 0x3f));
    }
}

// JSON's number: -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
bool isJsonNumber(const std::string &text, bool *whole) {
    size_t at = 0, size = text.size();
    auto digits = [&]() {
        size_t from = at;
        while (at < size && isDigit(text[at])) ++at;
        return at > from;
    };
    if (at < size && text[at] == '-') ++at;
    // A leading zero must stand alone in the whole part, so for "01" the scan stops after the zero
    // and the final length check refuses it.
    if (at < size && text[at] == '0') {
        ++at;
    } else if (!digits()) {
        return false;
    }
    *whole = true;
    // A fraction or an exponent makes the number not whole even if its value is: "1.0" and "1e3"
    // both clear the flag.
    if (at < size && text[at] == '.') {
        ++at;
        *whole = false;
        if (!digits()) return false;
    }
    if (at < size && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        *whole = false;
        if (at < size && (text[at] == '+' || text[at] == '-')) ++at;
        if (!digits()) return false;
    }
    return at == size;
}

}  // namespace

JsonPullReader::JsonPullReader(Source source) : source_(std::move(source)), buffer_(pieceSize) {}

void JsonPullReader::fail(const std::string &what) const {
    throw JsonSyntaxError("at byte " + std::to_string(offset()) + ": " + what);
}

// At least count bytes from at_ in the buffer, unless the text ends first.
bool JsonPullReader::available(size_t count) {
    // The source may give fewer bytes than asked for, so it is called until count bytes are there
    // or it returns 0.
    while (end_ - at_ < count) {
        if (atEnd_) return false;
        if (capture_) {
            // Bytes before at_ are about to be overwritten by the move, so rawValue's part of them
            // is saved first. What remains to capture then starts at the front of the buffer.
            capture_->append(buffer_.data() + captureFrom_, at_ - captureFrom_);
            captureFrom_ = 0;
        }
        if (at_ > 0) {
            std::memmove(buffer_.data(), buffer_.data() + at_, end_ - at_);
            // passed_ grows by what at_ loses, so offset() is the same before and after the move.
            passed_ += at_;
            end_ -= at_;
            at_ = 0;
        }
        // The unread bytes fill the whole buffer and are still too few, so it has to grow.
        if (end_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);
        size_t got = source_(buffer_.data() + end_, buffer_.size() - end_);
        if (got == 0) atEnd_ = true;
        end_ += got;
    }
    return true;
}

char JsonPullReader::peekPastSpace() {
    // Indentation is passed eight spaces at a time.
    constexpr uint64_t spaces = 0x2020202020202020u;
    for (;;) {
        const char *data = buffer_.data();
        size_t at = at_, end = end_;
        uint64_t word;
        while (end - at >= 8 && (std::memcpy(&word, data + at, 8), word == spaces)) at += 8;
        while (at < end && isSpaceByte[data[at]]) ++at;
        at_ = at;
        if (at < end) return data[at];
        // A zero byte in the text also comes back as '\0', so callers that must tell it from the
        // end ask available(1) as well.
        if (!available(1)) return '\0';
    }
}

void JsonPullReader::failExpecting(char c) const { fail(std::string("'") + c + "' expected"); }

void JsonPullReader::expectWord(const char *word) {
    size_t length = std::strlen(word);
    // Only the word itself is compared. For "truex" the x is left over and refused by the next
    // check for a comma, a closing bracket or the end.
    if (!available(length) || std::memcmp(buffer_.data() + at_, word, length) != 0) fail("not a JSON value");
    at_ += length;
}

char JsonPullReader::next() {
    char c = peekAfterSpace();
    switch (c) {
    case '{':
    case '[':
    case '"':
    case 't':
    case 'f':
    case 'n':
        return c;
    case '\0':
        // Separates the real end of the text from a zero byte standing in it, which gets the
        // general message below.
        if (!available(1)) fail("the text ends where a value should be");
        break;
    default:
        if (c == '-' || isDigit(c)) return '-';
    }
    fail("not a JSON value");
}

void JsonPullReader::beginObject() {
    expect('{');
    open_.push_back('{');
}

void JsonPullReader::beginArray() {
    expect('[');
    open_.push_back('[');
}

bool JsonPullReader::nextMember(std::string *key) {
    char c = peekAfterSpace();
    // open_ must not be empty: this may be called only between beginObject and the call that
    // returns false.
    char &state = open_.back();
    if (c == '}') {
        ++at_;
        open_.pop_back();
        return false;
    }
    if (state == 'o') {
        if (c != ',') fail("',' or '}' expected");
        ++at_;
        // The character after the comma is looked at anew, so in {"a":1,} the closing brace is met
        // where a key is due and refused.
        c = peekAfterSpace();
    }
    state = 'o';
    if (c != '"') fail("a key expected");
    key->clear();
    readString(key);
    expect(':');
    return true;
}

bool JsonPullReader::nextElement() {
    char c = peekAfterSpace();
    char &state = open_.back();
    // Closes an empty array. After an element, the branch below closes it or takes the comma; in
    // [1,] the bracket after the comma is then refused when the caller reads the element.
    if (c == ']' && state == '[') {
        ++at_;
        open_.pop_back();
        return false;
    }
    if (state == 'a') {
        if (c == ']') {
            ++at_;
            open_.pop_back();
            return false;
        }
        if (c != ',') fail("',' or ']' expected");
        ++at_;
    }
    state = 'a';
    return true;
}

// Runs of plain ASCII are copied as they stand; escapes, bytes above ASCII
// (which must be strict UTF-8) and the end are looked at one by one.
void JsonPullReader::readString(std::string *out) {
    expect('"');
    for (;;) {
        // available may move or enlarge the buffer, so the pointers below are taken again on every
        // round.
        if (at_ == end_ && !available(1)) fail("a string without its end");
        const char *from = buffer_.data() + at_, *to = buffer_.data() + end_, *stop = from;
        while (to - stop >= 8 && plainWord(stop)) stop += 8;
        while (stop < to && !stopsPlainRun[static_cast<unsigned char>(*stop)]) ++stop;
        out->append(from, static_cast<size_t>(stop - from));
        at_ += static_cast<size_t>(stop - from);
        // The run reached the end of the buffered bytes, not of the string; the next round fetches
        // more.
        if (stop == to) continue;
        unsigned char c = static_cast<unsigned char>(*stop);
        if (c == '"') {
            ++at_;
            return;
        }
        if (c == '\\') {
            readEscape(out);
        } else if (c < 0x20) {
            fail("a control character in a string");
        } else {
            readMultibyte(out);
        }
    }
}

void JsonPullReader::readEscape(std::string *out) {
    if (!available(2)) fail("a string without its end");
    char c = buffer_[at_ + 1];
    const char *plain = std::strchr("\"\\/bfnrt", c);
    // strchr also finds the terminating zero of its list, so a zero byte has to be excluded
    // separately.
    if (c != '\0' && plain) {
        // The two lists run in parallel: 'n' stands at index 5 in the first and the newline at
        // index 5 here.
        const char meant[] = "\"\\/\b\f\n\r\t";
        *out += meant[plain - "\"\\/bfnrt"];
        at_ += 2;
        return;
    }
    if (c != 'u') fail("an unknown escape in a string");
    auto unit = [&]() {
        if (!available(6) || buffer_[at_] != '\\' || buffer_[at_ + 1] != 'u') return -1;
        int value = 0;
        for (size_t k = 2; k < 6; ++k) {
            int digit = hexValue(buffer_[at_ + k]);
            if (digit < 0) fail("\\u without four hex digits");
            value = value * 16 + digit;
        }
        at_ += 6;
        return value;
    };
    uint32_t code = static_cast<uint32_t>(unit());
    if (code >= 0xdc00 && code <= 0xdfff) fail("a lone low surrogate in a string");
    if (code >= 0xd800 && code <= 0xdbff) {
        int low = unit();
        if (low < 0xdc00 || low > 0xdfff) fail("a high surrogate not followed by a low one");
        code = 0x10000 + ((code - 0xd800) << 10) + (static_cast<uint32_t>(low) - 0xdc00);
    }
    appendUtf8(out, code);
}

// Strict UTF-8: no overlong form, no surrogate, nothing above U+10FFFF.
void JsonPullReader::readMultibyte(std::string *out) {
    // Fewer than four bytes may remain near the end, so the result is ignored and the length is
    // compared with have instead. The call must precede taking the pointer, as it may move the
    // bytes.
    available(4);
    const unsigned char *bytes = reinterpret_cast<const unsigned char *>(buffer_.data() + at_);
    size_t have = end_ - at_;
    unsigned char lead = bytes[0];
    // c0 and c1 could only begin overlong forms, and f5 and above lie past U+10FFFF, so they get
    // length 0, as does a stray continuation byte.
    size_t length = lead >= 0xc2 && lead <= 0xdf ? 2 : lead >= 0xe0 && lead <= 0xef ? 3 : lead >= 0xf0 && lead <= 0xf4 ? 4 : 0;
    if (length == 0 || have < length) fail("a string that is not UTF-8");
    unsigned char low = 0x80, high = 0xbf;
    // The second byte's range is narrowed for four leads: e0 and f0 would otherwise allow overlong
    // forms, ed surrogates, and f4 codes above U+10FFFF.
    if (lead == 0xe0) low = 0xa0;
    if (lead == 0xed) high = 0x9f;
    if (lead == 0xf0) low = 0x90;
    if (lead == 0xf4) high = 0x8f;
    if (bytes[1] < low || bytes[1] > high) fail("a string that is not UTF-8");
    for (size_t k = 2; k < length; ++k) {
        if (bytes[k] < 0x80 || bytes[k] > 0xbf) fail("a string that is not UTF-8");
    }
    out->append(reinterpret_cast<const char *>(bytes), length);
    at_ += length;
}

bool JsonPullReader::readBool() {
    char c = next();
    if (c == 't') {
        expectWord("true");
        return true;
    }
    if (c != 'f') fail("true or false expected");
    expectWord("false");
    return false;
}

bool JsonPullReader::readNull() {
    if (next() != 'n') return false;
    expectWord("null");
    return true;
}

std::string JsonPullReader::numberText() {
    if (next() != '-') fail("a number expected");
    std::string text;
    for (;;) {
        while (at_ < end_ && isNumberByte(buffer_[at_]) && text.size() < longestNumber) text += buffer_[at_++];
        // Stops at a byte that is no part of a number, at the cap or at the end of the text;
        // otherwise the number runs on into the next piece.
        if (at_ < end_ || text.size() >= longestNumber || !available(1)) break;
    }
    bool whole = false;
    if (!isJsonNumber(text, &whole)) fail("not a JSON number");
    // An empty result means a valid number that is not whole. readCount and readInteger refuse it,
    // while readScalar ignores it.
    if (!whole) text.clear();
    return text;
}

uint64_t JsonPullReader::readCount() {
    // Mostly a few digits within the buffer, read where they stand.
    if (isDigit(peekAfterSpace()) && available(24)) {
        const char *digits = buffer_.data() + at_;
        size_t length = 0;
        uint64_t value = 0;
        while (length < 19 && isDigit(digits[length])) value = value * 10 + static_cast<uint64_t>(digits[length++] - '0');
        // Nothing has been consumed yet, so doubtful cases such as "007", "12.5" or 19 digits and
        // more go to the full check below. The 24 bytes ensured cover the digits and the byte
        // after them.
        if (length < 19 && (digits[0] != '0' || length == 1) && !isNumberByte(digits[length])) {
            at_ += length;
            return value;
        }
    }
    std::string text = numberText();
    if (text.empty() || text[0] == '-') fail("a whole number, not negative, expected");
    uint64_t value = 0;
    for (char c : text) {
        uint64_t digit = static_cast<uint64_t>(c - '0');
        // Tests for overflow before it happens. With 1844674407370955161 so far, a digit 5 gives
        // exactly UINT64_MAX and passes, while 6 is refused.
        if (value > (UINT64_MAX - digit) / 10) fail("a number too large");
        value = value * 10 + digit;
    }
    return value;
}

int64_t JsonPullReader::readInteger() {
    std::string text = numberText();
    if (text.empty()) fail("a whole number expected");
    bool negative = text[0] == '-';
    uint64_t value = 0;
    for (size_t k = negative ? 1 : 0; k < text.size(); ++k) {
        uint64_t digit = static_cast<uint64_t>(text[k] - '0');
        // The magnitude is held to INT64_MAX for both signs, so the negation below cannot
        // overflow.
        if (value > (static_cast<uint64_t>(INT64_MAX) - digit) / 10) fail("a number too large");
        value = value * 10 + digit;
    }
    return negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
}

void JsonPullReader::readScalar() {
    switch (next()) {
    case '"':
        // Skipped values are still read in full, so bad JSON inside them is refused too.
        skipped_.clear();
        readString(&skipped_);
        return;
    case 't':
    case 'f':
        readBool();
        return;
    case 'n':
        readNull();
        return;
    default:
        numberText();
    }
}

// Without recursion, so that deep nesting cannot exhaust the stack.
void JsonPullReader::skipValue() {
    const size_t depth = open_.size();
    do {
        char c = next();
        if (c == '{') {
            beginObject();
        } else if (c == '[') {
            beginArray();
        } else {
            readScalar();
        }
        // Closes each container that has ended until one offers another member or element, whose
        // value the outer loop then reads. For [1,{"a":2}] the 2 ends the object and then the
        // array, which brings the stack back to depth.
        while (open_.size() > depth) {
            bool object = open_.back() == '{' || open_.back() == 'o';
            if (object ? nextMember(&skipped_) : nextElement()) break;
        }
    } while (open_.size() > depth);
}

std::string JsonPullReader::rawValue() {
    std::string raw;
    // Passes the white space before the value, so that the capture starts at its first byte.
    next();
    capture_ = &raw;
    captureFrom_ = at_;
    skipValue();
    // Adds the bytes since the last refill; earlier ones were appended by available as the buffer
    // moved on.
    raw.append(buffer_.data() + captureFrom_, at_ - captureFrom_);
    capture_ = nullptr;
    return raw;
}

void JsonPullReader::finish() {
    // The second test catches a zero byte after the value, which peekAfterSpace alone would report
    // as the end.
    if (peekAfterSpace() != '\0' || available(1)) fail("more text after the value");
}
