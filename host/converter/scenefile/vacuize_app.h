// Part of the converter's scenefile/: reading, converting and writing LightWave scene files.
//
// The vacuize program's command line: its commands (convert, list, help, and
// those added from above, restore),
// --version and --help on each, and messages that begin with the program's
// name and name the nearest option to a mistyped one.
#ifndef VACUIZE_SCENEFILE_VACUIZE_APP_H
#define VACUIZE_SCENEFILE_VACUIZE_APP_H

#include <string>
#include <vector>

namespace CLI {
class App;
}

// A command of a layer above this one (restore): added to the program, its
// exit code left in *exitCode when it runs.
using AddCommand = CLI::App *(*)(CLI::App &program, int *exitCode);

// Runs `vacuize ARGUMENTS...` (the program's name not among them) with its
// own commands and the ones given; a bad command line exits with 2.
int runVacuize(const std::vector<std::string> &arguments, const std::string &defaultModule,
               const std::string &version, const std::vector<AddCommand> &moreCommands = {});

#endif
