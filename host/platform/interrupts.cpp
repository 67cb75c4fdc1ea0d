// Part of the stand-in host's platform/: every call to the operating system, one file a concern.
#include "platform/interrupts.h"

#include <atomic>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#include <unistd.h>
#endif

namespace {

std::atomic<int> caughtCode{0};
std::atomic<bool> deferring{false};
// Written before any handler is installed, then only read by the handler.
char exitText[256];
size_t exitTextSize = 0;

void writeExitText();

// What a handler does, in calls that are safe inside one.
void onInterrupt(int code) {
    int expected = 0;
    caughtCode.compare_exchange_strong(expected, code);
    if (deferring.load()) return;
    writeExitText();
    endProcess(caughtCode.load());
}

}  // namespace

bool interrupted() { return caughtCode.load() != 0; }

int interruptExitCode() { return caughtCode.load(); }

void deferInterrupts(bool deferred) {
    // Once one is noted, the program stops by itself: nothing ends it midway.
    if (!interrupted()) deferring.store(deferred);
}

#ifdef _WIN32

namespace {

void writeExitText() {
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), exitText, static_cast<DWORD>(exitTextSize), &written, nullptr);
}

BOOL WINAPI onConsoleEvent(DWORD event) {
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
        onInterrupt(130);
    } else if (event == CTRL_CLOSE_EVENT) {
        onInterrupt(129);
    } else {
        return FALSE;
    }
    return TRUE;
}

}  // namespace

void catchInterrupts(const std::string &exitLine) {
    exitTextSize = exitLine.copy(exitText, sizeof exitText);
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

void endProcess(int exitCode) { ExitProcess(static_cast<UINT>(exitCode)); }

#else

namespace {

void writeExitText() { (void)!::write(2, exitText, exitTextSize); }

void onSignal(int signal) { onInterrupt(128 + signal); }

}  // namespace

void catchInterrupts(const std::string &exitLine) {
    exitTextSize = exitLine.copy(exitText, sizeof exitText);
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // A signal ignored from the start stays ignored, as nohup and a shell's
    // background jobs ask.
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction before;
        if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        sigaction(signal, &action, nullptr);
    }
}

void endProcess(int exitCode) { _exit(exitCode); }

#endif
