// Part of the stand-in host's cli/: the standin command line.
#include "cli/run_command.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "module/module_file.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/library.h"
#include "platform/program.h"
#include "platform/written_file.h"
#include "scenario/scenario.h"

namespace {

// Defines the run sub-command and carries it out. addRunCommand binds the options to one shared
// RunArguments, and the validators check the given paths while CLI11 parses. The callback then
// hands the filled arguments to runAll, which runs or updates the files in order, prints a verdict
// for each and returns the exit code.
struct RunArguments {
    RunOptions options;
    bool update = false;
    std::string transcriptFile;
    std::vector<std::string> files;
};

// Links are followed, so a link to a folder is judged as a folder by the three validators below.
EntryKind kindOf(const std::string &path) { return entryKind(path, Links::Followed); }

// A pictures folder may be missing (it is made) but must not be a file.
std::string folderOrMissing(const std::string &path) {
    EntryKind kind = kindOf(path);
    // CLI11 takes an empty result as accepted and any other text as the error message.
    return kind == EntryKind::File || kind == EntryKind::Other ? "Not a folder: " + path : "";
}

// A transcript file may be missing (it is made) but must not be a folder.
std::string fileOrMissing(const std::string &path) {
    return kindOf(path) == EntryKind::Folder ? "Not a file: " + path : "";
}

// A scenario file must be there, and not be a folder.
std::string existingFile(const std::string &path) {
    switch (kindOf(path)) {
    case EntryKind::Missing: return "File does not exist: " + path;
    case EntryKind::Folder: return "File is actually a directory: " + path;
    default: return "";
    }
}

void printOutcome(const char *verdict, const std::string &file, const ScenarioOutcome &outcome) {
    std::printf("%s %s\n", verdict, scenarioName(file).c_str());
    for (const std::string &text : outcome.report) std::printf("    %s\n", text.c_str());
}

// Returns 0 when every scenario passed, 1 when at least one failed, and 2 when the transcript file
// cannot be opened or flushed.
int runAll(RunArguments &arguments) {
    // Filled in here, not as the option's default, so an empty path means that --module was not
    // given.
    if (arguments.options.modulePath.empty())
        arguments.options.modulePath = programFolder() + "/vacuize" + moduleFileExtension();
    if (!arguments.options.picturesFolder.empty()) {
        std::string ignored;
        makeFolders(arguments.options.picturesFolder, &ignored);  // a picture that cannot be written is named
    }
    // Owns the stream while options holds only a raw pointer to it, so transcriptOut must not be
    // used after this function returns.
    std::unique_ptr<std::ostream> transcript;
    if (!arguments.transcriptFile.empty()) {
        // Opened before the first scenario, so a path that cannot be written ends the command
        // before anything has run.
        transcript = openFileStream(arguments.transcriptFile);
        if (!transcript) {
            std::fprintf(stderr, "Cannot write the transcript file %s\n", arguments.transcriptFile.c_str());
            return 2;
        }
        arguments.options.transcriptOut = transcript.get();
    }
    int passed = 0, failed = 0;
    for (const std::string &file : arguments.files) {
        ScenarioOutcome outcome = arguments.update ? updateScenarioFile(file, arguments.options)
                                                   : runScenarioFile(file, arguments.options);
        // A failure outranks an update: UPDATED appears only for an outcome that also passed, and
        // such a file counts as passed below. One PASS, one UPDATED and one FAIL give "2 passed, 1
        // failed" and exit code 1.
        printOutcome(!outcome.passed ? "FAIL" : outcome.updated ? "UPDATED" : "PASS", file, outcome);
        ++(outcome.passed ? passed : failed);
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    // Buffered output may fail only now, for instance on a full disk. The result is then 2 even if
    // all scenarios passed, since the transcript may be incomplete.
    if (transcript && !transcript->flush()) {
        std::fprintf(stderr, "Cannot write the transcript file %s\n", arguments.transcriptFile.c_str());
        return 2;
    }
    return failed == 0 ? 0 : 1;
}

}  // namespace

CLI::App *addRunCommand(CLI::App &app, int *exitCode) {
    // CLI11 keeps references to these fields and fills them during the parse, after this function
    // has returned. The callback's copy of the shared pointer keeps them alive until then.
    auto arguments = std::make_shared<RunArguments>();
    CLI::App *run = app.add_subcommand("run", "Run scenario files against the module and say which hold");
    run->add_flag("--print", arguments->options.print,
                  "Show the scene before, the transcript of the module and of each activation, and the scene after");
    run->add_flag("--update", arguments->update,
                  "Write what each run showed into the result, transcript and scene a scenario already expects "
                  "(all three where it expects nothing yet); the rest of the file stays as written");
    run->add_option("--module", arguments->options.modulePath,
                    std::string("The module file (default: vacuize") + moduleFileExtension() +
                        " next to standin)")
        ->check(CLI::Validator(moduleFileProblem, "FILE"));
    run->add_option("--pictures", arguments->options.picturesFolder,
                    "Write a PNG of every panel into this folder")
        ->check(CLI::Validator(folderOrMissing, "DIR"));
    run->add_option("--transcript", arguments->transcriptFile,
                    "Stream every transcript line into this file as it is recorded, laid out as --print shows "
                    "it; only the lines an expectation compares are kept in memory")
        ->check(CLI::Validator(fileOrMissing, "FILE"));
    run->add_option("FILE", arguments->files, "Scenario files (JSON)")
        ->required()
        ->check(CLI::Validator(existingFile, "FILE"));
    // Runs within app.parse once the options are filled. exitCode is captured as a pointer, so the
    // caller's variable must still exist at that point.
    run->callback([arguments, exitCode] { *exitCode = runAll(*arguments); });
    return run;
}
