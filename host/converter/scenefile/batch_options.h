// Part of the converter's scenefile/: reading, converting and writing LightWave scene files.
//
// The options that convert and restore share: the scenes, where their
// outputs go, which of them run and how many at once, and what is said.
// Each command words them with its own verb.
#ifndef VACUIZE_SCENEFILE_BATCH_OPTIONS_H
#define VACUIZE_SCENEFILE_BATCH_OPTIONS_H

#include <string>
#include <vector>

#include <CLI/CLI.hpp>

struct BatchOptions {
    std::vector<std::string> scenes;
    std::vector<std::string> outputs;  // per scene, found once the line is read; empty: none
    std::string output;
    std::string outputFolder;
    std::string relativeTo;
    std::string shard;
    bool inPlace = false;
    bool force = false;
    bool json = false;
    bool quiet = false;
    unsigned jobs = 0;
    unsigned waitSeconds = 30;
    bool worker = false;  // run by a batch: its outcome in lines for it
};

// How a command names what it does to a scene: "Convert" and "converted".
struct BatchVerb {
    const char *verb;
    const char *done;
};

// What a command adds its own exclusions to.
struct OutputOptions {
    CLI::Option *output;
    CLI::Option *folder;
    CLI::Option *inPlace;
};

// The scenes, -o, --output-dir, --relative-to and --in-place.
OutputOptions addOutputOptions(CLI::App *command, BatchOptions &options, const BatchVerb &words,
                               const std::string &sceneHelp);
// --force, --jobs, --wait, --shard, --json, --quiet and the hidden --worker.
void addRunOptions(CLI::App *command, BatchOptions &options, const BatchVerb &words);

// Each scene's output: -o, its place below --output-dir, itself with
// --in-place, or "".
std::vector<std::string> batchOutputs(const BatchOptions &options, std::string *problem);

// Why -o or --relative-to cannot serve these scenes; "" when they can.
std::string outputOptionsProblem(const BatchOptions &options);

#endif
