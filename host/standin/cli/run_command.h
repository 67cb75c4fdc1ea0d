// Part of the stand-in host's cli/: the standin command line.
// The "run" sub-command of standin: runs scenario files (or rewrites their
// expectations from a run) and says which hold.
#ifndef STANDIN_RUN_COMMAND_H
#define STANDIN_RUN_COMMAND_H

namespace CLI {
class App;
}

// Adds "run" to the program's command line; when it is chosen, it runs and
// leaves the program's exit code in *exitCode (0 exactly when all hold).
CLI::App *addRunCommand(CLI::App &app, int *exitCode);

#endif
