// Part of the converter's scenefile/: reading, converting and writing LightWave scene files.
#include "scenefile/vacuize_app.h"

#include <algorithm>
#include <iostream>
#include <memory>

#include <CLI/CLI.hpp>

#include "scenefile/closest_words.h"
#include "scenefile/command_reference.h"
#include "scenefile/convert_command.h"
#include "scenefile/list_command.h"
#include "scenefile/message_prefix.h"
#include "scenefile/option_values.h"
#include "scenefile/scene_conversion.h"

namespace {

// Turns the argument list into one run of the program with CLI11. The commands and their help are
// registered first, a leading help is answered directly, and the remaining words go to the parser.
// Commands report through one exit code that runVacuize owns and returns. What the parser throws,
// requests for help or the version included, ends in reportParseError, which prints the answer or
// a message with a hint. Options and commands with an empty group count as hidden and are left out
// of the hints.
const char programName[] = "vacuize";

// Help and version the same way on the program and on each command.
void setUpHelp(CLI::App &command, const std::string &version) {
    command.set_help_flag("-h,--help", "Print this help and exit");
    command.set_version_flag("--version", std::string(programName) + " " + version, "Print the version and exit");
    // Help asked for by flag is made by helpText, as in runHelp, so both ways of asking share one
    // text.
    command.formatter_fn([](const CLI::App *app, std::string, CLI::AppFormatMode) { return helpText(*app); });
}

std::vector<std::string> optionNames(const CLI::App &command) {
    std::vector<std::string> names;
    for (const CLI::Option *option : command.get_options()) {
        // An empty group is how CLI11 hides an option; skipping those keeps --man-page and
        // --bash-completion from being suggested.
        if (option->get_group().empty()) continue;
        for (const std::string &name : option->get_lnames()) names.push_back("--" + name);
    }
    return names;
}

// The program's options, or a command's: what a mistyped word may have
// meant. A word without a dash given to the program itself is a command.
std::vector<std::string> wordsMeant(const CLI::App &command, bool dashed) {
    if (dashed) return optionNames(command);
    std::vector<std::string> names;
    if (command.get_parent()) return names;
    // Without a filter get_subcommands gives just the commands that were parsed; a filter that
    // accepts everything makes it go through all registered ones.
    for (const CLI::App *sub : command.get_subcommands([](const CLI::App *) { return true; })) {
        if (!sub->get_group().empty()) names.push_back(sub->get_name());
    }
    return names;
}

// "did you mean --select?" for an option that is no option of the command
// (or a command that is none of the program).
std::string nearestOption(const CLI::App &command, const std::vector<std::string> &extras) {
    for (const std::string &extra : extras) {
        if (extra.empty()) continue;
        // Only the name is compared, so --selct=Cube becomes --selct. Its 7 characters give a
        // limit of 2, the lowest used; 12 characters would give 4.
        std::string word = extra.substr(0, extra.find('='));
        size_t most = std::max<size_t>(2, word.size() / 3);
        std::vector<std::string> near = closestWords(word, wordsMeant(command, word[0] == '-'), 1, most);
        if (!near.empty()) return "; did you mean " + near.front() + "?";
    }
    return "";
}

const CLI::App &commandOf(const CLI::App &program) {
    std::vector<CLI::App *> chosen = program.get_subcommands();
    return chosen.empty() ? program : *chosen.front();
}

int reportParseError(CLI::App &program, const CLI::ParseError &error, const std::string &version) {
    // Tested first, because a version request carries exit code 0 as well and would otherwise be
    // taken for --help below.
    if (dynamic_cast<const CLI::CallForVersion *>(&error)) {
        std::cout << programName << " " << version << "\n";
        return CONVERT_DONE;
    }
    if (error.get_exit_code() == 0) return program.exit(error);  // --help
    const CLI::App &command = commandOf(program);
    std::string hint;
    if (dynamic_cast<const CLI::ExtrasError *>(&error)) {
        // Leftover words may be held by the command or by the program around it, so both are
        // asked; the candidates are the command's own in either case.
        hint = nearestOption(command, command.remaining());
        if (hint.empty()) hint = nearestOption(command, program.remaining());
    }
    std::string name = command.get_parent() ? std::string(programName) + " " + command.get_name() : programName;
    std::cerr << messagePrefix() << error.what() << hint << " (see `" << name << " --help`)\n";
    return CONVERT_BAD_INPUT;
}

// `vacuize help [COMMAND]`: what follows help is its topic, never parsed as
// a command of its own, so it is answered before the parser sees it.
int runHelp(const CLI::App &program, const std::vector<std::string> &topic) {
    const CLI::App *command = &program;
    if (!topic.empty()) {
        std::vector<const CLI::App *> named = program.get_subcommands(
            [&](const CLI::App *sub) { return sub->get_name() == topic.front() && !sub->get_group().empty(); });
        // Further words after a known command are refused too: `help convert list` is bad input.
        if (named.empty() || topic.size() > 1) {
            std::cerr << messagePrefix() << "help " << topic.front()
                      << ": give one command: convert, list, restore or help\n";
            return CONVERT_BAD_INPUT;
        }
        command = named.front();
    }
    std::cout << helpText(*command);
    return CONVERT_DONE;
}

}  // namespace

int runVacuize(const std::vector<std::string> &arguments, const std::string &defaultModule, const std::string &version,
               const std::vector<AddCommand> &moreCommands) {
    CLI::App program("Converts LightWave scene files: the selected objects become nulls, as the Vacuize plug-in "
                     "makes them in Layout",
                     programName);
    setUpHelp(program, version);
    // /abs/x.lws stays a path under Wine too.
    program.allow_windows_style_options(false);
    int exitCode = CONVERT_DONE;
    // A CLI11 subcommand copies its parent's parser settings when it is added, so the switch for
    // Windows-style options has to be set before this loop.
    for (CLI::App *command : {addConvertCommand(program, programName, defaultModule, &exitCode),
                              addListCommand(program, &exitCode)}) {
        setUpHelp(*command, version);
    }
    for (AddCommand add : moreCommands) setUpHelp(*add(program, &exitCode), version);
    // Registered so that `help help` finds it and a mistyped one can be matched to it; a leading
    // help never reaches the parser.
    setUpHelp(*program.add_subcommand("help", "Print the help of a command, or of the program"), version);
    if (!arguments.empty() && arguments.front() == "help") {
        return runHelp(program, std::vector<std::string>(arguments.begin() + 1, arguments.end()));
    }
    bool manPageWanted = false, completionWanted = false;
    program.add_flag("--man-page", manPageWanted)->group("");
    program.add_flag("--bash-completion", completionWanted)->group("");
    std::vector<std::string> reversed = emptyValuesKept(arguments);
    // CLI11 takes the words of a vector from its back, so `convert a.lws` has to be passed as
    // a.lws, convert.
    std::reverse(reversed.begin(), reversed.end());
    try {
        program.parse(reversed);
    } catch (const CLI::ParseError &error) {
        return reportParseError(program, error, version);
    }
    if (manPageWanted) std::cout << manPage(program, version);
    if (completionWanted) std::cout << bashCompletion(program);
    if (program.get_subcommands().empty() && !manPageWanted && !completionWanted) {
        std::cerr << messagePrefix() << "give a command: convert, list, restore or help (see `vacuize --help`)\n";
        return CONVERT_BAD_INPUT;
    }
    return exitCode;
}
