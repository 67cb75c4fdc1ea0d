// Part of the stand-in host's platform/: every call to the operating system, one file a concern.
//
// What a new file takes from the file it replaces, or from the file it was
// made from: its permissions, its owner and group, and on Linux its
// extended attributes. Each is best effort: what the system refuses (an
// owner changed by someone not root) is left as the new file has it.
#ifndef STANDIN_PLATFORM_FILE_OWNERSHIP_H
#define STANDIN_PLATFORM_FILE_OWNERSHIP_H

#include <string>

#include "platform/files.h"

// The replaced regular file's mode, owner, group and extended attributes
// go to the new one; false when nothing regular stands at replaced.
bool keepOwnership(const std::string &replaced, const SystemFile &to);

// A new file is no more open than the file it was made from (no right that
// file withholds from others is given); nothing when model is no regular file.
void limitPermissions(const std::string &model, const SystemFile &to);

#endif
