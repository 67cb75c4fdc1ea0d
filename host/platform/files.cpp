// Part of the stand-in host's platform/: every call to the operating system, one file a concern.
#include "platform/files.h"

#include <chrono>
#include <cstdio>
#include <random>

#include "platform/call_faults.h"
#include "platform/system_reason.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/windows_text.h"
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

// Owns one operating system file handle per object and offers path operations beside it, with one
// implementation for Windows and one for POSIX. The handle is kept as an integer in which -1 means
// none; both versions of close() put it back to -1, so closing again does nothing. createNewFile
// puts a new handle into a SystemFile, and write, readWhole and truncate then share that handle's
// file position. System failures that carry a reason go through failWithReason.
SystemFile::~SystemFile() { close(); }

// The source is left with -1, or its destructor would close the handle that now belongs to this
// object.
SystemFile::SystemFile(SystemFile &&other) noexcept : handle_(other.handle_) { other.handle_ = -1; }

SystemFile &SystemFile::operator=(SystemFile &&other) noexcept {
    // Without this test a move onto itself would close the file and keep only -1.
    if (this != &other) {
        close();
        handle_ = other.handle_;
        other.handle_ = -1;
    }
    return *this;
}

namespace {

EntryKind unknownKind(std::string *reason) {
    if (reason) *reason = lastSystemReason();
    return EntryKind::Unknown;
}

}  // namespace

std::string unpredictableName() {
    std::random_device device;
    uint64_t value = (static_cast<uint64_t>(device()) << 32) ^ device();
    // Mixing in the clock makes names differ even if the random device repeats its values. The
    // multiplication carries changes in the low clock bits up into the high ones, and XOR takes
    // nothing away from the device's bits.
    value ^= static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) * 0x9e3779b97f4a7c15ull;
    // Sixteen digits and the closing zero; small values are padded with leading zeros, so the
    // length is fixed.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

#ifdef _WIN32

namespace {

// The second code means that a folder on the way is missing, so nothing can stand at the path
// either.
bool isNotFound(DWORD code) { return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND; }

}  // namespace

void SystemFile::close() {
    if (handle_ != -1) CloseHandle(handleOf(handle_));
    handle_ = -1;
}

bool SystemFile::write(const char *data, size_t size, std::string *error) {
    while (size > 0) {
        DWORD chunk = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size), written = 0;
        if (callFails(SystemCall::Write) || !WriteFile(handleOf(handle_), data, chunk, &written, nullptr)) {
            return failWithReason(error);
        }
        data += written;
        size -= written;
    }
    return true;
}

bool SystemFile::flushToDisk(std::string *error) {
    return (!callFails(SystemCall::FlushToDisk) && FlushFileBuffers(handleOf(handle_))) || failWithReason(error);
}

bool SystemFile::readWhole(std::string *content, std::string *error) {
    content->clear();
    if (callFails(SystemCall::Seek) || SetFilePointer(handleOf(handle_), 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) {
        return failWithReason(error);
    }
    char buffer[4096];
    DWORD got = 0;
    do {
        if (callFails(SystemCall::Read) || !ReadFile(handleOf(handle_), buffer, sizeof buffer, &got, nullptr)) {
            return failWithReason(error);
        }
        content->append(buffer, got);
    } while (got > 0 && content->size() < (1u << 20));
    return true;
}

bool SystemFile::truncate(std::string *error) {
    if (callFails(SystemCall::Seek) || SetFilePointer(handleOf(handle_), 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) {
        return failWithReason(error);
    }
    return (!callFails(SystemCall::Truncate) && SetEndOfFile(handleOf(handle_))) || failWithReason(error);
}

CreateResult createNewFile(const std::string &path, SystemFile *file, std::string *error) {
    HANDLE handle = callFails(SystemCall::Open) ? INVALID_HANDLE_VALUE
                    : CreateFileW(widePath(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        DWORD code = GetLastError();
        if (code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS) return CreateResult::Exists;
        failWithReason(error);
        return CreateResult::Failed;
    }
    file->close();
    file->handle_ = reinterpret_cast<intptr_t>(handle);
    return CreateResult::Created;
}

EntryKind entryKind(const std::string &path, Links links, std::string *reason) {
    if (callFails(SystemCall::Status)) return unknownKind(reason);
    DWORD attributes = GetFileAttributesW(widePath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        // A fifo has no attributes, yet it is there.
        if (isNotFound(GetLastError())) return EntryKind::Missing;
    } else if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) && links == Links::Kept) {
        return EntryKind::Link;
    } else if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        return EntryKind::Folder;
    }
    // Opened without access, only to ask for its type: this never waits,
    // not even on a fifo or a device, and takes no share from another
    // process (a library loaded meanwhile). A file that cannot be opened so
    // is still a file.
    HANDLE handle = CreateFileW(widePath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, links == Links::Kept ? FILE_FLAG_OPEN_REPARSE_POINT : 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        if (isNotFound(GetLastError())) return EntryKind::Missing;
        return attributes == INVALID_FILE_ATTRIBUTES ? unknownKind(reason) : EntryKind::File;
    }
    SetLastError(NO_ERROR);
    DWORD type = callFails(SystemCall::FileType) ? FILE_TYPE_UNKNOWN : GetFileType(handle);
    // FILE_TYPE_UNKNOWN is also the answer of a failed call.
    bool failed = type == FILE_TYPE_UNKNOWN && GetLastError() != NO_ERROR;
    CloseHandle(handle);
    if (failed) return unknownKind(reason);
    return type == FILE_TYPE_DISK ? EntryKind::File : EntryKind::Other;
}

