// Part of the host core's record/: the call record every service of a run writes to.
#include "record/line_kind.h"

#include <cstdio>

namespace {

struct KindName {
    LineKind kind;
    const char *name;
};

// Both lookups search by value, so row order matters just to lineKindNames(), which copies it out.
// A LineKind without a row here prints as "unknown" and cannot be found by name.
const KindName kindNames[] = {
    {LineKind::Module, "module"},       {LineKind::Activate, "activate"},
    {LineKind::Lookup, "lookup"},       {LineKind::Message, "message"},
    {LineKind::Question, "question"},   {LineKind::Command, "command"},
    {LineKind::Confirm, "confirm"},     {LineKind::Query, "query"},
    {LineKind::Tag, "tag"},             {LineKind::Panel, "panel"},
    {LineKind::Draw, "draw"},           {LineKind::Form, "form"},
    {LineKind::User, "user"},           {LineKind::Picture, "picture"},
    {LineKind::Violation, "violation"},
};

}  // namespace

const char *lineKindName(LineKind kind) {
    for (const KindName &entry : kindNames) {
        if (entry.kind == kind) return entry.name;
    }
    return "unknown";
}

// The match is exact, case included; on false *kind keeps the value the caller gave it.
bool lineKindFromName(const std::string &name, LineKind *kind) {
    for (const KindName &entry : kindNames) {
        if (name == entry.name) {
            *kind = entry.kind;
            return true;
        }
    }
    return false;
}

std::vector<std::string> lineKindNames() {
    std::vector<std::string> names;
    for (const KindName &entry : kindNames) names.push_back(entry.name);
    return names;
}

std::string quoteText(const char *text) {
    if (!text) return "none";
    std::string result = "\"";
    for (const char *p = text; *p; ++p) {
        // Where char is signed, byte 0xe9 would be negative and %02x would format it as ffffffe9,
        // which the small buffer below would cut off.
        unsigned char c = static_cast<unsigned char>(*p);
        if (c == '"') {
            result += "\\\"";
        } else if (c < 0x20 || c > 0x7e) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", c);
            result += escape;
        } else {
            result += static_cast<char>(c);
        }
    }
    return result + "\"";
}

std::string hexText(std::uint64_t number) {
    // Two digits a byte, 16 in all, with no terminator: the string is built from the range
    // at..end.
    char text[2 * sizeof number];
    char *end = text + sizeof text, *at = end;
    // Digits are filled in from the back, lowest first: 0x2f stores 'f', then '2'. The test comes
    // last so that 0 still yields "0".
    do {
        *--at = "0123456789abcdef"[number & 15];
        number >>= 4;
    } while (number);
    return std::string(at, end);
}

std::string pathFileName(const std::string &path) {
    size_t cut = path.find_last_of("/\\:");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}
