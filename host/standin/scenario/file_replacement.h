// Part of the stand-in host's scenario/: scenario files, their parsing, running and comparing.
//
// A file's content replaced whole or not at all: written to a new temporary
// file beside it, flushed to the disk and renamed over it, so that a kill or
// a full disk leaves the old content whole.
#ifndef STANDIN_SCENARIO_FILE_REPLACEMENT_H
#define STANDIN_SCENARIO_FILE_REPLACEMENT_H

#include <string>

// False, with the system's reason in *error, when the file keeps its old
// content; no temporary file is left either way.
bool replaceFileContent(const std::string &path, const std::string &content, std::string *error);

#endif
