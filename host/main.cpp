// standin: runs scenario files against the plug-in module and says which
// hold.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform_library.h"
#include "scenario.h"
#include "scenefile/convert_command.h"

namespace {

const char usage[] =
    "usage: standin run [--print] [--module PATH] [--pictures DIR] FILE...\n"
    "       standin convert SCENE.lws [-o OUT.lws] [OPTIONS] (see standin convert --help)\n";

// "/opt/tools/standin" gives "/opt/tools", and a bare "standin" gives ".". Both kinds of slash
// count, and callers add the next slash themselves.
std::string programFolder(const char *argument0) {
    std::string path = argument0 ? argument0 : "";
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

struct CommandLine {
    RunOptions options;
    std::vector<std::string> files;
};

// Accepts only "run" with at least one file; on false, main prints the usage and exits with 2, so
// a half-filled line is never used.
bool parseCommandLine(int argc, char **argv, CommandLine *line) {
    if (argc < 2 || std::string(argv[1]) != "run") return false;
    // Set before the loop so that a later --module replaces it.
    line->options.modulePath = programFolder(argv[0]) + "/vacuize" + moduleFileExtension();
    for (int i = 2; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument == "--print") {
            line->options.print = true;
        } else if (argument == "--module" || argument == "--pictures") {
            // Steps on to the option's value; an option that comes last has none, and the whole
            // line is refused.
            if (++i == argc) return false;
            (argument == "--module" ? line->options.modulePath : line->options.picturesFolder) = argv[i];
        } else if (argument.rfind("--", 0) == 0) {
            // Searching from position 0 matches only a leading "--", so an unknown "--x" is
            // refused while "-x" is taken as a file name.
            return false;
        } else {
            line->files.push_back(argument);
        }
    }
    return !line->files.empty();
}

}  // namespace

int main(int argc, char **argv) {
    // Branches off before parseCommandLine, which refuses every word but "run".
    if (argc >= 2 && std::string(argv[1]) == "convert") {
        return runConvertCommandLine(argc, argv, programFolder(argv[0]) + "/vacuize" + moduleFileExtension());
    }
    CommandLine line;
    if (!parseCommandLine(argc, argv, &line)) {
        std::fputs(usage, stderr);
        return 2;
    }
    if (!line.options.picturesFolder.empty()) {
        // Taking an error_code keeps a folder that can't be made from throwing; the scenarios run
        // all the same.
        std::error_code error;
        std::filesystem::create_directories(line.options.picturesFolder, error);
    }
    int passed = 0, failed = 0;
    for (const std::string &file : line.files) {
        ScenarioOutcome outcome = runScenarioFile(file, line.options);
        std::printf("%s %s\n", outcome.passed ? "PASS" : "FAIL", scenarioName(file).c_str());
        for (const std::string &text : outcome.report) std::printf("    %s\n", text.c_str());
        ++(outcome.passed ? passed : failed);
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
