// vacuize: converts LightWave scene files with the Vacuize module, without
// Layout. Each sub-command is added by its own file; this one only puts them
// together.
#include <CLI/CLI.hpp>

#include "platform/library.h"
#include "platform/program.h"
#include "restore/restore_command.h"
#include "scenefile/convert_command.h"

#ifndef VACUIZE_VERSION
#define VACUIZE_VERSION "1.0.0"
#endif

int main(int argc, char **argv) {
    reportCrashes();
    CLI::App app("Converts LightWave scene files: the selected objects become nulls, as the Vacuize plug-in "
                 "makes them in Layout",
                 "vacuize");
    app.set_help_flag();
    app.set_help_all_flag("-h,--help", "Print this help, every sub-command and option included, and exit");
    app.set_version_flag("--version", "vacuize " VACUIZE_VERSION);
    app.require_subcommand(0, 1);
    // /abs/x.lws stays a path under Wine too.
    app.allow_windows_style_options(false);
    int exitCode = 0;
    addConvertCommand(app, "vacuize", programFolder() + "/vacuize" + moduleFileExtension(), &exitCode);
    addRestoreCommand(app, &exitCode);
    try {
        app.parse(argc, argv);
        if (app.get_subcommands().empty()) throw CLI::RequiredError("A sub-command");
    } catch (const CLI::ParseError &error) {
        // Every mistake on the command line is bad input.
        return app.exit(error) == 0 ? 0 : 2;
    }
    return exitCode;
}
