// Part of the host core's record/: the call record every service of a run writes to.
// What every service of one run writes to and checks, whatever it serves:
// the lines for whoever observes them, whether the plug-in is inside its
// activation, and the contract violations. The session is one; the services
// below it know it only as this record.
#ifndef STANDIN_CALL_RECORD_H
#define STANDIN_CALL_RECORD_H

#include <cstddef>
#include <string>
#include <vector>

#include "record/line_kind.h"

class CallRecord {
public:
    CallRecord() = default;
    CallRecord(const CallRecord &) = delete;
    CallRecord &operator=(const CallRecord &) = delete;

    // Who watches the lines; null: no line is made at all.
    LineObserver *lines = nullptr;

    // True only while the plug-in is inside its activation call; service
    // tables used at any other time are contract violations.
    bool activationRunning = false;
    // A service ran out of memory in the last activation and answered as
    // refused: the run's result cannot be trusted.
    bool serviceOutOfMemory = false;

    // The contract violations, in order, as records: kept whether or not
    // anyone watches the lines, for callers that act on them.
    std::vector<std::string> violations;

    // Whether a line of the kind would reach an observer.
    bool records(LineKind kind) const { return lines && lines->wants(kind); }

    // Records a line whose text after the kind's name makeText() gives;
    // makeText runs only when an observer wants the kind.
    template <class MakeText>
    void line(LineKind kind, MakeText makeText) {
        if (records(kind)) writeLine(kind, makeText);
    }

    // Records a contract violation by the plug-in (it fails the scenario).
    void violation(const std::string &what) {
        violations.push_back(what);
        line(LineKind::Violation, [&] { return what; });
    }

    // The same with the text made by makeText, out of line: the call that
    // reports it keeps none of the text's making in its own code, so that
    // its checks cost a few compares when they pass.
    template <class MakeText>
    [[gnu::noinline, gnu::cold]] void violationOf(MakeText makeText) {
        violation(makeText());
    }

    // How many line texts the record has made: none in a run nobody watches.
    std::size_t linesMade() const { return linesMade_; }

protected:
    ~CallRecord() = default;

private:
    // Out of line, so that a call nobody watches carries none of the text's
    // making in its own code.
    template <class MakeText>
    [[gnu::noinline]] void writeLine(LineKind kind, MakeText &makeText) {
        ++linesMade_;
        lines->line(kind, std::string(lineKindName(kind)) + " " + makeText());
    }

    std::size_t linesMade_ = 0;
};

// The record of the run whose module is loaded; null when none is. Set with
// the session (setActiveSession).
CallRecord *activeRecord();
void setActiveRecord(CallRecord *record);

#endif
