// Part of the stand-in host's platform/: every call to the operating system, one file a concern.
//
// The running program: its arguments, where its file is, whether it writes
// to a terminal, and how a crash ends it.
#ifndef STANDIN_PLATFORM_PROGRAM_H
#define STANDIN_PLATFORM_PROGRAM_H

#include <string>
#include <vector>

// The program's arguments as UTF-8 text, as every path in the host is (on
// Windows read from the system's UTF-16 command line, not from argv), with
// an argv of them for a parser.
class ProgramArguments {
public:
    ProgramArguments(int argc, char **argv);
    ProgramArguments(const ProgramArguments &) = delete;
    ProgramArguments &operator=(const ProgramArguments &) = delete;

    int count() const { return static_cast<int>(texts_.size()); }
    char **values() { return values_.data(); }

private:
    void pointAtTexts();
    std::vector<std::string> texts_;
    std::vector<char *> values_;
};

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
