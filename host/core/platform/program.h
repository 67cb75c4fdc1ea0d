// Part of the stand-in host's platform/: every call to the operating system, one file a concern.
//
// The running program: where its file is, whether it writes to a terminal,
// and how a crash ends it.
#ifndef STANDIN_PLATFORM_PROGRAM_H
#define STANDIN_PLATFORM_PROGRAM_H

#include <string>

// The running program's file; its bare name ("standin" or "standin.exe")
// when the system cannot say.
std::string programPath();
// The folder of the running program's file; "." when the system cannot say.
std::string programFolder();
// The running program's file name, for messages.
std::string programFileName();

// Whether the stream (1 the output, 2 the error stream) is a terminal.
bool isTerminal(int stream);

// From now on a crash (the module's, most likely) ends the program at once
// with a line on the error stream and exit code 3: on Windows no dialog and
// no debugger, whatever the system's settings. Elsewhere the system's own
// report (or the sanitizer's) already does that.
void reportCrashes();

#endif
