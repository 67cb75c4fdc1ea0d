// Runs a program on a console of its own and, a delay after the program is
// on it, gives that console a Ctrl-C, as a key press would: every process on it (a batch and
// its workers) gets the event. Wine ignores a signal sent to the Wine
// process, but delivers this. Exits with the program's exit code.
//   console_interrupt.exe MILLISECONDS PROGRAM [ARGUMENTS...]
// Exits 124 when the program has not ended a minute after the Ctrl-C.
// (Only Ctrl-C: Wine 8 refuses to give Ctrl-Break to a console.)
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

// The command line after its first n arguments, as it was written.
const wchar_t *afterArguments(const wchar_t *line, int n) {
    for (int i = 0; i < n; ++i) {
        bool quoted = false;
        while (*line == L' ' || *line == L'\t') ++line;
        for (; *line && (quoted || (*line != L' ' && *line != L'\t')); ++line) {
            if (*line == L'"') quoted = !quoted;
        }
    }
    while (*line == L' ' || *line == L'\t') ++line;
    return line;
}

// This process gets the Ctrl-C it gives too, and goes on waiting.
BOOL WINAPI keepWaiting(DWORD) { return TRUE; }

// Wine puts a new process on the console a moment after it starts, and an
// event given before then misses it: waits until the process is there (or
// has ended).
void waitUntilOnConsole(const PROCESS_INFORMATION &started) {
    for (int look = 0; look < 10000; ++look) {
        DWORD processes[64];
        DWORD listed = GetConsoleProcessList(processes, 64);
        for (DWORD i = 0; i < listed && i < 64; ++i) {
            if (processes[i] == started.dwProcessId) return;
        }
        if (WaitForSingleObject(started.hProcess, 1) != WAIT_TIMEOUT) return;
    }
}

}  // namespace

int main() {
    int count = 0;
    wchar_t **arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments || count < 3) {
        std::fprintf(stderr, "usage: console_interrupt MILLISECONDS PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    DWORD delay = static_cast<DWORD>(std::wcstoul(arguments[1], nullptr, 10));
    // Started from a pipe, Wine's process has a console that takes no
    // events; a new one does. The program keeps this one's streams.
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    FreeConsole();
    // Wine refuses a console now and then while another is being made
    // (error 1359): a few tries, a moment apart.
    for (int attempt = 1; !AllocConsole(); ++attempt) {
        if (attempt == 20) {
            std::fprintf(stderr, "console_interrupt: no console of its own: error %lu\n", GetLastError());
            return 2;
        }
        Sleep(100);
    }
    SetConsoleCtrlHandler(keepWaiting, TRUE);
    std::wstring command = afterArguments(GetCommandLineW(), 2);
    PROCESS_INFORMATION started = {};
    if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &started)) {
        std::fprintf(stderr, "console_interrupt: cannot start the program: error %lu\n", GetLastError());
        return 2;
    }
    waitUntilOnConsole(started);
    if (WaitForSingleObject(started.hProcess, delay) == WAIT_TIMEOUT &&
        !GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) {
        std::fprintf(stderr, "console_interrupt: the Ctrl-C was not given: error %lu\n", GetLastError());
        TerminateProcess(started.hProcess, 2);
    }
    // A minute is far more than any cleanup takes: a program still there is
    // said to hang, and the test goes on.
    if (WaitForSingleObject(started.hProcess, 60000) == WAIT_TIMEOUT) {
        std::fprintf(stderr, "console_interrupt: the program has not ended a minute after the Ctrl-C\n");
        return 124;
    }
    DWORD code = 2;
    GetExitCodeProcess(started.hProcess, &code);
    return static_cast<int>(code);
}
