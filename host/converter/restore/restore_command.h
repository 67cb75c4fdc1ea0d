// Part of the converter's restore/: `vacuize restore`, the objects put back into a converted scene.
#ifndef CONVERTER_RESTORE_RESTORE_COMMAND_H
#define CONVERTER_RESTORE_RESTORE_COMMAND_H

#include <CLI/CLI.hpp>

// Adds the restore sub-command; when it runs, its exit code goes to *exitCode.
CLI::App *addRestoreCommand(CLI::App &app, int *exitCode);

#endif
