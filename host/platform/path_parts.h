// Part of the stand-in host's platform/: every call to the operating system, one file a concern.
//
// The parts of a path, found in its text alone (no call to the system):
// what separates them is the system's rule, '/' everywhere and also '\' on
// Windows.
#ifndef STANDIN_PLATFORM_PATH_PARTS_H
#define STANDIN_PLATFORM_PATH_PARTS_H

#include <string>

// The folder part, without the separators that end it: "" for a bare name,
// the root itself for a name just below it ("/" for "/a").
std::string folderPart(const std::string &path);
// The folder a file at path goes into: its folder part, "." for a bare name.
std::string folderOfFile(const std::string &path);
// The part after the last separator: "" when the path ends in one.
std::string lastPathPart(const std::string &path);
// The path with its last part replaced by name: beside the file at path.
std::string besidePath(const std::string &path, const std::string &name);
// The name in folder, with a '/' unless the folder already ends in '/' or a
// backslash: the same on every build, so that names made from the same text
// are the same on each.
std::string joinPath(const std::string &folder, const std::string &name);

#endif
