// Part of the stand-in host's platform/: every call to the operating system, one file a concern.
//
// The seam every file and process call of platform/ passes: a test
// attaches a hook that fails a call of its choice with an error of its
// choice, and the caller then meets that error as the system's own (errno,
// and on Windows the last error, are set; the reason text is the
// system's). The programs attach nothing, and each call pays one test of a
// pointer that stays null.
#ifndef STANDIN_PLATFORM_CALL_FAULTS_H
#define STANDIN_PLATFORM_CALL_FAULTS_H

enum class SystemCall {
    Open, Status, Read, Write, FlushToDisk, Truncate, Rename, Remove, Lock, MakeFolder, Pipe, Spawn, Wait,
    OpenLibrary, ChangeMode, Seek, FileControl, FileType, ProgramPath
};

enum class CallError { NoSpace, Denied, IoError, Interrupted };

// True to fail the call, with *error set to how it fails.
using CallFaultHook = bool (*)(SystemCall call, CallError *error);

// Attaches the hook (nullptr takes it away again).
void attachCallFaults(CallFaultHook hook);

extern CallFaultHook attachedCallFaults;
bool failedByHook(SystemCall call);

// True when the call is to fail; the system's error is then set as the
// call would have set it.
inline bool callFails(SystemCall call) { return attachedCallFaults != nullptr && failedByHook(call); }

#endif
