// Part of the stand-in host's platform/: every call to the operating system, one file a concern.
#include "platform/program.h"

#include <cstdio>
#include <cwchar>

#include "platform/call_faults.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>

#include "platform/windows_text.h"
#else
#include <sys/auxv.h>
#include <unistd.h>
#endif

std::string programFolder() {
    std::string path = programPath();
    // Both separators are accepted. The bare name that programPath falls back to has none and so
    // gives ".".
    std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::string programFileName() {
    std::string path = programPath();
    return path.substr(path.find_last_of("/\\") + 1);
}

void ProgramArguments::pointAtTexts() {
    for (std::string &text : texts_) values_.push_back(&text[0]);
    values_.push_back(nullptr);
}

#ifdef _WIN32

std::string programPath() {
    // The size that fits is only known by trying; a path is at most 32767.
    for (DWORD size = MAX_PATH; size <= 32768; size *= 2) {
        std::wstring path(size, L'\0');
        DWORD length = callFails(SystemCall::ProgramPath) ? 0 : GetModuleFileNameW(nullptr, &path[0], size);
        if (length == 0) break;
        if (length < size) return utf8Text(withoutLongPrefix(path.substr(0, length)));
    }
    return "standin.exe";
}

// argv holds the arguments through the code page, which has no place for
// most characters; the system keeps the command line as it was, in UTF-16.
ProgramArguments::ProgramArguments(int argc, char **argv) {
    int count = 0;
    wchar_t **wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide) {
        for (int i = 0; i < count; ++i) texts_.push_back(utf8Text(wide[i], wcslen(wide[i])));
        LocalFree(wide);
    } else {
        texts_.assign(argv, argv + argc);
    }
    pointAtTexts();
}

bool isTerminal(int stream) { return _isatty(stream) != 0; }

namespace {

LONG WINAPI endOnCrash(EXCEPTION_POINTERS *crash) {
    std::fprintf(stderr, "standin: crashed with exception 0x%08lx\n",
                 static_cast<unsigned long>(crash->ExceptionRecord->ExceptionCode));
    // TerminateProcess does not flush the C library's buffers, so the line has to be written out
    // first.
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), 3);
    return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

void reportCrashes() {
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    SetUnhandledExceptionFilter(endOnCrash);
}

#else

ProgramArguments::ProgramArguments(int argc, char **argv) : texts_(argv, argv + argc) { pointAtTexts(); }

std::string programPath() {
    char path[4096];
    ssize_t length = callFails(SystemCall::ProgramPath) ? -1 : readlink("/proc/self/exe", path, sizeof path);
    if (length > 0 && length < static_cast<ssize_t>(sizeof path)) return std::string(path, length);
    // A chroot or a sandbox may have no /proc: the path it was started by
    // still finds the module beside it.
    const char *started = reinterpret_cast<const char *>(getauxval(AT_EXECFN));
    return started != nullptr && *started != '\0' ? started : "standin";
}

bool isTerminal(int stream) { return isatty(stream) != 0; }

void reportCrashes() {}

#endif
