// Part of the stand-in host's platform/: every call to the operating system, one file a concern.
#include "platform/file_ownership.h"

#include "platform/call_faults.h"
#include "platform/system_reason.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/xattr.h>
#include <vector>
#endif
#endif

#ifdef _WIN32

// A new file in a folder takes that folder's access rules, as the replaced
// one did.
bool keepOwnership(const std::string &, const SystemFile &, std::string *) { return false; }

bool limitPermissions(const std::string &, const SystemFile &, std::string *) { return true; }

#else

namespace {

bool changeMode(int fd, mode_t mode, std::string *error) {
    return (!callFails(SystemCall::ChangeMode) && fchmod(fd, mode) == 0) || failWithReason(error);
}

#ifdef __linux__
void copyAttributes(const std::string &from, int to) {
    std::vector<char> names(65536);
    ssize_t length = llistxattr(from.c_str(), names.data(), names.size());
    for (ssize_t at = 0; length > 0 && at < length;) {
        const char *name = names.data() + at;
        std::vector<char> value(65536);
        ssize_t size = lgetxattr(from.c_str(), name, value.data(), value.size());
        if (size >= 0) fsetxattr(to, name, value.data(), static_cast<size_t>(size), 0);
        at += static_cast<ssize_t>(std::char_traits<char>::length(name)) + 1;
    }
}
#else
void copyAttributes(const std::string &, int) {}
#endif

}  // namespace

bool keepOwnership(const std::string &replaced, const SystemFile &to, std::string *error) {
    struct stat existing;
    if (lstat(replaced.c_str(), &existing) != 0 || !S_ISREG(existing.st_mode)) return false;
    int fd = static_cast<int>(to.handle_);
    // The owner first: a change of owner may clear the set-user bits.
    if (fchown(fd, existing.st_uid, existing.st_gid) != 0) (void)!fchown(fd, static_cast<uid_t>(-1), existing.st_gid);
    if (!changeMode(fd, existing.st_mode & 07777, error)) return true;
    copyAttributes(replaced, fd);
    return true;
}

bool limitPermissions(const std::string &model, const SystemFile &to, std::string *error) {
    struct stat source, made;
    int fd = static_cast<int>(to.handle_);
    if (stat(model.c_str(), &source) != 0 || !S_ISREG(source.st_mode) || fstat(fd, &made) != 0) return true;
    return changeMode(fd, made.st_mode & source.st_mode & 0777, error);
}

#endif
