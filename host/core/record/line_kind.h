// Part of the host core's record/: the call record every service of a run writes to.
// The lines a run's host calls make: one stable text line each, the same in
// the native and the Windows build, for whoever observes them.
#ifndef STANDIN_LINE_KIND_H
#define STANDIN_LINE_KIND_H

#include <cstdint>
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

// Who watches the lines of a run: asked first whether it wants a kind, so
// that a line nobody wants costs no text. The text begins with
// lineKindName(kind) and a blank.
class LineObserver {
public:
    virtual bool wants(LineKind kind) const = 0;
    virtual void line(LineKind kind, const std::string &text) = 0;

protected:
    ~LineObserver() = default;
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
