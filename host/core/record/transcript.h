// Part of the stand-in host's record/: the transcript and the contract record every service of a run writes to.
// The record of every host call that matters: one stable text line each, the
// same in the native and the Windows build.
#ifndef STANDIN_TRANSCRIPT_H
#define STANDIN_TRANSCRIPT_H

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

// The first word of each line names its kind; scenarios may compare one kind
// or several instead of the whole transcript.
enum class LineKind {
    Module,     // loading, start-up, server found, shut-down
    Activate,   // activation call and its result
    Lookup,     // global lookup of a service
    Message,    // error message shown
    Question,   // yes/no question asked, with the answer given
    Command,    // command text received, with ok or the rejection
    Confirm,    // confirmation the host would have asked (auto-confirm off)
    Query,      // scene read through the item, object and interface services
    Tag,        // item tag written
    Panel,      // classic panel and control calls
    Draw,       // drawing calls on a panel (pixel calls are counted, not listed)
    Form,       // form toolkit calls
    User,       // what the scripted user did
    Picture,    // picture written
    Violation,  // a contract violation by the plug-in: fails the scenario
};

const char *lineKindName(LineKind kind);
bool lineKindFromName(const std::string &name, LineKind *kind);
// Every kind's name, in the order above.
std::vector<std::string> lineKindNames();

struct TranscriptLine {
    LineKind kind;
    std::string text;  // begins with lineKindName(kind) and a blank
};

// Lines are kept in memory, all of them unless told to keep only some
// kinds, and may also be streamed out as they come, so that a big run keeps
// only what it compares.
class Transcript {
public:
    void add(LineKind kind, const std::string &rest);
    // add for a line that a hot call records: its text is made only when the
    // line is kept, streamed or watched. Not for violations, counted always.
    template <class MakeText>
    void addMade(LineKind kind, MakeText makeText) {
        if (records(kind)) add(kind, makeText());
    }
    // The lines kept: of every kind, or only of the kinds given to keepOnly.
    const std::vector<TranscriptLine> &lines() const { return lines_; }
    std::vector<std::string> texts() const;
    std::vector<std::string> texts(const std::vector<LineKind> &kinds) const;
    // Whether a line of the kind would be kept or streamed.
    bool records(LineKind kind) const {
        return stream_ || observer || (keptKinds_ & (1u << static_cast<unsigned>(kind)));
    }
    // Every violation recorded, kept or not.
    int violationCount() const { return violations_; }
    void clear();
    // Called with each line as it is added, for reports while a long run goes on.
    std::function<void(const TranscriptLine &)> observer;

    // From now on keeps only lines of these kinds; an empty list keeps all.
    void keepOnly(const std::vector<LineKind> &kinds);
    // From now on keeps no line (they are still counted and streamed).
    void keepNothing() { keptKinds_ = 0; }
    // Writes each line to out as it is recorded, two blanks before it (null:
    // no more); a heading set with headingForNextLine goes first, once.
    void streamTo(std::ostream *out) { stream_ = out; }
    void headingForNextLine(const std::string &heading) { heading_ = heading; }
    // Writes the heading to the stream now, in place of one still pending.
    void writeHeading(const std::string &heading);

private:
    std::vector<TranscriptLine> lines_;
    int violations_ = 0;
    uint32_t keptKinds_ = ~0u;  // a bit per kind
    std::ostream *stream_ = nullptr;
    std::string heading_;
};

// Quotes a host text for a transcript line: "..." with \" escaped and bytes
// outside printable ASCII as \xNN; a backslash stays as it is, so Windows
// paths read naturally. A missing text is written none.
std::string quoteText(const char *text);

// The part of a path after its last '/', '\' or ':' (the whole path
// without one): the file name that module and scenario lines show.
std::string pathFileName(const std::string &path);

// A number in lower-case hexadecimal without a prefix, as %x formats it:
// the one form of every hexadecimal number in the transcript (IDs, tag
// codes, control IDs). By hand, since every query line formats IDs.
std::string hexText(std::uint64_t number);

#endif
