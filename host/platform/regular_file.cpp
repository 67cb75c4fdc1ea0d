// Part of the stand-in host's platform/: every call to the operating system, one file a concern.
#include "platform/regular_file.h"

#include <cerrno>
#include <climits>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include "platform/call_faults.h"
#include "platform/files.h"

#ifdef _WIN32
#include <io.h>

#include "platform/windows_text.h"
#else
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
using FileStatus = struct _stat64;
int statusOfDescriptor(int descriptor, FileStatus *status) { return _fstat64(descriptor, status); }
int openForReading(const std::string &path) {
    // Binary mode keeps line endings and Ctrl-Z bytes as they are in the file. The descriptor is
    // not inheritable, so worker processes do not get it.
    return _wopen(widePath(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}
bool isFolder(const FileStatus &status) { return (status.st_mode & _S_IFMT) == _S_IFDIR; }
bool isRegular(const FileStatus &status) { return (status.st_mode & _S_IFMT) == _S_IFREG; }
#else
using FileStatus = struct stat;
int statusOfDescriptor(int descriptor, FileStatus *status) { return ::fstat(descriptor, status); }
// Non-blocking, so that a fifo put in place after the check cannot hold the
// open; the status of what was opened is checked again.
int openForReading(const std::string &path) { return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY); }
bool isFolder(const FileStatus &status) { return S_ISDIR(status.st_mode); }
bool isRegular(const FileStatus &status) { return S_ISREG(status.st_mode); }
#endif

// Other takes in whatever is neither folder nor regular file, and whyNotRegular() refuses it.
EntryKind kindOf(const FileStatus &status) {
    return isFolder(status) ? EntryKind::Folder : isRegular(status) ? EntryKind::File : EntryKind::Other;
}

// Empty when the kind may be read; a missing file is left to the open,
// which says why.
std::string whyNotRegular(const std::string &path, EntryKind kind) {
    if (kind == EntryKind::Folder) return path + " is a folder, not a file";
    if (kind == EntryKind::Other) return path + " is not a regular file (a fifo or a device?); only regular files are read";
    return "";
}

}  // namespace

RegularFile::~RegularFile() {
#ifdef _WIN32
    if (descriptor_ >= 0) _close(descriptor_);
#else
    if (descriptor_ >= 0) ::close(descriptor_);
#endif
}

// The kind is checked twice: by path, so that a fifo or device is normally not even opened, and by
// descriptor, because the path may name something else by the time it is opened. When the second
// check refuses, the descriptor stays open until the destructor closes it.
bool RegularFile::open(const std::string &path, std::string *error) {
    *error = whyNotRegular(path, entryKind(path, Links::Followed));
    if (!error->empty()) return false;
    descriptor_ = callFails(SystemCall::Open) ? -1 : openForReading(path);
    FileStatus status;
    // The order matters: the status is asked for only with a valid descriptor, and errno must
    // still be that of the failed step when the message is built.
    if (descriptor_ < 0 || callFails(SystemCall::Status) || statusOfDescriptor(descriptor_, &status) != 0) {
        *error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    *error = whyNotRegular(path, kindOf(status));
    size_ = status.st_size > 0 ? static_cast<uint64_t>(status.st_size) : 0;
    return error->empty();
}

long long RegularFile::read(void *buffer, size_t count) {
    // Keeps the result within the int that _read returns: a request for 3000000000 bytes is cut to
    // 1073741823. Fewer bytes than asked for is therefore no sign of the end; only 0 is.
    if (count > INT_MAX / 2) count = INT_MAX / 2;
    for (;;) {
#ifdef _WIN32
        int got = callFails(SystemCall::Read) ? -1 : _read(descriptor_, buffer, static_cast<unsigned>(count));
#else
        ssize_t got = callFails(SystemCall::Read) ? -1 : ::read(descriptor_, buffer, count);
#endif
        if (got >= 0) return static_cast<long long>(got);
        if (errno == EINTR) continue;
        // Kept here because later calls may change errno before lastError() is asked.
        error_ = errno;
        return -1;
    }
}

bool RegularFile::seek(uint64_t offset) {
    // A larger offset would turn negative in the signed type the system call takes.
    if (offset > static_cast<uint64_t>(LLONG_MAX)) return false;
#ifdef _WIN32
    long long at = callFails(SystemCall::Seek) ? -1 : _lseeki64(descriptor_, static_cast<long long>(offset), SEEK_SET);
#else
    off_t at = callFails(SystemCall::Seek) ? -1 : ::lseek(descriptor_, static_cast<off_t>(offset), SEEK_SET);
#endif
    if (at < 0) error_ = errno;
    // An offset beyond the end of the file is accepted as well; the next read there returns 0.
    return at >= 0;
}

std::string RegularFile::lastError() const { return std::strerror(error_); }

// On a failed open, content is left untouched; on a failed read it holds the part read so far. The
// file is closed on every return by its destructor.
bool readRegularFile(const std::string &path, std::string *content, std::string *error) {
    RegularFile file;
    if (!file.open(path, error)) return false;
    content->clear();
    char buffer[1 << 16];
    for (;;) {
        long long got = file.read(buffer, sizeof buffer);
        // The end is found by reading, not from size(), so a file that grows or shrinks meanwhile
        // is still read to its actual end.
        if (got == 0) return true;
        if (got < 0) {
            *error = "cannot read " + path + ": " + file.lastError();
            return false;
        }
        content->append(buffer, static_cast<size_t>(got));
    }
}
