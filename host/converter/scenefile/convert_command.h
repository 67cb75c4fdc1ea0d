// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
#ifndef STANDIN_SCENEFILE_CONVERT_COMMAND_H
#define STANDIN_SCENEFILE_CONVERT_COMMAND_H

#include <string>

#include <CLI/CLI.hpp>

// Adds the convert sub-command; when it runs, its exit code goes to
// *exitCode. Its messages begin with messageName and a colon; defaultModule
// is the module used without --module.
CLI::App *addConvertCommand(CLI::App &app, const std::string &messageName, const std::string &defaultModule,
                            int *exitCode);

#endif
