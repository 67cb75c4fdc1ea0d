// The standin program's command line, run as a user runs it: help and
// version, and every mistake named with a failing exit code.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace {

// An exit code of -1 means that the program could not be started through the pipe or did not exit
// normally, for example when a signal ended it.
struct ProgramRun {
    int exitCode = -1;
    std::string output;  // standard output and error together
};

// The arguments reach the shell unquoted: spaces separate them, so a path with a space in it would
// arrive as two arguments.
ProgramRun standin(const std::string &arguments) {
    ProgramRun run;
    std::string command = std::string(STANDIN_PATH) + " " + arguments + " 2>&1";
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    // Reads to the end of the output before pclose waits, so a long output cannot fill the pipe
    // and block the program.
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, got);
    int status = pclose(pipe);
    // pclose gives a wait status, not the exit code itself: an exit with 2 arrives as 0x200 on
    // Linux, and WEXITSTATUS takes the 2 out.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string scenario(const char *name) {
    return std::string(VACUIZE_SOURCE_DIR) + "/tests/plugin/scenarios/" + name + ".json";
}

TEST(StandinCommandLine, HelpListsEverySubCommandAndOptionAndSucceeds) {
    for (const char *help : {"--help", "-h"}) {
        ProgramRun run = standin(help);
        EXPECT_EQ(run.exitCode, 0) << help;
        for (const char *word : {"run", "FILE", "--print", "--update", "--module", "--pictures", "--transcript", "--version", "--help"})
            EXPECT_NE(run.output.find(word), std::string::npos) << help << " lacks " << word << ":\n" << run.output;
    }
    ProgramRun runHelp = standin("run --help");
    EXPECT_EQ(runHelp.exitCode, 0);
    EXPECT_NE(runHelp.output.find("--update"), std::string::npos) << runHelp.output;
}

TEST(StandinCommandLine, VersionPrintsTheProgramAndItsVersion) {
    ProgramRun run = standin("--version");
    EXPECT_EQ(run.exitCode, 0);
    // Searching backwards from position 0 can match only at the very start, so the output must
    // begin with the program's name.
    EXPECT_EQ(run.output.rfind("standin ", 0), 0u) << run.output;
    EXPECT_NE(run.output.find_first_of("0123456789"), std::string::npos) << run.output;
}

// A failing code alone would not tell which mistake was found, so each case also looks for the
// text that names it.
TEST(StandinCommandLine, MistakesAreNamedAndFail) {
    // A scenario that runs cleanly, so that the option beside it is the only mistake in its case.
    std::string good = scenario("selection_empty");
    std::string folder = ::testing::TempDir() + "standin-command-line";
    // The folder itself serves the cases that want a file and get a directory; missing.json and
    // missing.so are never created in it.
    std::filesystem::create_directories(folder);
    const struct {
        std::string arguments;
        std::string named;
    } cases[] = {
        {"", "sub-command is required"},
        {"--bogus", "--bogus"},
        {"walk " + good, "walk"},
        {"run --bogus " + good, "--bogus"},
        {"run", "FILE is required"},
        {"run " + folder + "/missing.json", "File does not exist: " + folder + "/missing.json"},
        {"run " + folder, "is actually a directory: " + folder},
        {"run --module " + folder + "/missing.so " + good, "--module: module file not found"},
        {"run --module " + folder + " " + good, "--module: module path is a folder, not a file"},
        {"run --pictures " + good + " " + good, "--pictures: Not a folder"},
        {"run --module", "--module"},
        {"run --transcript " + folder + " " + good, "--transcript: Not a file"},
    };
    for (const auto &c : cases) {
        ProgramRun run = standin(c.arguments);
        EXPECT_NE(run.exitCode, 0) << c.arguments;
        EXPECT_NE(run.output.find(c.named), std::string::npos) << c.arguments << "\n  gave: " << run.output;
    }
}

TEST(StandinCommandLine, RunsScenariosWithTheModuleBuiltNextToIt) {
    ProgramRun run = standin("run " + scenario("selection_empty") + " " + scenario("activation_version_1_refused"));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // Compares the whole output, so the results must come in the order of the arguments, with
    // nothing else printed, not even on standard error.
    EXPECT_EQ(run.output, "PASS selection_empty\nPASS activation_version_1_refused\n2 passed, 0 failed\n");
}

}  // namespace
