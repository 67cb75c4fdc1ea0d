// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
#include "scenefile/convert_command.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <set>

#include "platform/processes.h"
#include "platform/program.h"
#include "scenefile/conversion_checks.h"
#include "scenefile/message_prefix.h"
#include "scenefile/path_kinds.h"
#include "scenefile/scene_batch.h"
#include "scenefile/scene_conversion.h"
#include "scenefile/sidecar_writer.h"

namespace {

struct ConvertArguments {
    std::vector<std::string> scenes;
    std::string output;
    std::string outputFolder;
    std::string contentFolder;
    bool inPlace = false;
    bool dryRun = false;
    bool check = false;
    unsigned jobs = 0;
    bool noOriginalNames = false;
    bool worker = false;  // run by a batch: progress and summary for it
    ConvertOptions options;
    JobSetup setup;
};

const char helpFooter[] = R"(Output: -o OUT.lws for one scene, or --output-dir DIR for any number (each
scene goes to DIR with its own file name); the sidecar OUT.lws.vacuize.json
goes beside each. One of them, --in-place, --dry-run or --check is needed.
Defaults: the scene's CurrentObject is selected; no prefix or suffix;
descendants, bone removal, shadow switching and morph-mixer removal off;
original names stored; --jobs one per core; the module next to the program.
"objects converted" counts the loaded objects replaced by nulls: with
original names stored, each is one item of the sidecar.
Exit codes (of a batch: the worst of its scenes'):
  0  done (--check: the same bytes)
  1  the plug-in refused or broke the host's contract (--check: bytes differ)
  2  bad input: the scene, a name, a folder, the command line, the module,
     or output that cannot be written
  3  the scene's worker crashed
Nothing is written for a scene that does not end with 0.
Example:
  vacuize convert shots/*.lws --output-dir converted --select-all --prefix N_)";

// A picture folder of its own for each scene of a batch.
std::string picturesFor(const ConvertArguments &arguments, size_t scene) {
    if (arguments.setup.picturesFolder.empty() || arguments.scenes.size() == 1) return arguments.setup.picturesFolder;
    std::string name = std::to_string(scene + 1) + "-" + std::filesystem::path(arguments.scenes[scene]).filename().string();
    return inFolder(arguments.setup.picturesFolder, name);
}

std::string outputFor(const ConvertArguments &arguments, const std::string &scene) {
    if (!arguments.output.empty()) return arguments.output;
    if (!arguments.outputFolder.empty()) {
        return inFolder(arguments.outputFolder, std::filesystem::path(scene).filename().string());
    }
    return arguments.inPlace ? scene : "";
}

ConvertRequest requestFor(const ConvertArguments &arguments, size_t scene) {
    ConvertRequest request;
    request.scenePath = arguments.scenes[scene];
    request.outputPath = outputFor(arguments, request.scenePath);
    request.inPlace = arguments.inPlace;
    request.contentFolder = arguments.contentFolder;
    request.options = arguments.options;
    request.options.storeOriginalNames = !arguments.noOriginalNames;
    request.setup = arguments.setup;
    request.setup.picturesFolder = picturesFor(arguments, scene);
    return request;
}

// What holds for the whole call, checked before any scene runs.
std::string callProblem(const ConvertArguments &arguments) {
    if (arguments.check) return "";
    if (arguments.output.empty() && arguments.outputFolder.empty() && !arguments.inPlace && !arguments.dryRun) {
        return "no output named: give -o OUT.lws for one scene or --output-dir DIR for each scene "
               "(or --dry-run for the summary alone)";
    }
    if (!arguments.output.empty() && arguments.scenes.size() > 1) {
        return "-o names the output of one scene; for " + std::to_string(arguments.scenes.size()) +
               " scenes give --output-dir DIR";
    }
    if (!arguments.outputFolder.empty()) {
        std::string problem = folderProblem(arguments.outputFolder);
        if (!problem.empty()) return "--output-dir " + arguments.outputFolder + ": " + problem;
    }
    std::string problem = nameProblem("--prefix", arguments.options.prefix);
    if (problem.empty()) problem = nameProblem("--suffix", arguments.options.suffix);
    if (problem.empty() && !arguments.contentFolder.empty()) {
        problem = folderProblem(arguments.contentFolder);
        if (!problem.empty()) problem = "--content " + arguments.contentFolder + ": " + problem;
    }
    if (problem.empty() && !arguments.setup.picturesFolder.empty()) {
        problem = picturesProblem(arguments.setup.picturesFolder);
    }
    return problem;
}

// Two scenes of one call never write one file, and no scene writes over
// another scene of the call.
std::string outputsProblem(const ConvertArguments &arguments) {
    std::set<std::string> outputs;
    for (const std::string &scene : arguments.scenes) {
        std::string output = outputFor(arguments, scene);
        if (output.empty()) continue;
        std::string normal = std::filesystem::absolute(output).lexically_normal().string();
        if (!outputs.insert(normal).second) return "two scenes would both be written to " + output;
        for (const std::string &other : arguments.scenes) {
            if (other != scene && (sameFile(other, output) || sameFile(other, sidecarPath(output)))) {
                return "the output of " + scene + " would replace the scene " + other;
            }
        }
    }
    return "";
}

int checkAll(const ConvertArguments &arguments) {
    int worst = CONVERT_DONE;
    for (const std::string &scene : arguments.scenes) worst = std::max(worst, checkSceneFile(scene, std::cout, std::cerr));
    return worst;
}

int runWorker(const ConvertArguments &arguments) {
    ConvertRequest request = requestFor(arguments, 0);
    request.setup.progress = WorkerProgress(std::cout);
    std::ostringstream ignoredSummary;
    ConvertSummary summary;
    int code = convertSceneFile(request, ignoredSummary, std::cerr, &summary);
    if (code == CONVERT_DONE) std::cout << workerSummaryLine(summary) << std::flush;
    return code;
}

// What a worker is given: the scene's own part of the call.
std::vector<std::string> workerArguments(const ConvertArguments &arguments, const ConvertRequest &request) {
    std::vector<std::string> line = {programPath(), "convert", "--worker", request.scenePath};
    auto add = [&](const char *option, const std::string &value) {
        if (!value.empty()) line.insert(line.end(), {option, value});
    };
    if (request.outputPath.empty()) line.push_back("--dry-run");
    add("-o", request.outputPath);
    if (request.inPlace) line.push_back("--in-place");
    add("--content", request.contentFolder);
    for (const std::string &name : arguments.options.select) line.push_back("--select=" + name);
    if (arguments.options.selectAll) line.push_back("--select-all");
    // Given with = so that a text that starts with a dash stays a value.
    if (!arguments.options.prefix.empty()) line.push_back("--prefix=" + arguments.options.prefix);
    if (!arguments.options.suffix.empty()) line.push_back("--suffix=" + arguments.options.suffix);
    if (arguments.options.descendants) line.push_back("--descendants");
    if (arguments.options.removeBones) line.push_back("--remove-bones");
    if (arguments.options.disableShadows) line.push_back("--disable-shadows");
    if (arguments.noOriginalNames) line.push_back("--no-original-names");
    if (arguments.options.removeMorphMixer) line.push_back("--remove-morph-mixer");
    add("--module", arguments.setup.modulePath);
    add("--pictures", request.setup.picturesFolder);
    return line;
}

int runConvert(ConvertArguments &arguments) {
    if (arguments.worker) return runWorker(arguments);
    std::string problem = callProblem(arguments);
    if (problem.empty()) problem = outputsProblem(arguments);
    if (!problem.empty()) {
        std::cerr << messagePrefix() << problem << "\n";
        return CONVERT_BAD_INPUT;
    }
    if (arguments.check) return checkAll(arguments);
    if (arguments.scenes.size() == 1) return convertSceneFile(requestFor(arguments, 0), std::cout, std::cerr);
    std::vector<BatchScene> scenes;
    for (size_t i = 0; i < arguments.scenes.size(); ++i) {
        ConvertRequest request = requestFor(arguments, i);
        scenes.push_back({request.scenePath, request.outputPath, workerArguments(arguments, request)});
    }
    unsigned jobs = arguments.jobs ? arguments.jobs : processorCount();
    return runSceneBatch(scenes, jobs, isTerminal(2), std::cout, std::cerr);
}

}  // namespace

CLI::App *addConvertCommand(CLI::App &app, const std::string &messageName, const std::string &defaultModule,
                            int *exitCode) {
    setMessagePrefix(messageName + ": ");
    auto arguments = std::make_shared<ConvertArguments>();
    arguments->setup.modulePath = defaultModule;
    CLI::App *command = app.add_subcommand("convert", "Run Vacuize on LightWave scene files (.lws) without Layout");
    // An absolute Unix path (/abs/x.lws) is a path, also in the Windows build.
    command->allow_windows_style_options(false);
    command->footer(helpFooter);
    ConvertOptions &options = arguments->options;
    command->add_option("scene", arguments->scenes, "The scene files to read")->required();
    CLI::Option *output = command->add_option("-o,--output", arguments->output,
                                              "Write the converted scene here (one scene; its sidecar beside it)");
    CLI::Option *folder = command->add_option("--output-dir", arguments->outputFolder,
                                              "Write each converted scene into this existing folder, under its own name");
    output->excludes(folder);
    CLI::Option *inPlace = command->add_flag("--in-place", arguments->inPlace,
                                             "Let an output be its scene, replaced atomically (alone: each scene)");
    CLI::Option *dryRun = command->add_flag("--dry-run", arguments->dryRun, "Convert, show the summary, write nothing");
    dryRun->excludes(output)->excludes(folder)->excludes(inPlace);
    command->add_flag("--check", arguments->check,
                      "Read each scene and write it back in memory: say whether the bytes are the same")
        ->excludes(output)
        ->excludes(folder)
        ->excludes(inPlace)
        ->excludes(dryRun);
    command->add_option("--jobs", arguments->jobs, "Scenes converted at once, each in its own process (default: "
                                                   "one per core)")
        ->check(CLI::PositiveNumber);
    command->add_option("--content", arguments->contentFolder, "Content folder that relative object paths start from");
    CLI::Option *select = command->add_option("--select", options.select, "Select the items of this name (repeatable)");
    CLI::Option *selectAll = command->add_flag("--select-all", options.selectAll, "Select every loaded object");
    select->excludes(selectAll);
    command->add_option("--prefix", options.prefix, "Prefix of the nulls' names (default: none)");
    command->add_option("--suffix", options.suffix, "Suffix of the nulls' names (default: none)");
    command->add_flag("--descendants", options.descendants, "Convert the objects below the selected items too");
    command->add_flag("--remove-bones", options.removeBones, "Remove the converted objects' bones");
    command->add_flag("--disable-shadows", options.disableShadows, "Switch off the converted objects' shadow options");
    command->add_flag("--no-original-names", arguments->noOriginalNames, "Write no OriginalItem tags");
    command->add_flag("--remove-morph-mixer", options.removeMorphMixer, "Remove the LW_MorphMixer displacement server");
    command->add_option("--module", arguments->setup.modulePath, "The module file to load (default: " + defaultModule + ")");
    command->add_option("--pictures", arguments->setup.picturesFolder,
                        "Write a PNG of every panel into this folder (made if missing; one folder a scene in a batch)");
    command->add_flag("--worker", arguments->worker)->group("");
    command->callback([arguments, exitCode]() { *exitCode = runConvert(*arguments); });
    return command;
}

int runConvertCommandLine(int argc, char **argv, const std::string &defaultModule) {
    CLI::App app("vacuize");
    app.allow_windows_style_options(false);
    int exitCode = 0;
    addConvertCommand(app, "vacuize", defaultModule, &exitCode);
    app.require_subcommand(1, 1);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError &error) {
        return app.exit(error) == 0 ? 0 : CONVERT_BAD_INPUT;
    }
    return exitCode;
}
