// Part of the converter's restore/: `vacuize restore`, the objects put back into a converted scene.
#include "restore/restore_command.h"

#include <chrono>
#include <iostream>
#include <memory>
#include <sstream>

#include "platform/interrupts.h"
#include "platform/program.h"
#include "restore/restore_batch.h"
#include "restore/scene_restore.h"
#include "scenefile/batch_call.h"
#include "scenefile/batch_options.h"
#include "scenefile/message_prefix.h"
#include "scenefile/scene_conversion.h"
#include "scenefile/scene_shard.h"

namespace {

// Runs the restore command from its options to its exit code. addRestoreCommand binds the options,
// and its callback enters runRestore, which picks the scenes and outputs, checks the call and then
// takes one of three ways. A worker restores one scene and prints lines for its batch, a single
// scene is restored in this process, and several are given to runSceneBatch, which gets a worker
// command line for each. All three build their work through requestFor, so a scene is treated
// alike whichever way it goes.
const BatchVerb restoreWords = {"Restore", "restored"};

struct RestoreArguments : BatchOptions {
    RestoreChoice choice;
};

// CLI11 prints this below the options in the command's help; as a raw string it keeps its line
// breaks and quotes.
const char helpFooter[] = R"(Reads each converted scene and its sidecar SCENE.vacuize.json, and puts back
what the conversion took away: the objects' declarations, their geometry
settings, bones, plug-in blocks and shadow options. Edits made since (keys,
parents, new and deleted items, order) are kept; an object that cannot be
found without doubt, or a line whose place was edited away, is refused by
name and nothing is written. With --only or --only-pattern the sidecar keeps
the objects not restored, for a later restore.
Run again, a scene whose output was restored from the same scene, sidecar
and choice is "up to date" and left alone (--force restores it anyway).
Output: -o OUT.lws for one scene, or --output-dir DIR for any number: each
scene keeps its path below the scenes' common folder (or --relative-to DIR),
and missing folders are made; or --in-place. Several scenes are restored by
workers of their own, --jobs at a time (default: as many as fit the free
memory, at most one per core).
Exit codes (of a batch: the worst of its scenes'):
  0  restored
  1  refused: an object or a line that cannot be placed without doubt, or a
     sidecar without a record; nothing written
  2  bad input: the scene or its sidecar, the command line, or output that
     cannot be written
  3  the scene's worker crashed
  130, 143, 129  interrupted (SIGINT, SIGTERM, SIGHUP)
Example:
  vacuize restore light/shot.lws -o full/shot.lws --only-pattern 'N_tree*')";

// What holds for the whole call, checked before any scene runs.
std::string callProblem(const RestoreArguments &arguments) {
    if (arguments.output.empty() && arguments.outputFolder.empty() && !arguments.inPlace) {
        return "no output named: give -o OUT.lws, --output-dir DIR or --in-place";
    }
    return outputOptionsProblem(arguments);
}

RestoreRequest requestFor(const RestoreArguments &arguments, size_t scene) {
    // Scenes and outputs are paired by index, so both lists must be complete and in the same order
    // before this is called.
    return {arguments.scenes[scene], arguments.outputs[scene], arguments.inPlace, double(arguments.waitSeconds),
            arguments.quiet, arguments.force, arguments.choice};
}

int runWorker(const RestoreArguments &arguments) {
    RestoreOutcome outcome;
    std::ostringstream ignoredSummary;  // the batch says it, naming the scene
    int code = restoreSceneFile(requestFor(arguments, 0), ignoredSummary, std::cerr, &outcome);
    // Standard output carries the outcome to the batch, while messages go to standard error. The
    // summary line is added only when the restore succeeded.
    std::cout << restoreWorkerLines(outcome, code == CONVERT_DONE) << std::flush;
    return code;
}

// What a worker is given: the scene's own part of the call. Every value is
// given with =, and the scene after --, so that no name becomes an option.
std::vector<std::string> workerArguments(const RestoreArguments &arguments, const RestoreRequest &request) {
    // The JSON and jobs options are not passed on: runSceneBatch receives them itself, and a
    // worker answers in lines in either case.
    std::vector<std::string> line = {programPath(), "restore", "--worker", "--output=" + request.outputPath,
                                     "--wait=" + std::to_string(arguments.waitSeconds)};
    if (request.inPlace) line.push_back("--in-place");
    if (request.quiet) line.push_back("--quiet");
    if (request.force) line.push_back("--force");
    // Names and patterns are repeated one option each, so the worker rebuilds the same choice of
    // objects.
    for (const std::string &name : request.choice.names) line.push_back("--only=" + name);
    for (const std::string &pattern : request.choice.patterns) line.push_back("--only-pattern=" + pattern);
    line.insert(line.end(), {"--", request.scenePath});
    return line;
}

int runOne(const RestoreArguments &arguments, std::ostream &human) {
    // A steady clock keeps the measured seconds right even if the system time is changed during
    // the restore.
    auto started = std::chrono::steady_clock::now();
    RestoreRequest request = requestFor(arguments, 0);
    RestoreOutcome outcome;
    int code = restoreSceneFile(request, human, std::cerr, &outcome);
    // An interrupt while nothing is written ends the run at once; one during
    // a write ends it once the write has cleaned up.
    if (int interruptCode = interruptOfOneScene()) return interruptCode;
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Printed for any code, so a refused scene also has its JSON result; an interrupted run has
    // returned before this.
    if (arguments.json) std::cout << restoreResultJson({request.scenePath, request.outputPath, code, outcome, seconds});
    return code;
}

// The scenes whose output pair is current are said and left out.
int runBatch(const RestoreArguments &arguments, std::ostream &human) {
    std::vector<BatchScene> scenes;
    size_t upToDate = 0;
    for (size_t i = 0; i < arguments.scenes.size(); ++i) {
        RestoreRequest request = requestFor(arguments, i);
        // Checked before a worker is planned, so a current scene costs no process. With --force
        // the check is not made at all and the scene always goes to a worker.
        if (!arguments.force && restoredPairIsCurrent(request)) {
            if (!arguments.quiet) human << request.scenePath << ": up to date: " << request.outputPath << "\n";
            RestoreOutcome current;
            current.upToDate = true;
            // A current scene still gets its JSON result, with code 0 and no time spent, so that
            // every scene of the call is accounted for.
            if (arguments.json) std::cout << restoreResultJson({request.scenePath, request.outputPath, 0, current, 0});
            ++upToDate;
            continue;
        }
        scenes.push_back({request.scenePath, request.outputPath, workerArguments(arguments, request)});
    }
    // The number of jobs is worked out from the scenes still to be done. The count of current ones
    // is handed over separately, since they are no longer in the list.
    return runSceneBatch(scenes, restoreBatchKind(), batchJobs(arguments.jobs, scenes), isTerminal(2), std::cout,
                         std::cerr, {arguments.json, arguments.quiet}, upToDate);
}

int runRestore(RestoreArguments &arguments) {
    catchInterrupts(messagePrefix() + "interrupted: 0 of " + std::to_string(arguments.scenes.size()) + " scenes done\n");
    // The shard cuts down the scenes before the outputs are worked out, so that both lists match
    // by index.
    std::string problem = keepShard(arguments.shard, &arguments.scenes);
    if (problem.empty()) arguments.outputs = batchOutputs(arguments, &problem);
    // A worker leaves before the checks below and the making of folders, because the batch process
    // has done both before starting it.
    if (arguments.worker && problem.empty()) return runWorker(arguments);
    // Each step runs only while no problem is known, so the first one found is the one reported.
    if (problem.empty()) problem = callProblem(arguments);
    if (problem.empty()) {
        problem = batchOutputsProblem(arguments.scenes, arguments.outputs, !arguments.outputFolder.empty());
    }
    // Comes after all the checks, so a call that is refused by them leaves no new folders behind.
    if (problem.empty() && !arguments.outputFolder.empty()) problem = makeOutputFolders(arguments.outputs);
    if (!problem.empty()) {
        std::cerr << messagePrefix() << problem << "\n";
        return CONVERT_BAD_INPUT;
    }
    // With --json the text for people moves to standard error, which keeps it out of the JSON on
    // standard output.
    std::ostream &human = arguments.json ? std::cerr : std::cout;
    // A shard can turn out empty, for instance with more shards than scenes; that counts as done,
    // not as bad input.
    if (arguments.scenes.empty()) {
        if (!arguments.quiet) human << "no scene in this shard\n";
        return CONVERT_DONE;
    }
    // A shard that holds a single scene still runs as a batch, so its output has the same form as
    // that of the other shards.
    if (arguments.scenes.size() == 1 && arguments.shard.empty()) return runOne(arguments, human);
    return runBatch(arguments, human);
}

// An option given once a value, so that no scene after it is taken for one.
CLI::Option *repeatable(CLI::Option *option) {
    // "--only A --only B shot.lws" gives the names A and B and leaves shot.lws as a scene. Without
    // these settings CLI11 would let a list option go on taking the words after its first value.
    return option->expected(1)->allow_extra_args(false)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
}

}  // namespace

