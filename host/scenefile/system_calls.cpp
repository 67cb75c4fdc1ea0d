// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
#include "scenefile/system_calls.h"

#include <chrono>
#include <cstdio>
#include <random>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
// POSIX leaves this declaration to the program; start() passes it on so that a worker gets this
// process's environment.
extern char **environ;
#endif

SystemFile::~SystemFile() { close(); }

// The source is left at -1, so its destructor closes nothing and the handle has one owner.
SystemFile::SystemFile(SystemFile &&other) noexcept : handle_(other.handle_) { other.handle_ = -1; }

SystemFile &SystemFile::operator=(SystemFile &&other) noexcept {
    // Without this check a self-move would close the file and keep only -1.
    if (this != &other) {
        close();
        handle_ = other.handle_;
        other.handle_ = -1;
    }
    return *this;
}

std::string unpredictableName() {
    std::random_device device;
    // Two 32-bit draws fill the 64 bits, one in the upper half and one in the lower.
    uint64_t value = (static_cast<uint64_t>(device()) << 32) ^ device();
    // The multiplier is odd, so different clock values stay different modulo 2^64, while their low
    // bits spread into the high ones.
    value ^= static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) * 0x9e3779b97f4a7c15ull;
    // Sixteen digits and the final NUL; %016llx pads with zeros, so 0xab becomes fourteen zeros
    // and "ab".
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

#ifdef _WIN32

namespace {

HANDLE handleOf(intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

std::string systemReason() {
    // Read before anything else, since a later system call may replace the thread's last error.
    DWORD code = GetLastError();
    char text[512] = "";
    // With no argument list to fill them from, inserts such as %1 in the message must be left as
    // they are.
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text, sizeof text,
                   nullptr);
    std::string reason = text;
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == '.')) reason.pop_back();
    return reason.empty() ? "error " + std::to_string(code) : reason;
}

// Returns false so that a caller can end with "call || fail(error)". It must come straight after
// the failed call, before any clean-up that could change the last error.
bool fail(std::string *error) {
    *error = systemReason();
    return false;
}

// Quoted as the C runtime splits a command line again.
std::string quoted(const std::string &argument) {
    // Backslashes are literal when no quote follows, so such text passes unchanged. An empty
    // argument still needs its quotes, or it would vanish from the command line.
    if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) return argument;
    std::string text = "\"";
    size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes count as escapes only before a quote: there each is doubled and one more
        // escapes the quote itself, so one backslash and a quote become three backslashes and a
        // quote. Before any other character they go out as they came.
        text.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        text += c;
    }
    text.append(backslashes * 2, '\\');
    return text + "\"";
}

}  // namespace

void SystemFile::close() {
    if (handle_ != -1) CloseHandle(handleOf(handle_));
    handle_ = -1;
}

bool SystemFile::write(const char *data, size_t size, std::string *error) {
    while (size > 0) {
        // WriteFile counts in 32 bits, so a large block goes out in pieces of at most 1 GiB; the
        // loop also carries on after a short write.
        DWORD chunk = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size), written = 0;
        if (!WriteFile(handleOf(handle_), data, chunk, &written, nullptr)) return fail(error);
        data += written;
        size -= written;
    }
    return true;
}

bool SystemFile::flushToDisk(std::string *error) { return FlushFileBuffers(handleOf(handle_)) || fail(error); }

bool SystemFile::readWhole(std::string *content, std::string *error) {
    content->clear();
    SetFilePointer(handleOf(handle_), 0, nullptr, FILE_BEGIN);
    char buffer[4096];
    DWORD got = 0;
    // Ends at the end of the file or once 1 MiB is gathered; a longer file gives its beginning,
    // and the result is still true.
    do {
        if (!ReadFile(handleOf(handle_), buffer, sizeof buffer, &got, nullptr)) return fail(error);
        content->append(buffer, got);
    } while (got > 0 && content->size() < (1u << 20));
    return true;
}

bool SystemFile::truncate(std::string *error) {
    // SetEndOfFile cuts at the current position, so the move to the start has to come first.
    SetFilePointer(handleOf(handle_), 0, nullptr, FILE_BEGIN);
    return SetEndOfFile(handleOf(handle_)) || fail(error);
}

