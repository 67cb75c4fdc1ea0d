// Part of the converter's scenefile/: reading, converting and writing LightWave scene files.
//
// The vacuize program's command line: its commands (convert, list, help),
// --version and --help on each, and messages that begin with the program's
// name and name the nearest option to a mistyped one.
#ifndef VACUIZE_SCENEFILE_VACUIZE_APP_H
#define VACUIZE_SCENEFILE_VACUIZE_APP_H

#include <string>
#include <vector>

// Runs `vacuize ARGUMENTS...` (the program's name not among them); a bad
// command line exits with 2.
int runVacuize(const std::vector<std::string> &arguments, const std::string &defaultModule,
               const std::string &version);

#endif
