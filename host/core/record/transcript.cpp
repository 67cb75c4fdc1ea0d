// Part of the stand-in host's record/: the transcript and the contract record every service of a run writes to.
#include "record/transcript.h"

#include <cstdio>

namespace {

struct KindName {
    LineKind kind;
    const char *name;
};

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

namespace {

// One bit for each enumerator by its position, so Tag, the ninth, is 1 << 8 = 0x100. records() in
// the header repeats this shift and must stay in step; the mask has room for 32 kinds.
uint32_t kindBit(LineKind kind) { return 1u << static_cast<unsigned>(kind); }

}  // namespace

void Transcript::add(LineKind kind, const std::string &rest) {
    // Counted ahead of the early return, so violationCount() holds even when violations are
    // neither kept nor shown.
    if (kind == LineKind::Violation) ++violations_;
    bool kept = (keptKinds_ & kindBit(kind)) != 0;
    if (!kept && !stream_ && !observer) return;
    TranscriptLine line = {kind, std::string(lineKindName(kind)) + " " + rest};
    // The observer runs before the line is stored: lines() does not contain it yet.
    if (observer) observer(line);
    if (stream_) {
        // The heading waits for a line to follow it, so a section that records nothing leaves no
        // heading in the stream.
        if (!heading_.empty()) *stream_ << heading_ << '\n';
        heading_.clear();
        *stream_ << "  " << line.text << '\n';
    }
    // Moved from last, since the observer and the stream read the text above.
    if (kept) lines_.push_back(std::move(line));
}

// A pending heading is dropped even when no stream is set.
void Transcript::writeHeading(const std::string &heading) {
    heading_.clear();
    if (stream_) *stream_ << heading << '\n';
}

void Transcript::keepOnly(const std::vector<LineKind> &kinds) {
    // Tag and Draw, for example, give 0x100 | 0x400 = 0x500. Lines kept earlier stay, whatever the
    // new mask says.
    keptKinds_ = kinds.empty() ? ~0u : 0u;
    for (LineKind kind : kinds) keptKinds_ |= kindBit(kind);
}

std::vector<std::string> Transcript::texts() const {
    std::vector<std::string> result;
    for (const TranscriptLine &line : lines_) result.push_back(line.text);
    return result;
}

// Lines come in recorded order, not in the order of kinds. An empty list selects nothing here,
// whereas keepOnly() takes it as all.
std::vector<std::string> Transcript::texts(const std::vector<LineKind> &kinds) const {
    std::vector<std::string> result;
    for (const TranscriptLine &line : lines_) {
        for (LineKind kind : kinds) {
            if (line.kind == kind) {
                result.push_back(line.text);
                // A kind listed twice must not return the line twice.
                break;
            }
        }
    }
    return result;
}

// The mask, the stream, the observer and a pending heading survive, so recording goes on with the
// same settings.
void Transcript::clear() {
    lines_.clear();
    violations_ = 0;
}

std::string quoteText(const char *text) {
    if (!text) return "none";
    std::string result = "\"";
    for (const char *p = text; *p; ++p) {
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
    char text[2 * sizeof number];
    char *end = text + sizeof text, *at = end;
    do {
        *--at = "0123456789abcdef"[number & 15];
        number >>= 4;
    } while (number);
    return std::string(at, end);
}

std::string pathFileName(const std::string &path) {
    // A path that ends in a separator gives an empty name; "C:scene.txt" gives "scene.txt".
    size_t cut = path.find_last_of("/\\:");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}
