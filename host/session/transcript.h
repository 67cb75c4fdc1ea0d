// Part of the stand-in host's session/: one run's state, its transcript and the contract checks common to every table.
// The record of every host call that matters: one stable text line each, the
// same in the native and the Windows build.
#ifndef STANDIN_TRANSCRIPT_H
#define STANDIN_TRANSCRIPT_H

#include <functional>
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

class Transcript {
public:
    void add(LineKind kind, const std::string &rest);
    const std::vector<TranscriptLine> &lines() const { return lines_; }
    std::vector<std::string> texts() const;
    std::vector<std::string> texts(const std::vector<LineKind> &kinds) const;
    int violationCount() const { return violations_; }
    void clear();
    // Off, only violations are kept: a run too large to record, or one that
    // measures the plug-in alone.
    void setRecording(bool on) { recording_ = on; }

    // Called with each line as it is added, for reports while a long run goes on.
    std::function<void(const TranscriptLine &)> observer;

private:
    std::vector<TranscriptLine> lines_;
    int violations_ = 0;
    bool recording_ = true;
};

// Quotes a host text for a transcript line: "..." with \" escaped and bytes
// outside printable ASCII as \xNN; a backslash stays as it is, so Windows
// paths read naturally. A missing text is written none.
std::string quoteText(const char *text);

#endif