CreateResult createNewFile(const std::string &path, SystemFile *file, std::string *error) {
    // CREATE_NEW tests for the name and makes the file in one step, and share mode 0 keeps other
    // opens out until the handle is closed.
    HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        DWORD code = GetLastError();
        if (code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS) return CreateResult::Exists;
        fail(error);
        return CreateResult::Failed;
    }
    // Closed only now, so that a failed attempt leaves the caller's file as it was.
    file->close();
    file->handle_ = reinterpret_cast<intptr_t>(handle);
    return CreateResult::Created;
}

bool lockFile(const std::string &path, bool create, SystemFile *file, bool *fresh, std::string *error) {
    error->clear();
    EntryKind kind = entryKind(path);
    if (kind == EntryKind::Folder || kind == EntryKind::Link || kind == EntryKind::Other) {
        *error = "not a regular file";
        return false;
    }
    // A file opened with no sharing is this process's alone until closed.
    // One made new (never through a link) may be written; one that was
    // there is only read, since a link the system does not show may lead
    // to someone else's file.
    int denied = 0;
    // Each round tries to make the file if asked, then to open the one there. Neither open shares
    // reading or writing, so a second process gets a sharing violation and tries again until the
    // holder closes.
    for (;;) {
        HANDLE handle = INVALID_HANDLE_VALUE;
        *fresh = create;
        if (create) {
            // DELETE access lets removeLockFile mark this handle's file for deletion, and
            // FILE_SHARE_DELETE lets the entry be replaced or removed while it is held.
            handle = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_DELETE, nullptr,
                                 CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        }
        if (handle == INVALID_HANDLE_VALUE) {
            *fresh = false;
            handle = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
        }
        if (handle != INVALID_HANDLE_VALUE) {
            // A path can also open a device or a pipe, which the earlier look at the entry need
            // not have caught if it changed since.
            if (GetFileType(handle) != FILE_TYPE_DISK) {
                CloseHandle(handle);
                *error = "not a regular file";
                return false;
            }
            file->close();
            file->handle_ = reinterpret_cast<intptr_t>(handle);
            return true;
        }
        DWORD code = GetLastError();
        // Access is denied for a while too when its last holder deletes it.
        if (code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION ||
            (code == ERROR_ACCESS_DENIED && ++denied < 400) ||
            (create && (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) && ++denied < 400)) {
            // Sharing and lock violations are waited out without limit. Access denied and, with
            // create, a file gone between the two opens share one count: 399 retries of 5 ms,
            // about two seconds, before the error is reported.
            Sleep(5);
            continue;
        }
        if (!create && (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND)) return false;
        return fail(error);
    }
}

EntryKind entryKind(const std::string &path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        // A fifo has no attributes, yet it is there.
        DWORD code = GetLastError();
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return EntryKind::Missing;
    } else if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        // Tested before the folder bit, since a link to a folder carries both attributes.
        return EntryKind::Link;
    } else if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        return EntryKind::Folder;
    }
    // Opened for reading and writing, a fifo does not wait for its other
    // end; a file that cannot be opened so is still a file.
    HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    // With known attributes a refused open still means a file, for instance one that is read-only;
    // without them nothing shows that an entry exists.
    if (handle == INVALID_HANDLE_VALUE) return attributes == INVALID_FILE_ATTRIBUTES ? EntryKind::Missing : EntryKind::File;
    DWORD type = GetFileType(handle);
    CloseHandle(handle);
    return type == FILE_TYPE_DISK ? EntryKind::File : EntryKind::Other;
}

