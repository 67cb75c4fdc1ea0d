// Part of the stand-in host's platform/: every call to the operating system, one file a concern.
//
// What a new file takes from the file it replaces, or from the file it was
// made from: its permissions, its owner and group, and on Linux its
// extended attributes. The owner, group and attributes are best effort:
// what the system refuses (an owner changed by someone not root) is left as
// the new file has it. The permissions are not: a new file more open than
// the one it stands for would show what the user keeps to themselves, so a
// failure to set them is reported, with the system's reason in *error.
#ifndef STANDIN_PLATFORM_FILE_OWNERSHIP_H
#define STANDIN_PLATFORM_FILE_OWNERSHIP_H

#include <string>

#include "platform/files.h"

// The replaced regular file's mode, owner, group and extended attributes
// go to the new one; false when nothing regular stands at replaced.
bool keepOwnership(const std::string &replaced, const SystemFile &to, std::string *error);

// A new file is no more open than the file it was made from (no right that
// file withholds from others is given); nothing when model is no regular
// file. False when the permissions could not be set.
bool limitPermissions(const std::string &model, const SystemFile &to, std::string *error);

#endif
