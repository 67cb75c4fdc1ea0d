// Part of the stand-in host's record/: the transcript and the contract record every service of a run writes to.
// What every service of one run writes to and checks, whatever it serves:
// the transcript, whether the plug-in is inside its activation, and whether
// the host is quiet. The session is one; the services below it know it only
// as this record.
#ifndef STANDIN_CALL_RECORD_H
#define STANDIN_CALL_RECORD_H

#include <string>
#include <vector>

#include "record/transcript.h"

class CallRecord {
public:
    CallRecord() = default;
    CallRecord(const CallRecord &) = delete;
    CallRecord &operator=(const CallRecord &) = delete;

    // Every host call that matters, in order; the scenario compares it.
    Transcript transcript;

    // True only while the plug-in is inside its activation call; service
    // tables used at any other time are contract violations.
    bool activationRunning = false;

    // The contract violations, in order, as records: kept whatever the
    // transcript keeps, for callers that act on them.
    std::vector<std::string> violations;

    // Near-zero host: the transcript keeps no line and panels paint nothing,
    // so that a benchmark measures the plug-in rather than the host.
    void setQuiet(bool on) {
        quiet = on;
        if (on) {
            transcript.keepNothing();
        } else {
            transcript.keepOnly({});
        }
    }
    bool quiet = false;

    // Records a contract violation by the plug-in (it fails the scenario).
    void violation(const std::string &what) {
        violations.push_back(what);
        transcript.add(LineKind::Violation, what);
    }

protected:
    ~CallRecord() = default;
};

// The record of the run whose module is loaded; null when none is. Set with
// the session (setActiveSession).
CallRecord *activeRecord();
void setActiveRecord(CallRecord *record);

#endif
