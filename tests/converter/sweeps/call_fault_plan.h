// The sweeps' hook on the system-call seam: counts the calls platform/
// makes and fails the chosen one (the n-th of one kind, or of any), or
// every one of a kind from the n-th on, or does something just before it.
#ifndef VACUIZE_SWEEP_CALL_FAULT_PLAN_H
#define VACUIZE_SWEEP_CALL_FAULT_PLAN_H

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/call_faults.h"

struct CallFault {
    size_t nth = 0;             // 1 for the first; 0 fails none
    CallError error = CallError::IoError;
    bool ofKind = false;        // count only calls of kind
    SystemCall kind = SystemCall::Open;
    bool lasting = false;       // fail every counted call from the n-th on
};

// Attached while it lives; one at a time.
class CallFaultPlan {
public:
    explicit CallFaultPlan(const CallFault &fault);
    // Fails no call: does `before` just before the fault's call, which then runs.
    CallFaultPlan(const CallFault &fault, std::function<void()> before);
    ~CallFaultPlan();
    CallFaultPlan(const CallFaultPlan &) = delete;
    CallFaultPlan &operator=(const CallFaultPlan &) = delete;

    // The calls seen, in order, and how many were failed.
    const std::vector<SystemCall> &calls() const;
    size_t failures() const;
    SystemCall firstFailed() const;
};

// How many calls of each kind: kind names for messages.
size_t countOf(const std::vector<SystemCall> &calls, SystemCall kind);
std::string callName(SystemCall call);
std::string errorName(CallError error);
// The reason text the platform gives for the error.
std::string reasonText(CallError error);
// Whether the text names the error: as the platform does, or (on Windows,
// where the C library's file calls say it in their own words) as the C
// library does.
bool namesReason(const std::string &text, CallError error);

#endif
