// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
//
// The names of an output's own files beside it: its temporaries, its
// journal and a journal set aside. Each fits the file systems' limit of 255
// bytes a name for every output name that fits it: where the output's name
// is long, the base of the name is shortened (at a character's start).
#ifndef STANDIN_SCENEFILE_OUTPUT_NAMES_H
#define STANDIN_SCENEFILE_OUTPUT_NAMES_H

#include <cstddef>
#include <string>

const size_t longestName = 255;  // bytes of one name in a folder

// The name part of a path, and the path of another name in its folder.
std::string nameOf(const std::string &path);
std::string besideOf(const std::string &path, const std::string &name);

// "NAME.<16 hex digits>.vacuize-tmp", random being the 16 digits.
std::string temporaryName(const std::string &destinationName, const std::string &random);

// Whether name is exactly a temporary name of that destination.
bool isTemporaryName(const std::string &name, const std::string &destinationName);

// "NAME.vacuize-journal", or for a long name its shortened base with 16 hex
// digits of the whole name's SHA-256, so that it stays one name an output.
std::string journalName(const std::string &sceneName);

// "JOURNAL.<16 hex digits>.set-aside".
std::string setAsideName(const std::string &journalName, const std::string &random);

#endif
