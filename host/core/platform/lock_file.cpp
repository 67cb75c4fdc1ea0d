// Part of the stand-in host's platform/: every call to the operating system, one file a concern.
#include "platform/lock_file.h"

#include "platform/call_faults.h"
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

#ifdef _WIN32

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
            Sleep(5);
            continue;
        }
        if (!create && (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND)) return false;
        return failWithReason(error);
    }
}

namespace {

// Deleting a path may act on what a link there leads to, so a file not made
// here is first replaced by a new empty one: replacing acts on the entry.
bool replaceByFreshFile(const std::string &path, SystemFile *file) {
    std::string fresh = path + "." + unpredictableName() + ".vacuize-tmp";
    HANDLE handle = callFails(SystemCall::Open)
                        ? INVALID_HANDLE_VALUE
                        : CreateFileW(widePath(fresh).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                                      FILE_SHARE_DELETE, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    if (callFails(SystemCall::Rename) ||
        !MoveFileExW(widePath(fresh).c_str(), widePath(path).c_str(), MOVEFILE_REPLACE_EXISTING)) {
        CloseHandle(handle);
        DeleteFileW(widePath(fresh).c_str());
        return false;
    }
    file->close();
    file->handle_ = reinterpret_cast<intptr_t>(handle);
    return true;
}

}  // namespace

bool renewLockFile(const std::string &path, SystemFile *file, std::string *error) {
    return replaceByFreshFile(path, file) || failWithReason(error);
}

void removeLockFile(const std::string &path, SystemFile *file, bool fresh) {
    if (!fresh && !replaceByFreshFile(path, file)) {
        file->close();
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

bool lockFile(const std::string &path, bool create, SystemFile *file, bool *fresh, std::string *error) {
    error->clear();
    *fresh = true;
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
        while (callFails(SystemCall::Lock) || flock(fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                ::close(fd);
                return failWithReason(error);
            }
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
    file->truncate(&ignored);
    if (!callFails(SystemCall::Remove)) unlink(path.c_str());
    file->close();
}

#endif
