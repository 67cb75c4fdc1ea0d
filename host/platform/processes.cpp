// Part of the stand-in host's platform/: every call to the operating system, one file a concern.
#include "platform/processes.h"

#include "platform/call_faults.h"
#include "platform/system_reason.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/windows_text.h"
#else
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif
// POSIX leaves it to the program to declare this; execve() below passes it on, so a worker gets
// the environment of its parent.
extern char **environ;
#endif

#ifdef _WIN32

namespace {

// Quoted as CommandLineToArgvW (and the C runtime) split a command line again.
std::string quoted(const std::string &argument) {
    // An empty argument must be quoted too, or it would vanish from the command line and shift
    // those after it.
    if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) return argument;
    std::string text = "\"";
    size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are special only before a quote, so the count is held back until the next
        // character is known. For a\"b, one backslash precedes the quote, so 1 * 2 + 1 = 3 are
        // written and the result is "a\\\"b"; in a\b c the single one stays single.
        text.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        text += c;
    }
    text.append(backslashes * 2, '\\');
    return text + "\"";
}

// Every worker is in this job, which ends them all when the last handle to
// it closes: when the starting process ends, however it ends.
HANDLE workerJob() {
    // Made once, on the first call, and deliberately not closed anywhere here: closing the last
    // handle would end the running workers. It is null when the job could not be made, which
    // start() checks.
    static HANDLE job = [] {
        HANDLE made = CreateJobObjectW(nullptr, nullptr);
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        if (made) SetInformationJobObject(made, JobObjectExtendedLimitInformation, &limits, sizeof limits);
        return made;
    }();
    return job;
}

}  // namespace

unsigned workerLimit() { return 1u << 16; }

unsigned processorCount() {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwNumberOfProcessors > 0 ? info.dwNumberOfProcessors : 1;
}

void pauseBriefly() { Sleep(10); }

// The pipes are closed before the wait: a worker blocked on writing to a full pipe then gets an
// error instead of keeping this wait from ending.
WorkerProcess::~WorkerProcess() {
    if (output_ != -1) CloseHandle(handleOf(output_));
    if (errors_ != -1) CloseHandle(handleOf(errors_));
    if (process_ != -1) {
        WaitForSingleObject(handleOf(process_), INFINITE);
        CloseHandle(handleOf(process_));
    }
}

bool WorkerProcess::start(const std::vector<std::string> &arguments, std::string *error) {
    SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
    HANDLE outRead, outWrite, errRead, errWrite;
    if (callFails(SystemCall::Pipe) || !CreatePipe(&outRead, &outWrite, &inherited, 0)) return failWithReason(error);
    if (callFails(SystemCall::Pipe) || !CreatePipe(&errRead, &errWrite, &inherited, 0)) {
        CloseHandle(outRead);
        CloseHandle(outWrite);
        return failWithReason(error);
    }
    // Both ends were created inheritable. A worker that held a read end would keep its own pipe
    // open after this process closed it.
    SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
    std::string line;
    for (const std::string &argument : arguments) line += (line.empty() ? "" : " ") + quoted(argument);
    // CreateProcessW may change the command line in place, so it needs a writable buffer of its
    // own.
    std::wstring wideLine = wideText(line);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = outWrite;
    startup.hStdError = errWrite;
    PROCESS_INFORMATION started = {};
    // Started suspended, so that it runs no instruction outside the job.
    BOOL ok = !callFails(SystemCall::Spawn) &&
              CreateProcessW(widePath(arguments[0]).c_str(), &wideLine[0], nullptr, nullptr, TRUE, CREATE_SUSPENDED,
                             nullptr, nullptr, &startup, &started);
    if (ok && workerJob()) AssignProcessToJobObject(workerJob(), started.hProcess);
    if (ok) ResumeThread(started.hThread);
    // The reason is taken before the handles are closed, as those calls may replace the last
    // error.
    if (!ok) failWithReason(error);
    // This process must give up its copies of the write ends: while one is open, the pipe does not
    // break when the worker ends, and readAvailable() would never report the end.
    CloseHandle(outWrite);
    CloseHandle(errWrite);
    if (!ok) {
        CloseHandle(outRead);
        CloseHandle(errRead);
        return false;
    }
    CloseHandle(started.hThread);
    process_ = reinterpret_cast<intptr_t>(started.hProcess);
    output_ = reinterpret_cast<intptr_t>(outRead);
    errors_ = reinterpret_cast<intptr_t>(errRead);
    return true;
}

