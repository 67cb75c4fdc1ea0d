// Part of the stand-in host's platform/: every call to the operating system, one file a concern.
#include "platform/lock_file.h"

#include <chrono>

#include "platform/call_faults.h"
#include "platform/file_facts.h"
#include "platform/system_path.h"
#include "platform/system_reason.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/windows_text.h"
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Counts the time waited for another holder.
class Waiting {
public:
    explicit Waiting(const LockWait &wait) : wait_(wait), start_(std::chrono::steady_clock::now()) {}
    // False once the wait is over.
    bool goOn(std::string *error) {
        double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        if (waited >= 1 && !told_ && wait_.stillHeld) {
            told_ = true;
            wait_.stillHeld();
        }
        if (waited < wait_.seconds) return true;
        *error = "another run has held it for " + std::to_string(static_cast<long long>(wait_.seconds)) + " seconds";
        return false;
    }

private:
    const LockWait &wait_;
    std::chrono::steady_clock::time_point start_;
    bool told_ = false;
};

}  // namespace

#ifdef _WIN32

bool lockFile(const std::string &path, bool create, SystemFile *file, bool *fresh, std::string *error,
              const LockWait &wait) {
    error->clear();
    Waiting waiting(wait);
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
    for (;;) {
        HANDLE handle = INVALID_HANDLE_VALUE;
        *fresh = create;
        bool failed = callFails(SystemCall::Open);
        if (create && !failed) {
            handle = CreateFileW(widePath(path).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_DELETE,
                                 nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        }
        if (handle == INVALID_HANDLE_VALUE && !failed) {
            *fresh = false;
            handle = CreateFileW(widePath(path).c_str(), GENERIC_READ, FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
        }
        if (handle != INVALID_HANDLE_VALUE) {
            // A file found there is used only when it has one name and is no
            // link, also none that the system does not show as one.
            std::string reason;
            FileFacts found = *fresh ? FileFacts() : fileFacts(path, Links::Kept, &reason);
            if (found.kind == EntryKind::Unknown) {
                // It could not be looked at, which says nothing of what it is.
                CloseHandle(handle);
                *error = reason;
                return false;
            }
            SetLastError(NO_ERROR);
            DWORD type = callFails(SystemCall::FileType) ? FILE_TYPE_UNKNOWN : GetFileType(handle);
            if (type == FILE_TYPE_UNKNOWN && GetLastError() != NO_ERROR) {
                failWithReason(error);
                CloseHandle(handle);
                return false;
            }
            if (type != FILE_TYPE_DISK || (!*fresh && (found.kind != EntryKind::File || found.links != 1))) {
                CloseHandle(handle);
                *error = "not a regular file of its own";
                return false;
            }
            file->close();
            file->handle_ = reinterpret_cast<intptr_t>(handle);
            return true;
        }
        DWORD code = GetLastError();
        // Access is denied for a while too when its last holder deletes it.
        if (code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION) {
            if (!waiting.goOn(error)) return false;
            Sleep(5);
            continue;
        }
        if ((code == ERROR_ACCESS_DENIED && ++denied < 400) ||
            (create && (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) && ++denied < 400)) {
            Sleep(5);
            continue;
        }
        if (!create && (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND)) return false;
        return failWithReason(error);
    }
}

namespace {

// A name of its own in the lock file's folder, short whatever the lock's name.
std::string asideOf(const std::string &path) {
    size_t cut = path.find_last_of("/\\:");
    return path.substr(0, cut == std::string::npos ? 0 : cut + 1) + "." + unpredictableName() + ".vacuize-tmp";
}

// Moves a lock file not made here out of its place, still held: a rename
// acts on the entry (a link there is moved, not what it leads to), where a
// delete or a replace may act on the target or be refused while it is open.
// Whoever waits on the path meanwhile finds it free.
bool moveAside(const std::string &path, std::string *aside) {
    *aside = asideOf(path);
    return !callFails(SystemCall::Rename) && MoveFileExW(systemPath(path).c_str(), systemPath(*aside).c_str(), 0) != 0;
}

}  // namespace

bool renewLockFile(const std::string &path, SystemFile *file, std::string *error) {
    std::string aside;
    if (!moveAside(path, &aside)) return failWithReason(error);
    HANDLE handle = CreateFileW(systemPath(path).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_DELETE,
                                nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    bool made = handle != INVALID_HANDLE_VALUE;
    if (!made) failWithReason(error);
    file->close();
    DeleteFileW(systemPath(aside).c_str());
    if (!made) return false;
    file->handle_ = reinterpret_cast<intptr_t>(handle);
    return true;
}

void removeLockFile(const std::string &path, SystemFile *file, bool fresh) {
    std::string aside;
    if (!fresh) {
        bool moved = moveAside(path, &aside);
        file->close();
        if (moved) DeleteFileW(systemPath(aside).c_str());
        return;
    }
    // Marked for deletion while still held, so that it goes as the handle
    // closes: a close then a delete would let another process open it in
    // between, and hold a lock whose file is being deleted.
    FILE_DISPOSITION_INFO disposition = {TRUE};
    if (!callFails(SystemCall::Remove)) {
        SetFileInformationByHandle(reinterpret_cast<HANDLE>(file->handle_), FileDispositionInfo, &disposition,
                                   sizeof disposition);
    }
    file->close();
}

#else

bool lockFile(const std::string &path, bool create, SystemFile *file, bool *fresh, std::string *error,
              const LockWait &wait) {
    error->clear();
    *fresh = true;
    Waiting waiting(wait);
    for (;;) {
        // Non-blocking, so that a fifo in its place cannot hang the open.
        int flags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (create ? O_CREAT : 0);
        int fd = callFails(SystemCall::Open) ? -1 : open(path.c_str(), flags, 0666);
        if (fd < 0) {
            if (!create && errno == ENOENT) return false;
            if (errno == ELOOP) *error = "a link, not a regular file";
            return error->empty() ? failWithReason(error) : false;
        }
        // A second name would make it someone else's file too.
        struct stat opened;
        if (callFails(SystemCall::Status) || fstat(fd, &opened) != 0) {
            failWithReason(error);
            ::close(fd);
            return false;
        }
        if (!S_ISREG(opened.st_mode) || opened.st_nlink > 1) {
            ::close(fd);
            *error = "not a regular file of its own";
            return false;
        }
        while (callFails(SystemCall::Lock) || flock(fd, LOCK_EX | LOCK_NB) != 0) {
            bool held = errno == EWOULDBLOCK || errno == EINTR;
            if (!held) failWithReason(error);
            if (!held || !waiting.goOn(error)) {
                ::close(fd);
                return false;
            }
            usleep(5000);
        }
        // The last holder may have removed it while this process waited.
        // Only its absence means that; any other failure to look would repeat.
        struct stat named;
        bool looked = !callFails(SystemCall::Status) && lstat(path.c_str(), &named) == 0;
        if (!looked && errno != ENOENT) {
            ::close(fd);
            return failWithReason(error);
        }
        if (looked && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
            int flags = callFails(SystemCall::FileControl) ? -1 : fcntl(fd, F_GETFL);
            if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
                failWithReason(error);
                ::close(fd);
                return false;
            }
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
    file->truncate(&ignored);
    if (!callFails(SystemCall::Remove)) unlink(path.c_str());
    file->close();
}

#endif
