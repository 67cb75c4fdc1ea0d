/*
 * Decides, call by call, whether a system call made through the platform layer fails. A plan keeps
 * its state behind one file-wide pointer and attaches a hook that records each call, counts those
 * the fault covers and returns true to fail one. The accessors read that same state, so they work
 * only while the plan lives.
 */
#include "call_fault_plan.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/files.h"

namespace {

struct PlanState {
    CallFault fault;
    std::function<void()> before;
    std::vector<SystemCall> calls;
    size_t counted = 0;
    size_t failures = 0;
    SystemCall firstFailed = SystemCall::Open;
};

PlanState *active = nullptr;

bool failsThisCall(SystemCall call, CallError *error) {
    PlanState &state = *active;
    state.calls.push_back(call);
    const CallFault &fault = state.fault;
    // The call is already recorded here, so a plan with nth 0 fails nothing yet still lists the
    // calls.
    if (fault.nth == 0 || (fault.ofKind && call != fault.kind)) return false;
    ++state.counted;
    // With nth 2 the second counted call fails; a lasting fault also fails the third and later
    // ones.
    bool fails = fault.lasting ? state.counted >= fault.nth : state.counted == fault.nth;
    if (!fails) return false;
    // The callback replaces the failure, so failures stays 0. The count is already raised: calls
    // the callback itself makes through the hook get higher numbers and cannot match a one-time
    // fault again.
    if (state.before) {
        state.before();
        return false;
    }
    if (state.failures++ == 0) state.firstFailed = call;
    *error = fault.error;
    return true;
}

}  // namespace

CallFaultPlan::CallFaultPlan(const CallFault &fault) : CallFaultPlan(fault, nullptr) {}

CallFaultPlan::CallFaultPlan(const CallFault &fault, std::function<void()> before) {
    active = new PlanState;
    active->fault = fault;
    active->before = std::move(before);
    attachCallFaults(failsThisCall);
}

CallFaultPlan::~CallFaultPlan() {
    // Detached first, because the hook dereferences the state deleted next.
    attachCallFaults(nullptr);
    delete active;
    active = nullptr;
}

const std::vector<SystemCall> &CallFaultPlan::calls() const { return active->calls; }
size_t CallFaultPlan::failures() const { return active->failures; }
SystemCall CallFaultPlan::firstFailed() const { return active->firstFailed; }

size_t countOf(const std::vector<SystemCall> &calls, SystemCall kind) {
    return static_cast<size_t>(std::count(calls.begin(), calls.end(), kind));
}

std::string callName(SystemCall call) {
    // Indexed by the enum's value, so the order must follow SystemCall's declaration.
    static const char *const names[] = {"open",         "status",      "read",      "write",     "flush to disk",
                                        "truncate",     "rename",      "remove",    "lock",      "make folder",
                                        "pipe",         "spawn",       "wait",      "load library", "change mode",
                                        "seek",         "file control", "file type", "program path"};
    return names[static_cast<int>(call)];
}

std::string errorName(CallError error) {
    static const char *const names[] = {"no space", "denied", "I/O error", "interrupted"};
    return names[static_cast<int>(error)];
}

namespace {

CallError reasonWanted = CallError::IoError;

bool failWithTheReasonWanted(SystemCall, CallError *error) {
    *error = reasonWanted;
    return true;
}

}  // namespace

// The platform's own text: a call failed with the error says it (on
// Windows the system's message for the Windows error).
std::string reasonText(CallError error) {
    // The attached hook is put back at the end, so a living plan does not count this call.
    CallFaultHook attached = attachedCallFaults;
    reasonWanted = error;
    attachCallFaults(failWithTheReasonWanted);
    std::string reason;
    replaceEntry("", "", &reason);
    attachCallFaults(attached);
    return reason;
}

bool namesReason(const std::string &text, CallError error) {
    static const int codes[] = {ENOSPC, EACCES, EIO, EINTR};
    return text.find(reasonText(error)) != std::string::npos ||
           text.find(std::strerror(codes[static_cast<int>(error)])) != std::string::npos;
}