bool WorkerProcess::readAvailable(int stream, std::string *into) {
    intptr_t &pipe = stream == 1 ? output_ : errors_;
    if (pipe == -1) return false;
    DWORD available = 0;
    if (callFails(SystemCall::Read) || !PeekNamedPipe(handleOf(pipe), nullptr, 0, nullptr, &available, nullptr)) {
        // The end of the stream is a broken pipe, not a failure.
        if (GetLastError() != ERROR_BROKEN_PIPE) failWithReason(&failure_);
        CloseHandle(handleOf(pipe));
        pipe = -1;
        return false;
    }
    // No more is asked for than the peek reported, so ReadFile does not block. With 10000 bytes
    // waiting and full reads, the requests are 4096, 4096 and 1808.
    while (available > 0) {
        char buffer[4096];
        DWORD got = 0;
        DWORD wanted = available < sizeof buffer ? available : sizeof buffer;
        if (!ReadFile(handleOf(pipe), buffer, wanted, &got, nullptr) || got == 0) break;
        into->append(buffer, got);
        available -= got;
    }
    return true;
}

// Codes 0 to 3 pass through and anything larger becomes 3, such as 0xC0000005 after an access
// violation. The handle stays open until the destructor, whose second wait then returns at once.
int WorkerProcess::wait() {
    if (callFails(SystemCall::Wait) || WaitForSingleObject(handleOf(process_), INFINITE) == WAIT_FAILED) {
        failWithReason(&failure_);
        return 3;
    }
    // Preset, so that a failed query also counts as a crash.
    DWORD code = 3;
    GetExitCodeProcess(handleOf(process_), &code);
    return code <= 3 ? static_cast<int>(code) : 3;
}

void WorkerProcess::kill() {
    if (process_ != -1) TerminateProcess(handleOf(process_), 3);
}

#else

unsigned processorCount() {
    long count = sysconf(_SC_NPROCESSORS_ONLN);
    return count > 0 ? static_cast<unsigned>(count) : 1;
}

void pauseBriefly() { usleep(10000); }

WorkerProcess::~WorkerProcess() {
    if (output_ != -1) ::close(static_cast<int>(output_));
    if (errors_ != -1) ::close(static_cast<int>(errors_));
    // Collects the exit status of a worker nobody waited for, which would otherwise remain as a
    // zombie. After a successful wait() process_ is -1 and this is skipped.
    if (process_ != -1) waitpid(static_cast<pid_t>(process_), nullptr, 0);
}

