// Part of the stand-in host's platform/: every call to the operating system, one file a concern.
#include "platform/program.h"

#include <cstdio>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <sys/auxv.h>
#include <unistd.h>
#endif

std::string programFolder() {
    std::string path = programPath();
    std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::string programFileName() {
    std::string path = programPath();
    return path.substr(path.find_last_of("/\\") + 1);
}

#ifdef _WIN32

std::string programPath() {
    char path[MAX_PATH] = "";
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    return length == 0 || length == sizeof path ? "standin.exe" : std::string(path, length);
}

bool isTerminal(int stream) { return _isatty(stream) != 0; }

namespace {

LONG WINAPI endOnCrash(EXCEPTION_POINTERS *crash) {
    std::fprintf(stderr, "standin: crashed with exception 0x%08lx\n",
                 static_cast<unsigned long>(crash->ExceptionRecord->ExceptionCode));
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

std::string programPath() {
    char path[4096];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    if (length > 0 && length < static_cast<ssize_t>(sizeof path)) return std::string(path, length);
    // A chroot or a sandbox may have no /proc: the path it was started by
    // still finds the module beside it.
    const char *started = reinterpret_cast<const char *>(getauxval(AT_EXECFN));
    return started != nullptr && *started != '\0' ? started : "standin";
}

bool isTerminal(int stream) { return isatty(stream) != 0; }

void reportCrashes() {}

#endif
