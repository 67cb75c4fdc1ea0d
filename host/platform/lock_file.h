// Part of the stand-in host's platform/: every call to the operating system, one file a concern.
//
// A lock file that ends with its holder, however the holder ends.
#ifndef STANDIN_PLATFORM_LOCK_FILE_H
#define STANDIN_PLATFORM_LOCK_FILE_H

#include <functional>
#include <string>

#include "platform/files.h"

// How long to wait while another process holds the lock, and what to do
// once it has held it for a second (say so).
struct LockWait {
    double seconds = 30;
    std::function<void()> stillHeld;
};

// Opens (create: or makes) the lock file and waits until this process alone
// holds it, at most as long as wait says (then false, saying so). A link, a fifo or a folder in its place is refused (where the
// system cannot tell a link, an existing file is only read: *fresh is then
// false, and renewLockFile gives one to write). The lock
// ends when the file is closed or the process ends, however it ends.
// Without create, a missing file gives false with an empty *error.
bool lockFile(const std::string &path, bool create, SystemFile *file, bool *fresh, std::string *error,
              const LockWait &wait = {});

// Puts a new lock file in the place of one that was only read (not fresh),
// still held; nothing to do where lockFile gives only fresh ones.
bool renewLockFile(const std::string &path, SystemFile *file, std::string *error);

// Removes the lock file while it is held, then lets it go: whoever waits on
// it sees that it is gone and takes the new one. Never acts on what a link
// in its place leads to.
void removeLockFile(const std::string &path, SystemFile *file, bool fresh);

#endif
