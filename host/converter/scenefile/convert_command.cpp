// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
#include "scenefile/convert_command.h"

#include <iostream>
#include <memory>
#include <sstream>
#include <chrono>

#include "patterns/glob_pattern.h"
#include "platform/files.h"
#include "platform/interrupts.h"
#include "platform/path_parts.h"
#include "platform/program.h"
#include "scenefile/batch_call.h"
#include "scenefile/batch_options.h"
#include "scenefile/conversion_checks.h"
#include "scenefile/convert_batch.h"
#include "scenefile/message_prefix.h"
#include "scenefile/output_layout.h"
#include "scenefile/path_kinds.h"
#include "scenefile/scene_conversion.h"
#include "scenefile/scene_input.h"
#include "scenefile/scene_result.h"
#include "scenefile/scene_shard.h"
#include "scenefile/sidecar_source.h"
#include "scenefile/sidecar_writer.h"

namespace {

// Carries one call of the convert sub-command from its parsed options to its exit code. The
// options fill one ConvertArguments, which the command's callback hands to runConvert. That cuts
// the scene list to its shard, derives an output for each scene, checks the call and takes one
// route: a worker's run, the in-memory check, one scene in this process, or a batch. A batch
// builds a command line for each scene still to do, and that line comes back through the same
// options with --worker. The scenes and outputs lists run in parallel and are indexed by the same
// number.
const BatchVerb convertWords = {"Convert", "converted"};

struct ConvertArguments : BatchOptions {
    std::string contentFolder;
    bool dryRun = false;
    bool check = false;
    // Kept in the negative, as the flag is given; requestFor turns it round into
    // options.storeOriginalNames and overwrites whatever was set there.
    bool noOriginalNames = false;
    ConvertOptions options;
    JobSetup setup;
};

const char helpFooter[] = R"(Output: -o OUT.lws for one scene, or --output-dir DIR for any number: each
scene keeps its path below the scenes' common folder (or --relative-to DIR),
and missing folders are made. The sidecar OUT.lws.vacuize.json goes beside
each output. One of them, --in-place, --dry-run or --check is needed.
A FILE of - is standard input (give -o); no output is ever named -.
Run again, a scene whose output was made from the same bytes and options is
"up to date" and left alone (--force converts it anyway); a scene with no
loaded object is "nothing to convert" and ends with 0.
Defaults: the scene's CurrentObject is selected; no prefix or suffix;
descendants, bone removal, shadow switching and morph-mixer removal off;
original names stored; --jobs as many as fit the free memory, at most one
per core; the module next to the program.
"objects converted" counts the loaded objects replaced by nulls: with
original names stored, each is one item of the sidecar.
Exit codes (of a batch: the worst of its scenes'):
  0  done, up to date or nothing to convert (--check: the same bytes)
  1  the plug-in refused or broke the host's contract (--check: bytes differ)
  2  bad input: the scene, a name, a folder, the command line, the module,
     output that cannot be written, or a scene that needs more memory
     than the process may have ("out of memory")
  3  the scene's worker crashed
Nothing is written for a scene that does not end with 0.
Example:
  vacuize convert shots/*/*.lws --output-dir converted --select-all --json)";

// A picture folder of its own for each scene of a batch.
std::string picturesFor(const ConvertArguments &arguments, size_t scene) {
    // The number keeps scenes of the same file name apart: a/shot.lws and b/shot.lws as the first
    // two scenes get 1-shot.lws and 2-shot.lws. A lone scene uses the folder as given. A worker
    // has one scene too, so the folder it is handed is not nested a second time.
    if (arguments.setup.picturesFolder.empty() || arguments.scenes.size() == 1) return arguments.setup.picturesFolder;
    std::string name = std::to_string(scene + 1) + "-" + lastPathPart(arguments.scenes[scene]);
    return joinPath(arguments.setup.picturesFolder, name);
}

// Each scene's output; none for --check and --dry-run.
std::vector<std::string> outputsOf(const ConvertArguments &arguments, std::string *problem) {
    // One empty string for each scene, not an empty list, since requestFor indexes outputs by the
    // scene's number. An empty path also marks a dry run for scenesToRun and workerArguments.
    if (arguments.check || arguments.dryRun) return std::vector<std::string>(arguments.scenes.size());
    return batchOutputs(arguments, problem);
}

// Draws one scene's request from the shared arguments. The single run, the worker and the batch
// all come through here, so a new field of ConvertArguments that a conversion needs has to be
// copied here. The outputs must have been derived before the first call.
ConvertRequest requestFor(const ConvertArguments &arguments, size_t scene) {
    ConvertRequest request;
    request.scenePath = arguments.scenes[scene];
    request.outputPath = arguments.outputs[scene];
    request.force = arguments.force;
    request.quiet = arguments.quiet;
    request.inPlace = arguments.inPlace;
    request.contentFolder = arguments.contentFolder;
    request.waitSeconds = arguments.waitSeconds;
    request.options = arguments.options;
    request.options.storeOriginalNames = !arguments.noOriginalNames;
    request.setup = arguments.setup;
    // Replaces the shared folder, just copied along with setup, by this scene's own.
    request.setup.picturesFolder = picturesFor(arguments, scene);
    return request;
}

// What the command line asks that cannot be, before any scene is looked at.
std::string lineProblem(const ConvertArguments &arguments) {
    if (isStandardInput(arguments.output)) {
        return "-o -: an output is a file (standard output cannot hold a scene and its sidecar)";
    }
    size_t standardInputs = 0;
    // Each test adds 0 or 1. For the scenes - and a.lws the count is 1 and the list holds 2, so
    // the condition below refuses the call; - alone passes, unless --in-place or --output-dir is
    // given.
    for (const std::string &scene : arguments.scenes) standardInputs += isStandardInput(scene);
    if (standardInputs > 0 && (arguments.scenes.size() > 1 || arguments.inPlace || !arguments.outputFolder.empty())) {
        return "- (standard input) is one scene alone, written with -o OUT.lws";
    }
    for (const auto *patterns : {&arguments.options.selectPatterns, &arguments.options.selectFiles}) {
        for (const std::string &pattern : *patterns) {
            try {
                // Built only for its constructor, which throws GlobError on a pattern it cannot
                // take. A bad pattern thus ends the call before a scene is run.
                GlobPattern check(pattern);
            } catch (const GlobError &error) {
                return std::string("--select-pattern and --select-file: ") + error.what();
            }
        }
    }
    return "";
}

// What holds for the whole call, checked before any scene runs.
std::string callProblem(const ConvertArguments &arguments) {
    // checkAll uses nothing but the list of scenes, so outputs, patterns, name texts and folders
    // do not matter to --check.
    if (arguments.check) return "";
    std::string problem = lineProblem(arguments);
    if (!problem.empty()) return problem;
    if (arguments.output.empty() && arguments.outputFolder.empty() && !arguments.inPlace && !arguments.dryRun) {
        return "no output named: give -o OUT.lws for one scene or --output-dir DIR for each scene "
               "(or --dry-run for the summary alone)";
    }
    problem = outputOptionsProblem(arguments);
    if (!problem.empty()) return problem;
    problem = optionTextsProblem(arguments.options);
    // From here on a check runs only while problem is still empty, so the first problem found is
    // the one reported.
    if (problem.empty() && !arguments.contentFolder.empty()) {
        problem = folderProblem(arguments.contentFolder);
        if (!problem.empty()) problem = "--content " + arguments.contentFolder + ": " + problem;
    }
    if (problem.empty() && !arguments.setup.picturesFolder.empty()) {
        problem = picturesProblem(arguments.setup.picturesFolder);
    }
    return problem;
}

// Goes on through all scenes after a failure and returns the highest code: 0, 1, 0 gives 1. This
// relies on the exit codes rising with severity. An empty list gives CONVERT_DONE.
int checkAll(const ConvertArguments &arguments) {
    int worst = CONVERT_DONE;
    for (const std::string &scene : arguments.scenes) worst = std::max(worst, checkSceneFile(scene, std::cout, std::cerr));
    return worst;
}

// Runs in the process that a batch starts from workerArguments. It takes scene 0 without looking
// at the list's size, so the command line must name one. Progress and summary lines go to standard
// output, which the batch reads, so the summary meant for people goes to a stream that is dropped.
int runWorker(const ConvertArguments &arguments) {
    ConvertRequest request = requestFor(arguments, 0);
    request.setup.progress = WorkerProgress(std::cout);
    request.quiet = true;  // the batch says it all, naming the scene
    std::ostringstream ignoredSummary;
    SceneReport report;
    int code = convertSceneFile(request, ignoredSummary, std::cerr, &report);
    // Sent only when the conversion is done; after another code the report is not passed on.
    if (code == CONVERT_DONE) std::cout << workerSummaryLines(report) << std::flush;
    return code;
}

// What a worker is given: the scene's own part of the call. Every value is
// given with =, and the scene after --, so that no name becomes an option.
std::vector<std::string> workerArguments(const ConvertArguments &arguments, const ConvertRequest &request) {
    // The worker reads this line with the same parser, but runConvert sends it to runWorker before
    // callProblem and the output checks, which the batch has passed by then. A new option that
    // affects a conversion must be added here as well, or it works for a single scene and is lost
    // in a batch. What concerns the batch as a whole, such as --jobs and --json, is left out.
    std::vector<std::string> line = {programPath(), "convert", "--worker"};
    auto add = [&](const char *option, const std::string &value) {
        // An empty value is left out, so the worker keeps its own default for that option.
        if (!value.empty()) line.push_back(std::string(option) + "=" + value);
    };
    auto flag = [&](const char *option, bool given) {
        if (given) line.push_back(option);
    };
    // The output is empty only for a dry run here, because --check has returned before workers are
    // planned. As add skips empty values, --dry-run and --output, which exclude each other, are
    // not both given.
    flag("--dry-run", request.outputPath.empty());
    add("--output", request.outputPath);
    flag("--in-place", request.inPlace);
    flag("--force", arguments.force);
    add("--content", request.contentFolder);
    for (const std::string &name : arguments.options.select) add("--select", name);
    for (const std::string &pattern : arguments.options.selectPatterns) add("--select-pattern", pattern);
    for (const std::string &pattern : arguments.options.selectFiles) add("--select-file", pattern);
    flag("--select-all", arguments.options.selectAll);
    // The text of a number is never empty, so the waiting time is always passed on, 0 included.
    add("--wait", std::to_string(arguments.waitSeconds));
    add("--prefix", arguments.options.prefix);
    add("--suffix", arguments.options.suffix);
    flag("--descendants", arguments.options.descendants);
    flag("--remove-bones", arguments.options.removeBones);
    flag("--disable-shadows", arguments.options.disableShadows);
    flag("--no-original-names", arguments.noOriginalNames);
    flag("--remove-morph-mixer", arguments.options.removeMorphMixer);
    // Without --module on the batch's own line this is the default that addConvertCommand filled
    // in, so the workers are told the same module either way.
    add("--module", arguments.setup.modulePath);
    // Taken from the request, not from arguments: this is the folder picturesFor has chosen for
    // the scene.
    add("--pictures", request.setup.picturesFolder);
    line.insert(line.end(), {"--", request.scenePath});
    return line;
}

// The flush hands each result to a reader of the output as soon as its scene is done, instead of
// at the end of the call.
void printResult(const ConvertArguments &arguments, const SceneResult &result) {
    if (arguments.json) std::cout << sceneResultJson(result) << std::flush;
}

// Converts scene 0 in this process, without a worker. A failed scene still gets its JSON result;
// an interrupted one gets none, because the interrupt's code is returned before printResult.
int runOne(const ConvertArguments &arguments, std::ostream &human) {
    auto started = std::chrono::steady_clock::now();
    ConvertRequest request = requestFor(arguments, 0);
    SceneReport report;
    int code = convertSceneFile(request, human, std::cerr, &report);
    // An interrupt while nothing is written ends the run at once; one during
    // a write ends it once the write has cleaned up.
    if (int interruptCode = interruptOfOneScene()) return interruptCode;
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // The report's status counts only beside CONVERT_DONE; with another code the result says
    // Failed, whatever the report holds.
    printResult(arguments, {request.scenePath, request.outputPath, code == CONVERT_DONE ? report.status : SceneStatus::Failed,
                            code, report.summary, report.warnings, seconds});
    return code;
}

// The batch's scenes whose output pair is current are said and left out.
std::vector<BatchScene> scenesToRun(const ConvertArguments &arguments, std::ostream &human, size_t *upToDate) {
    std::vector<BatchScene> scenes;
    for (size_t i = 0; i < arguments.scenes.size(); ++i) {
        ConvertRequest request = requestFor(arguments, i);
        SidecarSource source;
        // The tests stop at the first that does not hold, so with --force, or without an output as
        // in a dry run, the source is not even looked up. A scene whose source cannot be had is
        // not failed here: it goes into the list and its worker deals with it.
        if (!arguments.force && !request.outputPath.empty() &&
            fileSource(request.scenePath, optionsRecord(request), &source) &&
            outputIsCurrent(request.outputPath, source)) {
            if (!arguments.quiet) human << request.scenePath << ": up to date: " << request.outputPath << "\n";
            printResult(arguments, {request.scenePath, request.outputPath, SceneStatus::UpToDate, CONVERT_DONE, {}, {}, 0});
            // Counted separately because these scenes are missing from the returned list: of five
            // scenes with two current, three are returned and this is 2. runSceneBatch gets the
            // number as its last argument.
            ++*upToDate;
            continue;
        }
        scenes.push_back({request.scenePath, request.outputPath, workerArguments(arguments, request)});
    }
    return scenes;
}

// The order of the steps matters. The shard is cut first, so that outputs match the scenes that
// are left. A worker leaves before the checks of the whole call. Output folders are made after the
// other checks have passed, so a call refused by one of them makes none.
int runConvert(ConvertArguments &arguments) {
    // Set before the shard is cut, so the total in this message is of all the scenes given.
    catchInterrupts(messagePrefix() + "interrupted: 0 of " + std::to_string(arguments.scenes.size()) + " scenes done\n");
    std::string problem = keepShard(arguments.shard, &arguments.scenes);
    if (problem.empty()) arguments.outputs = outputsOf(arguments, &problem);
    // A worker with a problem does not return here: it skips the checks below and ends at the
    // common error exit with CONVERT_BAD_INPUT.
    if (arguments.worker && problem.empty()) return runWorker(arguments);
    if (problem.empty()) problem = callProblem(arguments);
    if (problem.empty()) {
        problem = batchOutputsProblem(arguments.scenes, arguments.outputs, !arguments.outputFolder.empty());
    }
    if (problem.empty() && !arguments.check && !arguments.outputFolder.empty()) {
        problem = makeOutputFolders(arguments.outputs);
    }
    if (!problem.empty()) {
        std::cerr << messagePrefix() << problem << "\n";
        return CONVERT_BAD_INPUT;
    }
    if (arguments.check) return checkAll(arguments);
    // With --json, standard output is kept for the results, so the text for people moves to
    // standard error.
    std::ostream &human = arguments.json ? std::cerr : std::cout;
    // Not an error: with more shards than scenes, some shard is left with none. Testing this here
    // also keeps runOne from indexing an empty list.
    if (arguments.scenes.empty()) {
        if (!arguments.quiet) human << "no scene in this shard\n";
        return CONVERT_DONE;
    }
    // A shard that holds one scene still goes the batch's way, so it reports like the shards that
    // hold several.
    if (arguments.scenes.size() == 1 && arguments.shard.empty()) return runOne(arguments, human);
    size_t upToDate = 0;
    std::vector<BatchScene> scenes = scenesToRun(arguments, human, &upToDate);
    // The list may be empty here, when every scene was up to date; the call is still made and gets
    // their count. The 2 is the descriptor of standard error, where the batch's std::cerr output
    // goes.
    return runSceneBatch(scenes, convertBatchKind(), batchJobs(arguments.jobs, scenes), isTerminal(2), std::cout, std::cerr,
                         {arguments.json, arguments.quiet}, upToDate);
}

// The options that name a file or a folder show it as FILE or DIR.
CLI::Option *pathOption(CLI::App *command, const std::string &name, std::string &into, const std::string &help,
                        const char *placeholder) {
    return command->add_option(name, into, help)->type_name(placeholder);
}

// Each list option takes one value each time it is given, and TakeAll gathers the repeats. CLI11
// lets an option bound to a vector go on taking words unless allow_extra_args is false: in
// --select Cube shot.lws the scene would become a second name.
void addSelectionOptions(CLI::App *command, ConvertOptions &options) {
    CLI::Option *select = command->add_option("--select", options.select, "Select the items of this name (repeatable)")
                              ->type_name("NAME")
                              ->expected(1)
                              ->allow_extra_args(false)
                              ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    command->add_option("--select-pattern", options.selectPatterns,
                        "Select the items whose names match this glob (* ? [a-z] {a,b}; repeatable)")
        ->type_name("GLOB")
        ->expected(1)
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    command->add_option("--select-file", options.selectFiles,
                        "Select the objects whose file path (with / for \\) matches this glob (repeatable)")
        ->type_name("GLOB")
        ->expected(1)
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    CLI::Option *selectAll = command->add_flag("--select-all", options.selectAll, "Select every loaded object");
    // CLI11 applies an exclusion both ways, so the order of the two on the line does not matter.
    // Only --select is barred beside --select-all; the two glob options are not.
    select->excludes(selectAll);
}

}  // namespace

CLI::App *addConvertCommand(CLI::App &app, const std::string &messageName, const std::string &defaultModule,
                            int *exitCode) {
    // Takes effect when the command is registered, not when it runs, so listScene, which uses the
    // same prefix, has it in its messages too.
    setMessagePrefix(messageName + ": ");
    // On the heap and shared with the callback, because CLI11 keeps references to these fields and
    // writes them while parsing, after this function has returned. A local object would be gone by
    // then.
    auto arguments = std::make_shared<ConvertArguments>();
    // Set before the option is bound, so it stands unless --module overwrites it.
    arguments->setup.modulePath = defaultModule;
    CLI::App *command = app.add_subcommand("convert", "Run Vacuize on LightWave scene files (.lws) without Layout");
    // An absolute Unix path (/abs/x.lws) is a path, also in the Windows build.
    command->allow_windows_style_options(false);
    command->footer(helpFooter);
    ConvertOptions &options = arguments->options;
    OutputOptions outputs =
        addOutputOptions(command, *arguments, convertWords, "The scene files to read (- for standard input)");
    CLI::Option *dryRun = command->add_flag("--dry-run", arguments->dryRun, "Convert, show the summary, write nothing");
    // The parser itself refuses these pairs, so the callback does not run for them; callProblem
    // has no test of its own for them.
    dryRun->excludes(outputs.output)->excludes(outputs.folder)->excludes(outputs.inPlace);
    command->add_flag("--check", arguments->check,
                      "Read each scene and write it back in memory: say whether the bytes are the same")
        ->excludes(outputs.output)
        ->excludes(outputs.folder)
        ->excludes(outputs.inPlace)
        ->excludes(dryRun);
    addRunOptions(command, *arguments, convertWords);
    pathOption(command, "--content", arguments->contentFolder, "Content folder that relative object paths start from",
               "DIR");
    addSelectionOptions(command, options);
    command->add_option("--prefix", options.prefix, "Prefix of the nulls' names (default: none)")->type_name("TEXT");
    command->add_option("--suffix", options.suffix, "Suffix of the nulls' names (default: none)")->type_name("TEXT");
    command->add_flag("--descendants", options.descendants, "Convert the objects below the selected items too");
    command->add_flag("--remove-bones", options.removeBones, "Remove the converted objects' bones");
    command->add_flag("--disable-shadows", options.disableShadows, "Switch off the converted objects' shadow options");
    command->add_flag("--no-original-names", arguments->noOriginalNames, "Write no OriginalItem tags");
    command->add_flag("--remove-morph-mixer", options.removeMorphMixer, "Remove the LW_MorphMixer displacement server");
    pathOption(command, "--module", arguments->setup.modulePath,
               "The module file to load (default: the one next to the program)", "FILE");
    pathOption(command, "--pictures", arguments->setup.picturesFolder,
               "Write a PNG of every panel here (made if missing; a folder a scene in a batch)", "DIR");
    // Called by CLI11 once the line has been parsed, so the variable behind exitCode must live at
    // least that long. runConvert changes the arguments it is given: it cuts the scenes and fills
    // the outputs.
    command->callback([arguments, exitCode]() { *exitCode = runConvert(*arguments); });
    return command;
}
