// Part of the converter's restore/: `vacuize restore`, the objects put back into a converted scene.
#include "restore/restore_command.h"

#include <iostream>
#include <memory>

#include "platform/path_parts.h"
#include "restore/scene_restore.h"
#include "scenefile/message_prefix.h"
#include "scenefile/path_kinds.h"
#include "scenefile/scene_conversion.h"

namespace {

struct RestoreArguments {
    std::vector<std::string> scenes;
    std::string output;
    std::string outputFolder;
    bool inPlace = false;
    RestoreChoice choice;
};

const char helpFooter[] = R"(Reads each converted scene and its sidecar SCENE.vacuize.json, and puts back
what the conversion took away: the objects' declarations, their geometry
settings, bones, plug-in blocks and shadow options. Edits made since (keys,
parents, new and deleted items, order) are kept; an object that cannot be
found without doubt, or a line whose place was edited away, is refused by
name and nothing is written. With --only or --only-pattern the sidecar keeps
the objects not restored, for a later restore.
Exit codes: 0 done, 1 refused (nothing written), 2 bad input.
Example:
  vacuize restore light/shot.lws -o full/shot.lws --only-pattern 'N_tree*')";

std::string outputFor(const RestoreArguments &arguments, const std::string &scene) {
    if (!arguments.output.empty()) return arguments.output;
    if (!arguments.outputFolder.empty()) {
        return joinPath(arguments.outputFolder, lastPathPart(scene));
    }
    return scene;
}

int runRestore(const RestoreArguments &arguments) {
    if (arguments.output.empty() && arguments.outputFolder.empty() && !arguments.inPlace) {
        std::cerr << messagePrefix() << "no output named: give -o OUT.lws, --output-dir DIR or --in-place\n";
        return CONVERT_BAD_INPUT;
    }
    if (!arguments.output.empty() && arguments.scenes.size() > 1) {
        std::cerr << messagePrefix() << "-o names the output of one scene; for " << arguments.scenes.size()
                  << " scenes give --output-dir DIR\n";
        return CONVERT_BAD_INPUT;
    }
    if (!arguments.outputFolder.empty()) {
        std::string problem = folderProblem(arguments.outputFolder);
        if (!problem.empty()) {
            std::cerr << messagePrefix() << "--output-dir " << arguments.outputFolder << ": " << problem << "\n";
            return CONVERT_BAD_INPUT;
        }
    }
    int worst = CONVERT_DONE;
    for (const std::string &scene : arguments.scenes) {
        RestoreRequest request{scene, outputFor(arguments, scene), arguments.inPlace, arguments.choice};
        worst = std::max(worst, restoreSceneFile(request, std::cout, std::cerr));
    }
    return worst;
}

}  // namespace

CLI::App *addRestoreCommand(CLI::App &app, int *exitCode) {
    auto arguments = std::make_shared<RestoreArguments>();
    CLI::App *command = app.add_subcommand("restore", "Put the converted objects back into converted scene files");
    command->allow_windows_style_options(false);
    command->footer(helpFooter);
    command->add_option("scene", arguments->scenes, "The converted scene files to read")->required();
    CLI::Option *output = command->add_option("-o,--output", arguments->output,
                                              "Write the restored scene here (one scene; its sidecar beside it)");
    CLI::Option *folder = command->add_option("--output-dir", arguments->outputFolder,
                                              "Write each restored scene into this existing folder, under its own name");
    output->excludes(folder);
    command->add_flag("--in-place", arguments->inPlace, "Let an output be its scene, replaced atomically (alone: each scene)");
    command->add_option("--only", arguments->choice.names,
                        "Restore only the object of this name: its null's, or its own before the conversion (repeatable)");
    command->add_option("--only-pattern", arguments->choice.patterns,
                        "Restore only the objects whose name matches this pattern (* and ?; repeatable)");
    command->callback([arguments, exitCode]() { *exitCode = runRestore(*arguments); });
    return command;
}
