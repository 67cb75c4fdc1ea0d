// standin: the stand-in host's command line. Each sub-command is added by
// its own file; this one only puts them together.
#include <algorithm>
#include <cstring>
#include <iostream>

#include <CLI/CLI.hpp>

#include "cli/run_command.h"
#include "platform/console_text.h"
#include "platform/library.h"
#include "platform/program.h"
#include "scenefile/convert_command.h"
#include "scenefile/option_values.h"

#ifndef VACUIZE_VERSION
#define VACUIZE_VERSION "1.0.0"
#endif

namespace {

// `standin convert` stays for this release; a batch's own workers say nothing.
void noteConvertMoved(int argc, char **argv) {
    if (argc < 2 || std::strcmp(argv[1], "convert") != 0) return;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--worker") == 0) return;
    }
    std::cerr << "standin convert: note: `vacuize convert` replaces this command, which a later release drops\n";
}

}  // namespace

int main(int argc, char **argv) {
    reportCrashes();
    printUtf8OnConsoles();
    ProgramArguments arguments(argc, argv);
    CLI::App app("Stand-in LightWave Layout host for the Vacuize plug-in: runs scenario files", "standin");
    // One help shows every sub-command with all of its options.
    app.set_help_flag();
    app.set_help_all_flag("-h,--help", "Print this help, every sub-command and option included, and exit");
    app.set_version_flag("--version", "standin " VACUIZE_VERSION);
    app.require_subcommand(0, 1);
    // Sub-commands take this over: /abs/x.lws stays a path under Wine too.
    app.allow_windows_style_options(false);
    int exitCode = 0;
    addRunCommand(app, &exitCode);
    CLI::App *convert =
        addConvertCommand(app, "standin convert", programFolder() + "/vacuize" + moduleFileExtension(), &exitCode);
    convert->description("The old name of `vacuize convert`, kept for this release");
    noteConvertMoved(arguments.count(), arguments.values());
    std::vector<std::string> words =
        emptyValuesKept(std::vector<std::string>(arguments.values() + 1, arguments.values() + arguments.count()));
    std::reverse(words.begin(), words.end());
    try {
        app.parse(words);
        if (app.get_subcommands().empty()) throw CLI::RequiredError("A sub-command");
    } catch (const CLI::ParseError &error) {
        // Every mistake on the command line is bad input, as for convert.
        return app.exit(error) == 0 ? 0 : 2;
    }
    return exitCode;
}
