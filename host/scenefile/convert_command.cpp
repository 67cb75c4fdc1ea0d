// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
#include "scenefile/convert_command.h"

#include <filesystem>
#include <iostream>
#include <memory>

#include "scenefile/scene_conversion.h"

// Defines the convert subcommand and a command line that offers it alone. Options are bound
// directly to the fields of one ConvertRequest, which parsing fills in; the subcommand's callback
// then runs the conversion and stores its code through exitCode. That pointer must therefore stay
// valid until parsing is over.
CLI::App *addConvertCommand(CLI::App &app, const std::string &defaultModule, int *exitCode) {
    // The callback's copy of this pointer keeps the request alive after the function returns; the
    // options write into it by reference during the later parse.
    auto request = std::make_shared<ConvertRequest>();
    request->setup.modulePath = defaultModule;
    CLI::App *command = app.add_subcommand("convert", "Run Vacuize on a LightWave scene file (.lws) without Layout");
    ConvertOptions &options = request->options;
    command->add_option("scene", request->scenePath, "The scene file to read")->required();
    command->add_option("-o,--output", request->outputPath, "Write the converted scene here (and its sidecar beside it)");
    command->add_option("--content", request->contentFolder, "Content folder that relative object paths start from");
    CLI::Option *select = command->add_option("--select", options.select, "Select the items of this name (repeatable)");
    CLI::Option *selectAll = command->add_flag("--select-all", options.selectAll, "Select every loaded object");
    select->excludes(selectAll);
    command->add_option("--prefix", options.prefix, "Prefix of the nulls' names");
    command->add_option("--suffix", options.suffix, "Suffix of the nulls' names");
    command->add_flag("--descendants", options.descendants, "Convert the objects below the selected items too");
    command->add_flag("--remove-bones", options.removeBones, "Remove the converted objects' bones");
    command->add_flag("--disable-shadows", options.disableShadows, "Switch off the converted objects' shadow options");
    // The flag is the negation of the stored option, so it is parsed into a variable of its own
    // and inverted in the callback, once parsing has settled its value.
    auto noOriginalNames = std::make_shared<bool>(false);
    command->add_flag("--no-original-names", *noOriginalNames, "Write no OriginalItem tags");
    command->add_flag("--remove-morph-mixer", options.removeMorphMixer, "Remove the LW_MorphMixer displacement server");
    command->add_option("--module", request->setup.modulePath, "The module file to load");
    command->add_option("--pictures", request->setup.picturesFolder, "Write a PNG of every panel into this folder");
    command->callback([request, noOriginalNames, exitCode]() {
        request->options.storeOriginalNames = !*noOriginalNames;
        if (!request->setup.picturesFolder.empty()) {
            // A failure to create the folder is not reported here, and the conversion is started
            // regardless.
            std::error_code ignored;
            std::filesystem::create_directories(request->setup.picturesFolder, ignored);
        }
        *exitCode = convertSceneFile(*request, std::cout, std::cerr);
    });
    return command;
}

int runConvertCommandLine(int argc, char **argv, const std::string &defaultModule) {
    CLI::App app("standin: the stand-in host for the Vacuize plug-in");
    int exitCode = 0;
    addConvertCommand(app, defaultModule, &exitCode);
    app.require_subcommand(1, 1);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError &error) {
        // CLI11 reports a request for help as a ParseError too; exit prints the text and returns 0
        // for it. Its various nonzero codes are folded into the one for bad input.
        return app.exit(error) == 0 ? 0 : CONVERT_BAD_INPUT;
    }
    return exitCode;
}