namespace {

// In the new process, before it runs the worker: only calls that are safe
// between fork and exec.
[[noreturn]] void becomeWorker(char *const *argv, int out, int err, pid_t parent) {
#ifdef __linux__
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent may have died before the line above took effect.
    if (getppid() != parent) _exit(3);
#else
    (void)parent;
#endif
    // The pipe descriptors are close-on-exec, but the copies dup2 makes are not, so the worker
    // keeps just its streams 1 and 2 of them.
    if (dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(3);
    // Returns only on failure. _exit() then leaves without running the exit handlers or flushing
    // the stdio buffers copied from the parent.
    execve(argv[0], argv, environ);
    _exit(3);
}

// Adds the flag to those already set. It is applied to the read ends alone, so a worker's own
// writes still block when its pipe is full.
bool readsWithoutWaiting(int fd) {
    int flags = callFails(SystemCall::FileControl) ? -1 : fcntl(fd, F_GETFL);
    return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

}  // namespace

unsigned workerLimit() {
    struct rlimit limit;
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 1u << 16;
    // Four descriptors a worker while it starts; some kept for the batch's own files.
    rlim_t spare = limit.rlim_cur > 32 ? limit.rlim_cur - 32 : 0;
    // With a limit of 1024, (1024 - 32) / 4 gives 248 workers; with 32 or less the quotient is 0
    // and one worker is still allowed. The cap is 65536, as for no limit.
    return spare / 4 > 0 ? static_cast<unsigned>(spare / 4 < (1u << 16) ? spare / 4 : (1u << 16)) : 1;
}

bool WorkerProcess::start(const std::vector<std::string> &arguments, std::string *error) {
    int out[2], err[2];
    if (callFails(SystemCall::Pipe) || pipe2(out, O_CLOEXEC) != 0) return failWithReason(error);
    if (callFails(SystemCall::Pipe) || pipe2(err, O_CLOEXEC) != 0) {
        ::close(out[0]);
        ::close(out[1]);
        return failWithReason(error);
    }
    // The batch reads its workers' pipes without waiting on any one of them.
    if (!readsWithoutWaiting(out[0]) || !readsWithoutWaiting(err[0])) {
        failWithReason(error);
        for (int fd : {out[0], out[1], err[0], err[1]}) ::close(fd);
        return false;
    }
    // Built before fork(), because allocating memory in the child is not safe there. The pointers
    // lead into arguments, which outlives their use.
    std::vector<char *> argv;
    for (const std::string &argument : arguments) argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    // Taken before fork(), so that the child can tell whether it still has the same parent.
    pid_t parent = getpid();
    pid_t pid = callFails(SystemCall::Spawn) ? -1 : fork();
    if (pid == 0) becomeWorker(argv.data(), out[1], err[1], parent);
    // Saved at once, since the close calls below may change errno.
    int code = errno;
    ::close(out[1]);
    ::close(err[1]);
    if (pid < 0) {
        ::close(out[0]);
        ::close(err[0]);
        *error = std::strerror(code);
        return false;
    }
    process_ = pid;
    output_ = out[0];
    errors_ = err[0];
    return true;
}

// Reads until the pipe is empty (true) or finished (false). A read error also closes the pipe and
// returns false, so only failure() tells it from a normal end.
bool WorkerProcess::readAvailable(int stream, std::string *into) {
    intptr_t &pipe = stream == 1 ? output_ : errors_;
    while (pipe != -1) {
        char buffer[4096];
        ssize_t got = callFails(SystemCall::Read) ? -1 : ::read(static_cast<int>(pipe), buffer, sizeof buffer);
        if (got > 0) {
            into->append(buffer, static_cast<size_t>(got));
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        if (got < 0) failWithReason(&failure_);
        ::close(static_cast<int>(pipe));
        pipe = -1;
    }
    return false;
}

int WorkerProcess::wait() {
    int status = 0;
    // A signal can interrupt the wait without the worker having ended, so EINTR tries again.
    while (callFails(SystemCall::Wait) || waitpid(static_cast<pid_t>(process_), &status, 0) < 0) {
        if (errno != EINTR) {
            failWithReason(&failure_);
            return 3;
        }
    }
    // The system may now give this process ID to another process; -1 keeps kill() and the
    // destructor away from it.
    process_ = -1;
    // A worker ended by a signal has no exit code and counts as a crash. Exit code 2 stays 2,
    // while 127 becomes 3.
    if (!WIFEXITED(status)) return 3;
    int code = WEXITSTATUS(status);
    return code <= 3 ? code : 3;
}

void WorkerProcess::kill() {
    // Until wait() has collected the worker its ID is not reused, so the signal cannot reach
    // another process.
    if (process_ != -1) ::kill(static_cast<pid_t>(process_), SIGKILL);
}

#endif