// Windows refuses to replace a file that another process holds open, even
// for a moment (a scanner, or another run looking at what stands there), so
// a refusal is tried again for up to about two seconds.
bool replaceEntry(const std::string &from, const std::string &to, std::string *error) {
    std::wstring source = widePath(from), target = widePath(to);
    for (int tries = 0;; ++tries) {
        if (!callFails(SystemCall::Rename) &&
            MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            return true;
        }
        DWORD code = GetLastError();
        if ((code != ERROR_ACCESS_DENIED && code != ERROR_SHARING_VIOLATION) || tries == 400) return failWithReason(error);
        Sleep(5);
    }
}

bool removeEntry(const std::string &path) {
    return !callFails(SystemCall::Remove) && DeleteFileW(widePath(path).c_str()) != 0;
}

void flushFolder(const std::string &) {}

bool pathsHaveDrives() { return true; }

#else

void SystemFile::close() {
    if (handle_ != -1) ::close(static_cast<int>(handle_));
    handle_ = -1;
}

bool SystemFile::write(const char *data, size_t size, std::string *error) {
    while (size > 0) {
        ssize_t written = callFails(SystemCall::Write) ? -1 : ::write(static_cast<int>(handle_), data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return failWithReason(error);
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

bool SystemFile::flushToDisk(std::string *error) {
    return (!callFails(SystemCall::FlushToDisk) && fsync(static_cast<int>(handle_)) == 0) || failWithReason(error);
}

bool SystemFile::readWhole(std::string *content, std::string *error) {
    content->clear();
    if (callFails(SystemCall::Seek) || lseek(static_cast<int>(handle_), 0, SEEK_SET) < 0) return failWithReason(error);
    char buffer[4096];
    // Only small files are read whole; a bigger one is not of ours.
    while (content->size() < (1u << 20)) {
        ssize_t got = callFails(SystemCall::Read) ? -1 : ::read(static_cast<int>(handle_), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return failWithReason(error);
        if (got == 0) break;
        content->append(buffer, static_cast<size_t>(got));
    }
    return true;
}

bool SystemFile::truncate(std::string *error) {
    if (callFails(SystemCall::Truncate) || ftruncate(static_cast<int>(handle_), 0) != 0) return failWithReason(error);
    return (!callFails(SystemCall::Seek) && lseek(static_cast<int>(handle_), 0, SEEK_SET) >= 0) || failWithReason(error);
}

CreateResult createNewFile(const std::string &path, SystemFile *file, std::string *error) {
    // O_EXCL with O_CREAT neither opens an existing file nor follows a link.
    int flags = O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = callFails(SystemCall::Open) ? -1 : open(path.c_str(), flags, 0666);
    if (fd < 0) {
        if (errno == EEXIST) return CreateResult::Exists;
        failWithReason(error);
        return CreateResult::Failed;
    }
    file->close();
    file->handle_ = fd;
    return CreateResult::Created;
}

EntryKind entryKind(const std::string &path, Links links, std::string *reason) {
    struct stat entry;
    int result = callFails(SystemCall::Status)   ? -1
                 : links == Links::Kept ? lstat(path.c_str(), &entry)
                                        : stat(path.c_str(), &entry);
    if (result != 0) return errno == ENOENT || errno == ENOTDIR ? EntryKind::Missing : unknownKind(reason);
    if (S_ISLNK(entry.st_mode)) return EntryKind::Link;
    if (S_ISDIR(entry.st_mode)) return EntryKind::Folder;
    return S_ISREG(entry.st_mode) ? EntryKind::File : EntryKind::Other;
}

bool replaceEntry(const std::string &from, const std::string &to, std::string *error) {
    return (!callFails(SystemCall::Rename) && rename(from.c_str(), to.c_str()) == 0) || failWithReason(error);
}

bool removeEntry(const std::string &path) { return !callFails(SystemCall::Remove) && unlink(path.c_str()) == 0; }

void flushFolder(const std::string &folder) {
    int fd = callFails(SystemCall::Open) ? -1 : open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    if (!callFails(SystemCall::FlushToDisk)) fsync(fd);
    ::close(fd);
}

bool pathsHaveDrives() { return false; }

#endif
