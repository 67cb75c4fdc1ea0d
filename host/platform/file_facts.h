// Part of the stand-in host's platform/: every call to the operating system, one file a concern.
//
// What a directory entry is, looked at without opening what it names: how
// many names its file has, whose it is, which file it is (identity) and
// which state of that file (version), so that a file named in a journal can
// be trusted only as far as it can be checked.
#ifndef STANDIN_PLATFORM_FILE_FACTS_H
#define STANDIN_PLATFORM_FILE_FACTS_H

#include <cstdint>
#include <string>

#include "platform/files.h"

struct FileFacts {
    EntryKind kind = EntryKind::Missing;
    uint64_t links = 0;
    uint64_t size = 0;
    bool ownedByRunner = false;  // by the user (or, on Windows, the owner of new files) running this
    std::string identity;        // the device and the file's number; "" when missing
    std::string version;         // the identity, size and time of the last write; "none" when missing
};

// Unknown as kind, with the system's reason in *reason when given, when
// the path cannot be looked at.
FileFacts fileFacts(const std::string &path, Links links = Links::Kept, std::string *reason = nullptr);

// The identity of an open file, as fileFacts gives it for its path.
std::string openFileIdentity(const SystemFile &file);

#endif
