// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
//
// What a path on the command line names, in the words a message uses: so
// that a folder, a missing file and a missing folder are each called what
// they are.
#ifndef STANDIN_SCENEFILE_PATH_KINDS_H
#define STANDIN_SCENEFILE_PATH_KINDS_H

#include <string>

// Why path is not a regular file to read (a link to one is one); "" when it is.
std::string fileProblem(const std::string &path);

// Why path is not an existing folder; "" when it is one.
std::string folderProblem(const std::string &path);

// A file of that name in the folder, written the same on every build: a
// slash between them, unless the folder ends in one.
std::string inFolder(const std::string &folder, const std::string &name);

// The folder a file at path goes into ("." for a bare name).
std::string folderOfFile(const std::string &path);

#endif