CLI::App *addRestoreCommand(CLI::App &app, int *exitCode) {
    // The options are bound to fields of this object and parsing starts after this function has
    // returned, so the callback's copy of the pointer keeps it alive until then.
    auto arguments = std::make_shared<RestoreArguments>();
    CLI::App *command = app.add_subcommand("restore", "Put the converted objects back into converted scene files");
    // Otherwise, where CLI11 accepts options in the Windows style, a path that begins with a slash
    // could be taken for an option.
    command->allow_windows_style_options(false);
    command->footer(helpFooter);
    addOutputOptions(command, *arguments, restoreWords, "The converted scene files to read");
    repeatable(command->add_option("--only", arguments->choice.names,
                                   "Restore only the object of this name: its null's, or its own before the "
                                   "conversion (repeatable)"))
        ->type_name("NAME");
    repeatable(command->add_option("--only-pattern", arguments->choice.patterns,
                                   "Restore only the objects whose name matches this pattern (* and ?; repeatable)"))
        ->type_name("GLOB");
    addRunOptions(command, *arguments, restoreWords);
    // CLI11 calls this while parsing, when the command was given; exitCode must therefore stay
    // valid until parsing is over.
    command->callback([arguments, exitCode]() { *exitCode = runRestore(*arguments); });
    return command;
}
