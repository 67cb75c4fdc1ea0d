// Part of the stand-in host's platform/: every call to the operating system, one file a concern.
#include "platform/call_faults.h"

#include <cerrno>

#ifdef _WIN32
#include <windows.h>
#endif

CallFaultHook attachedCallFaults = nullptr;

namespace {

int errnoOf(CallError error) {
    switch (error) {
    case CallError::NoSpace: return ENOSPC;
    case CallError::Denied: return EACCES;
    case CallError::IoError: return EIO;
    default: return EINTR;
    }
}

#ifdef _WIN32
// What Windows gives for each: it has no interrupted call, only an aborted one.
DWORD windowsErrorOf(CallError error) {
    switch (error) {
    case CallError::NoSpace: return ERROR_DISK_FULL;
    case CallError::Denied: return ERROR_ACCESS_DENIED;
    case CallError::IoError: return ERROR_IO_DEVICE;
    default: return ERROR_OPERATION_ABORTED;
    }
}
#endif

}  // namespace

void attachCallFaults(CallFaultHook hook) { attachedCallFaults = hook; }

bool failedByHook(SystemCall call) {
    CallError error = CallError::IoError;
    if (!attachedCallFaults(call, &error)) return false;
    errno = errnoOf(error);
#ifdef _WIN32
    SetLastError(windowsErrorOf(error));
#endif
    return true;
}
