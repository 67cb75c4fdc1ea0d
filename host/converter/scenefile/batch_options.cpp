// Part of the converter's scenefile/: reading, converting and writing LightWave scene files.
#include "scenefile/batch_options.h"

#include "scenefile/output_layout.h"
#include "platform/files.h"
#include "scenefile/path_kinds.h"

// Declares the shared command-line options and turns the parsed values into one output path a
// scene. The two add functions bind CLI11 options to the fields of one BatchOptions by reference,
// so it must stay alive and in place until the line is parsed. After that outputOptionsProblem and
// batchOutputs read it. The first has to turn down -o with several scenes, because the second
// would hand that one path to each of them.
OutputOptions addOutputOptions(CLI::App *command, BatchOptions &options, const BatchVerb &words,
                               const std::string &sceneHelp) {
    const std::string done = words.done;
    command->add_option("scene", options.scenes, sceneHelp)->required()->type_name("FILE");
    OutputOptions added;
    added.output = command->add_option("-o,--output", options.output,
                                       "Write the " + done + " scene here (one scene; its sidecar beside it)")
                       ->type_name("FILE");
    added.folder = command->add_option("--output-dir", options.outputFolder,
                                       "Write each " + done + " scene below this folder, at its own relative path")
                       ->type_name("DIR");
    // CLI11 refuses a line that gives both, so batchOutputs need not weigh one against the other.
    added.output->excludes(added.folder);
    command->add_option("--relative-to", options.relativeTo,
                        "The folder that --output-dir mirrors (default: the scenes' common folder)")
        ->type_name("DIR")
        ->needs(added.folder);
    added.inPlace = command->add_flag("--in-place", options.inPlace,
                                      "Let an output be its scene, replaced atomically (alone: each scene)");
    return added;
}

void addRunOptions(CLI::App *command, BatchOptions &options, const BatchVerb &words) {
    const std::string verb = words.verb, done = words.done;
    command->add_flag("--force", options.force, verb + " a scene even when its output is up to date");
    // The range is checked only on a value given: a typed 0 is refused, while the default 0 stays
    // and has batchJobs choose by memory.
    command->add_option("--jobs", options.jobs,
                        "Scenes " + done + " at once, each in its own process, from 1 to "
                        "1024 (default: as many as fit the free memory)")
        ->check(CLI::Range(1u, 1024u))
        ->type_name("N");
    command->add_option("--wait", options.waitSeconds,
                        "Seconds to wait for another run that writes the same output (default: 30)")
        ->type_name("SECONDS");
    command->add_option("--shard", options.shard, verb + " only the K-th of N stable shares of the scenes")
        ->type_name("K/N");
    command->add_flag("--json", options.json, "One JSON result a scene on standard output; messages on errors");
    command->add_flag("--quiet", options.quiet, "Say nothing but errors");
    // An empty group hides the option from the help, but it is still parsed.
    command->add_flag("--worker", options.worker)->group("");
}

// Only the mirrored branch is handed problem; the other leaves it untouched, so the caller should
// start with an empty string. The result has one entry a scene in the order of scenes, as
// batchOutputsProblem expects when it pairs them by index.
std::vector<std::string> batchOutputs(const BatchOptions &options, std::string *problem) {
    if (!options.outputFolder.empty()) {
        return mirroredOutputs(options.scenes, options.outputFolder, options.relativeTo, problem);
    }
    std::vector<std::string> outputs;
    for (const std::string &scene : options.scenes) {
        // -o comes before --in-place, so with both given the output is the path of -o. With
        // neither, the scene gets "", which means no output.
        outputs.push_back(!options.output.empty() ? options.output : options.inPlace ? scene : "");
    }
    return outputs;
}

std::string outputOptionsProblem(const BatchOptions &options) {
    if (!options.output.empty() && options.scenes.size() > 1) {
        return "-o names the output of one scene; for " + std::to_string(options.scenes.size()) +
               " scenes give --output-dir DIR";
    }
    // Links are followed, so a link to a folder counts as a folder here.
    if (!options.output.empty() && entryKind(options.output, Links::Followed) == EntryKind::Folder) {
        return "-o " + options.output + " is a folder; give --output-dir " + options.output +
               " to write each scene into it";
    }
    if (!options.relativeTo.empty()) {
        std::string problem = folderProblem(options.relativeTo);
        if (!problem.empty()) return "--relative-to " + options.relativeTo + ": " + problem;
    }
    return "";
}
