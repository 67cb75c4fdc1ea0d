// Part of the stand-in host's platform/: every call to the operating system, one file a concern.
//
// Files written from their start in one go or as a stream, replacing what
// they held: pictures and transcripts, which nothing reads while they are
// written.
#ifndef STANDIN_PLATFORM_WRITTEN_FILE_H
#define STANDIN_PLATFORM_WRITTEN_FILE_H

#include <memory>
#include <ostream>
#include <string>

// Creates or empties the file at path and writes content into it; false,
// with the system's reason in *error, when any of it fails.
bool writeWholeFile(const std::string &path, const std::string &content, std::string *error);

// A stream into the file at path, created or emptied; null when it cannot
// be opened. Its state says whether what went in was written.
std::unique_ptr<std::ostream> openFileStream(const std::string &path);

#endif