// Deleting a path may act on what a link there leads to, so a file not made
// here is first replaced by a new empty one: replacing acts on the entry.
bool replaceByFreshFile(const std::string &path, SystemFile *file) {
    // In the same folder, so that the move below stays on one volume; MoveFileExA is not told to
    // copy across volumes.
    std::string fresh = path + "." + unpredictableName() + ".vacuize-tmp";
    HANDLE handle = CreateFileA(fresh.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_DELETE, nullptr,
                                CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    if (!MoveFileExA(fresh.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        CloseHandle(handle);
        DeleteFileA(fresh.c_str());
        return false;
    }
    // The old file is held until its entry is replaced and the new one from its creation, so the
    // path never names an unheld file in between.
    file->close();
    file->handle_ = reinterpret_cast<intptr_t>(handle);
    return true;
}

bool renewLockFile(const std::string &path, SystemFile *file, std::string *error) {
    return replaceByFreshFile(path, file) || fail(error);
}

void removeLockFile(const std::string &path, SystemFile *file, bool fresh) {
    // A handle that was only read has no DELETE access, so a fresh file has to take its place
    // first. If that fails, the lock is let go and the entry stays.
    if (!fresh && !replaceByFreshFile(path, file)) {
        file->close();
        return;
    }
    // Marked for deletion while still held, so that it goes as the handle
    // closes: a close then a delete would let another process open it in
    // between, and hold a lock whose file is being deleted.
    FILE_DISPOSITION_INFO disposition = {TRUE};
    SetFileInformationByHandle(reinterpret_cast<HANDLE>(file->handle_), FileDispositionInfo, &disposition,
                               sizeof disposition);
    file->close();
}

bool replaceEntry(const std::string &from, const std::string &to, std::string *error) {
    // Write-through makes the call return only once the move is on the disk, which is why
    // flushFolder has nothing to do here.
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) || fail(error);
}

bool removeEntry(const std::string &path) { return DeleteFileA(path.c_str()) != 0; }

void flushFolder(const std::string &) {}

void copyPermissions(const std::string &, const SystemFile &) {}

bool isTerminal(int stream) { return _isatty(stream) != 0; }

unsigned processorCount() {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwNumberOfProcessors > 0 ? info.dwNumberOfProcessors : 1;
}

void pauseBriefly() { Sleep(10); }

std::string programPath() {
    char path[MAX_PATH] = "";
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    // A result equal to the buffer size means the path was cut, so the bare program name is used
    // instead.
    return length == 0 || length == sizeof path ? "standin.exe" : std::string(path, length);
}

WorkerProcess::~WorkerProcess() {
    // The read ends close before the wait: a worker blocked on a full pipe then gets a write error
    // instead of keeping this process waiting for ever.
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
    if (!CreatePipe(&outRead, &outWrite, &inherited, 0)) return fail(error);
    if (!CreatePipe(&errRead, &errWrite, &inherited, 0)) {
        CloseHandle(outRead);
        CloseHandle(outWrite);
        return fail(error);
    }
    // The pipes were made inheritable for the sake of the write ends. A read end copied into the
    // worker would keep the pipe open after this side closes its own.
    SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
    std::string line;
    // CreateProcessA takes one string, so the arguments "a b" and "c" are joined with only the
    // first in quotes, and the worker splits them as they were.
    for (const std::string &argument : arguments) line += (line.empty() ? "" : " ") + quoted(argument);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = outWrite;
    startup.hStdError = errWrite;
    PROCESS_INFORMATION started = {};
    // The first argument is both the program to run and the worker's own first argument, so the
    // list must not be empty. The command line has to be a writable buffer.
    BOOL ok = CreateProcessA(arguments[0].c_str(), &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                             &started);
    // The reason is taken before the handles are closed, since closing could change the last
    // error.
    if (!ok) fail(error);
    // A pipe ends only when its last write handle closes; kept open here, these would hide the
    // worker's end from readAvailable.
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
    // A reference, so that setting it to -1 at the end of the stream reaches the member and later
    // calls return false at once.
    intptr_t &pipe = stream == 1 ? output_ : errors_;
    if (pipe == -1) return false;
    DWORD available = 0;
    // Peeking fails once the worker's end is closed and the pipe is empty; any failure is taken as
    // the end of the stream.
    if (!PeekNamedPipe(handleOf(pipe), nullptr, 0, nullptr, &available, nullptr)) {
        CloseHandle(handleOf(pipe));
        pipe = -1;
        return false;
    }
    while (available > 0) {
        char buffer[4096];
        DWORD got = 0;
        // Never asks for more than the peek reported, so ReadFile has no need to wait: 5000 bytes
        // are read as 4096 and then 904.
        DWORD wanted = available < sizeof buffer ? available : sizeof buffer;
        if (!ReadFile(handleOf(pipe), buffer, wanted, &got, nullptr) || got == 0) break;
        into->append(buffer, got);
        available -= got;
    }
    return true;
}

int WorkerProcess::wait() {
    // Both streams must have been read to their end first, or a worker stuck on a full pipe would
    // never exit.
    WaitForSingleObject(handleOf(process_), INFINITE);
    DWORD code = 3;
    GetExitCodeProcess(handleOf(process_), &code);
    // Codes 0 to 3 pass through; anything larger, such as the 0xC0000005 of an access violation,
    // becomes 3.
    return code <= 3 ? static_cast<int>(code) : 3;
}

#else

namespace {

// Has to follow the failed call directly, since errno may be changed by the next one.
bool fail(std::string *error) {
    *error = std::strerror(errno);
    return false;
}

}  // namespace

void SystemFile::close() {
    if (handle_ != -1) ::close(static_cast<int>(handle_));
    handle_ = -1;
}

bool SystemFile::write(const char *data, size_t size, std::string *error) {
    while (size > 0) {
        ssize_t written = ::write(static_cast<int>(handle_), data, size);
        if (written < 0 && errno == EINTR) continue;
        // Zero counts as a failure too, so that a write making no progress cannot loop for ever.
        if (written <= 0) return fail(error);
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

bool SystemFile::flushToDisk(std::string *error) { return fsync(static_cast<int>(handle_)) == 0 || fail(error); }

bool SystemFile::readWhole(std::string *content, std::string *error) {
    content->clear();
    if (lseek(static_cast<int>(handle_), 0, SEEK_SET) < 0) return fail(error);
    char buffer[4096];
    // Only small files are read whole; a bigger one is not of ours.
    while (content->size() < (1u << 20)) {
        ssize_t got = ::read(static_cast<int>(handle_), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return fail(error);
        if (got == 0) break;
        content->append(buffer, static_cast<size_t>(got));
    }
    return true;
}

bool SystemFile::truncate(std::string *error) {
    if (ftruncate(static_cast<int>(handle_), 0) != 0) return fail(error);
    // ftruncate does not move the file position: after 100 bytes written, the next write would
    // start at 100 and leave zeros before it.
    return lseek(static_cast<int>(handle_), 0, SEEK_SET) >= 0 || fail(error);
}

CreateResult createNewFile(const std::string &path, SystemFile *file, std::string *error) {
    // O_EXCL with O_CREAT neither opens an existing file nor follows a link.
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EEXIST) return CreateResult::Exists;
        fail(error);
        return CreateResult::Failed;
    }
    file->close();
    file->handle_ = fd;
    return CreateResult::Created;
}

// Opens the file, checks it, waits for the lock, then checks that the path still names the locked
// file. If it does not, everything starts again with whatever stands there now.
bool lockFile(const std::string &path, bool create, SystemFile *file, bool *fresh, std::string *error) {
    error->clear();
    *fresh = true;
    for (;;) {
        // Non-blocking, so that a fifo in its place cannot hang the open.
        int flags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (create ? O_CREAT : 0);
        // O_CLOEXEC keeps the descriptor out of the workers; a copy there would hold the lock on
        // after this process had ended.
        int fd = open(path.c_str(), flags, 0666);
        if (fd < 0) {
            if (!create && errno == ENOENT) return false;
            // ELOOP is how O_NOFOLLOW reports a link as the last part of the path; the plain
            // system text would not say so.
            if (errno == ELOOP) *error = "a link, not a regular file";
            return error->empty() ? fail(error) : false;
        }
        // A second name would make it someone else's file too.
        struct stat opened;
        if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_nlink > 1) {
            ::close(fd);
            *error = "not a regular file of its own";
            return false;
        }
        while (flock(fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                ::close(fd);
                return fail(error);
            }
        }
        // The last holder may have removed it while this process waited.
        struct stat named;
        // Device and inode together identify a file. A lock on a file that lost its name protects
        // nothing, since the next process would make and lock another one.
        if (lstat(path.c_str(), &named) == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
            // Only the open needed to be non-blocking.
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            file->close();
            file->handle_ = fd;
            return true;
        }
        ::close(fd);
    }
}

bool renewLockFile(const std::string &, SystemFile *, std::string *) { return true; }

void removeLockFile(const std::string &path, SystemFile *file, bool) {
    std::string ignored;
    // Emptied first, so that a file that cannot be unlinked is left without its old content.
    file->truncate(&ignored);
    // Unlinked while still locked: a process waking in lockFile then finds that the path no longer
    // names its file and tries again. Closed first, that process could pass the check and then
    // lose the entry it holds.
    unlink(path.c_str());
    file->close();
}

EntryKind entryKind(const std::string &path) {
    struct stat entry;
    // lstat looks at the link itself, so a link that leads nowhere is a Link and not Missing.
    if (lstat(path.c_str(), &entry) != 0) return EntryKind::Missing;
    if (S_ISLNK(entry.st_mode)) return EntryKind::Link;
    if (S_ISDIR(entry.st_mode)) return EntryKind::Folder;
    return S_ISREG(entry.st_mode) ? EntryKind::File : EntryKind::Other;
}

bool replaceEntry(const std::string &from, const std::string &to, std::string *error) {
    // rename swaps the entry in one step, so others see the old file or the new one; both paths
    // must be on the same file system.
    return rename(from.c_str(), to.c_str()) == 0 || fail(error);
}

bool removeEntry(const std::string &path) { return unlink(path.c_str()) == 0; }

void flushFolder(const std::string &folder) {
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    // A rename changes the folder and not the file, so flushing the file alone would not make its
    // new name last.
    fsync(fd);
    ::close(fd);
}

void copyPermissions(const std::string &from, const SystemFile &to) {
    struct stat existing;
    // Follows a link, unlike entryKind, so the permissions come from the file it leads to.
    if (stat(from.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
        // The mask drops the file type and keeps the rest, 0100644 giving 0644. Unlike the mode
        // given to open, this one is not reduced by the umask.
        fchmod(static_cast<int>(to.handle_), existing.st_mode & 07777);
    }
}

bool isTerminal(int stream) { return isatty(stream) != 0; }

unsigned processorCount() {
    long count = sysconf(_SC_NPROCESSORS_ONLN);
    return count > 0 ? static_cast<unsigned>(count) : 1;
}

void pauseBriefly() { usleep(10000); }

std::string programPath() {
    char path[4096];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    // readlink adds no NUL and cuts a long path silently, so the length is used and a full buffer
    // counts as cut.
    return length <= 0 || length == static_cast<ssize_t>(sizeof path) ? "standin" : std::string(path, length);
}

WorkerProcess::~WorkerProcess() {
    if (output_ != -1) ::close(static_cast<int>(output_));
    if (errors_ != -1) ::close(static_cast<int>(errors_));
    // Collects the exit status, without which the ended worker would stay as a zombie. After a
    // successful wait() process_ is -1 and nothing is left to collect.
    if (process_ != -1) waitpid(static_cast<pid_t>(process_), nullptr, 0);
}

bool WorkerProcess::start(const std::vector<std::string> &arguments, std::string *error) {
    int out[2], err[2];
    // Close-on-exec keeps these ends out of other workers; a write end inherited by one of them
    // would hold back the end of this stream.
    if (pipe2(out, O_CLOEXEC) != 0) return fail(error);
    if (pipe2(err, O_CLOEXEC) != 0) {
        ::close(out[0]);
        ::close(out[1]);
        return fail(error);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copies made as 1 and 2 do not carry close-on-exec, so they alone outlive the start of
    // the program.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    std::vector<char *> argv;
    // The pointers lead into arguments, which has to stay unchanged until the spawn returns.
    for (const std::string &argument : arguments) argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn returns its error number instead of setting errno, so the reason comes from code
    // and not through fail.
    int code = posix_spawn(&pid, arguments[0].c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    if (code != 0) {
        ::close(out[0]);
        ::close(err[0]);
        *error = std::strerror(code);
        return false;
    }
    process_ = pid;
    output_ = out[0];
    errors_ = err[0];
    // Only the read ends stop blocking; the worker's write ends are separate and still wait when
    // the pipe is full.
    fcntl(out[0], F_SETFL, fcntl(out[0], F_GETFL) | O_NONBLOCK);
    fcntl(err[0], F_SETFL, fcntl(err[0], F_GETFL) | O_NONBLOCK);
    return true;
}

bool WorkerProcess::readAvailable(int stream, std::string *into) {
    intptr_t &pipe = stream == 1 ? output_ : errors_;
    // Reads until the pipe is empty for now, which gives true, or until its end or an error, which
    // closes it and gives false.
    while (pipe != -1) {
        char buffer[4096];
        ssize_t got = ::read(static_cast<int>(pipe), buffer, sizeof buffer);
        if (got > 0) {
            into->append(buffer, static_cast<size_t>(got));
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        ::close(static_cast<int>(pipe));
        pipe = -1;
    }
    return false;
}

int WorkerProcess::wait() {
    int status = 0;
    while (waitpid(static_cast<pid_t>(process_), &status, 0) < 0) {
        if (errno != EINTR) return 3;
    }
    // The ID is free for reuse once collected, so the destructor must not wait for it again.
    process_ = -1;
    // A worker ended by a signal has no exit code and counts as a crash.
    if (!WIFEXITED(status)) return 3;
    int code = WEXITSTATUS(status);
    return code <= 3 ? code : 3;
}

#endif
