// Part of the stand-in host's platform/: every call to the operating system, one file a concern.
//
// Interrupts: SIGINT, SIGTERM and SIGHUP (a closed terminal), or on Windows
// Ctrl-C, Ctrl-Break and a closed console. Once caught, an interrupt either
// ends the process at once with a line of text (while it has nothing to
// clean up) or is only noted, for the program to stop at its next look.
#ifndef STANDIN_PLATFORM_INTERRUPTS_H
#define STANDIN_PLATFORM_INTERRUPTS_H

#include <string>

// From now on interrupts are caught (but one the process was started to
// ignore, as under nohup, stays ignored); until deferInterrupts(true), one ends
// the process at once, writing exitLine to the error stream.
void catchInterrupts(const std::string &exitLine);

// While deferred, an interrupt is only noted; when deferral ends with one
// noted, nothing ends the process: the program asks interrupted().
void deferInterrupts(bool deferred);

bool interrupted();

// 130 for SIGINT (and Ctrl-C, Ctrl-Break), 143 for SIGTERM, 129 for SIGHUP
// (and a closed console); 0 before any interrupt.
int interruptExitCode();

// Ends the process at once with the exit code, without cleaning up: what a
// program does once it has cleaned up after an interrupt itself.
[[noreturn]] void endProcess(int exitCode);

#endif
