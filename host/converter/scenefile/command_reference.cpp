// Part of the converter's scenefile/: reading, converting and writing LightWave scene files.
#include "scenefile/command_reference.h"

#include <sstream>

namespace {

// Renders a CLI::App's options and subcommands as help text, a roff man page and a bash completion
// script. All three read them through commandsOf and optionRows, so a command or named option with
// an empty group is missing from all of them alike. The help lays out its rows in two columns and
// wraps them itself, while the man page escapes descriptions and leaves the filling to the
// formatter. The completion tells files from folders by the placeholders FILE and DIR, so those
// type names have a meaning here.
const size_t lineWidth = 80;
const size_t nameColumn = 26;  // where descriptions start

struct OptionRow {
    std::string names;        // "-o, --output"
    std::string placeholder;  // "FILE", or "" for a flag
    std::string description;
};

// Short names come before long ones in a row, and bashCompletion relies on that order when it
// takes the last name.
std::vector<OptionRow> optionRows(const CLI::App &command) {
    std::vector<OptionRow> rows;
    for (const CLI::Option *option : command.get_options()) {
        if (!option->nonpositional() || option->get_group().empty()) continue;
        std::string names;
        for (const std::string &name : option->get_snames()) names += (names.empty() ? "-" : ", -") + name;
        for (const std::string &name : option->get_lnames()) names += (names.empty() ? "--" : ", --") + name;
        // An option whose value may be left out has an expected minimum of 0 and is listed like a
        // flag, without a placeholder.
        bool takesValue = option->get_type_size() != 0 && option->get_expected_min() > 0;
        rows.push_back({names, takesValue ? option->get_type_name() : "", option->get_description()});
    }
    return rows;
}

std::vector<const CLI::App *> commandsOf(const CLI::App &program) {
    std::vector<const CLI::App *> commands;
    // The filter that accepts everything is needed: without a filter, CLI11 gives the subcommands
    // that were parsed from the command line, not those defined.
    for (const CLI::App *command : program.get_subcommands([](const CLI::App *) { return true; })) {
        if (!command->get_group().empty()) commands.push_back(command);
    }
    return commands;
}

std::string positionalsOf(const CLI::App &command) {
    std::string text;
    for (const CLI::Option *option : command.get_options()) {
        if (option->nonpositional()) continue;
        text += " " + option->get_type_name() + (option->get_items_expected_max() > 1 ? "..." : "");
    }
    return text;
}

// Words of text, wrapped to the width from the column, the first line
// starting at `at` already.
std::string wrapped(const std::string &text, size_t column, size_t at) {
    // Reading word by word drops the text's own line breaks and runs of spaces, so the whole text
    // is refilled as one paragraph.
    std::istringstream words(text);
    std::string out, word;
    while (words >> word) {
        // While at equals column the line has no word yet, so a word wider than the line is put
        // there instead of leaving an empty line before it. From column 26 with at 75, a word of 4
        // bytes ends at 80 and stays; one of 5 moves down.
        if (at > column && at + 1 + word.size() > lineWidth) {
            out += "\n" + std::string(column, ' ');
            at = column;
        } else if (at > column) {
            out += ' ';
            ++at;
        }
        out += word;
        at += word.size();
    }
    return out;
}

std::string optionLine(const OptionRow &row) {
    std::string left = "  " + row.names + (row.placeholder.empty() ? "" : " " + row.placeholder);
    // Up to 24 characters, the indent included, leave at least two spaces before the description;
    // with 25 or more the description starts on the next line.
    if (left.size() + 2 > nameColumn) left += "\n" + std::string(nameColumn, ' ');
    else left += std::string(nameColumn - left.size(), ' ');
    return left + wrapped(row.description, nameColumn, nameColumn) + "\n";
}

std::string programName(const CLI::App &command) {
    const CLI::App *parent = command.get_parent();
    return parent ? parent->get_name() + " " + command.get_name() : command.get_name();
}

// Roff takes a leading dot or quote as a request, and backslashes as escapes.
std::string roff(const std::string &text) {
    std::string out;
    for (char character : text) {
        // A bare hyphen may be typeset as a typographic one; the escaped form stays a minus, so
        // that option names can be searched and copied.
        if (character == '\\') out += "\\e";
        else if (character == '-') out += "\\-";
        else out += character;
    }
    return out;
}

// Escapes a text of several lines. roff works within a line, so the line starts are handled here,
// with the zero-width \& that keeps a leading dot or quote from being a request. Each line gets a
// line break, the last one too, so that the request after the block starts a line.
std::string roffBlock(const std::string &text) {
    std::istringstream lines(text);
    std::string out, line;
    while (std::getline(lines, line)) out += (line.empty() || line[0] == '.' || line[0] == '\'' ? "\\&" : "") + roff(line) + "\n";
    return out;
}

}  // namespace

std::string helpText(const CLI::App &command) {
    std::string name = programName(command);
    std::vector<const CLI::App *> commands = commandsOf(command);
    std::string text = "Usage: " + name + (commands.empty() ? "" : " COMMAND") + " [OPTIONS]" + positionalsOf(command) +
                       "\n\n" + wrapped(command.get_description(), 0, 0) + "\n";
    if (!commands.empty()) {
        text += "\nCommands:\n";
        // A command is laid out as a row without a placeholder, which puts its description in the
        // same column as the options'.
        for (const CLI::App *sub : commands) text += optionLine({sub->get_name(), "", sub->get_description()});
        text += "\n`" + name + " help COMMAND` or `" + name + " COMMAND --help` shows a command's options.\n";
    }
    text += "\nOptions:\n";
    for (const OptionRow &row : optionRows(command)) text += optionLine(row);
    // The footer is not wrapped, so its line breaks and indentation come out as given.
    if (!command.get_footer().empty()) text += "\n" + command.get_footer() + "\n";
    return text;
}

std::string manPage(const CLI::App &program, const std::string &version) {
    std::string name = program.get_name();
    std::string page = ".TH " + name + " 1 \"\" \"" + name + " " + version + "\" \"User Commands\"\n.SH NAME\n" + name +
                       " \\- " + roff(program.get_description()) + "\n.SH SYNOPSIS\n";
    for (const CLI::App *command : commandsOf(program)) {
        // The .br keeps the commands on separate lines, which filling would otherwise join.
        page += ".B " + name + " " + command->get_name() + "\n[\\fIOPTIONS\\fR]" + roff(positionalsOf(*command)) + "\n.br\n";
    }
    page += ".SH OPTIONS\n";
    auto options = [&](const CLI::App &command) {
        for (const OptionRow &row : optionRows(command)) {
            // .TP takes the next line as the tag and what follows as its indented text, so the
            // names and the description must be on two lines.
            page += ".TP\n\\fB" + roff(row.names) + "\\fR" + (row.placeholder.empty() ? "" : " \\fI" + row.placeholder + "\\fR") +
                    "\n" + roff(row.description) + "\n";
        }
    };
    options(program);
    for (const CLI::App *command : commandsOf(program)) {
        page += ".SH \"" + roff(name + " " + command->get_name()) + "\"\n" + roff(command->get_description()) + "\n";
        options(*command);
        if (!command->get_footer().empty()) page += ".PP\n.nf\n" + roffBlock(command->get_footer()) + ".fi\n";
    }
    return page;
}

std::string bashCompletion(const CLI::App &program) {
    std::string name = program.get_name(), commands, cases;
    for (const CLI::App *command : commandsOf(program)) {
        commands += (commands.empty() ? "" : " ") + command->get_name();
        std::string words, folders, files;
        for (const OptionRow &row : optionRows(*command)) {
            // From "-o, --output" this takes "--output". With a single name rfind finds no space,
            // and npos + 1 wraps around to 0, which takes the whole name.
            std::string last = row.names.substr(row.names.rfind(' ') + 1);
            words += (words.empty() ? "" : " ") + last;
            if (row.placeholder == "DIR") folders += (folders.empty() ? "" : "|") + last;
            if (row.placeholder == "FILE") files += (files.empty() ? "" : "|") + last;
        }
        cases += "    " + command->get_name() + ")\n      case $previous in\n";
        // The names are joined with | into one case pattern; an empty list gets no branch, as a
        // pattern is required. The return keeps the general completion after esac from overwriting
        // these answers.
        if (!folders.empty()) cases += "        " + folders + ") COMPREPLY=($(compgen -d -- \"$word\")); return ;;\n";
        if (!files.empty()) cases += "        " + files + ") COMPREPLY=($(compgen -f -- \"$word\")); return ;;\n";
        cases += "      esac\n      if [[ $word == -* ]]; then COMPREPLY=($(compgen -W \"" + words +
                 "\" -- \"$word\")); else COMPREPLY=($(compgen -f -- \"$word\")); fi ;;\n";
    }
    return "# bash completion for " + name + ", made from its option table\n_" + name + "() {\n" +
           "  local word=${COMP_WORDS[COMP_CWORD]} previous=${COMP_WORDS[COMP_CWORD-1]}\n" +
           "  if [ \"$COMP_CWORD\" -eq 1 ]; then COMPREPLY=($(compgen -W \"" + commands + " --help --version\" -- \"$word\")); return; fi\n" +
           "  case ${COMP_WORDS[1]} in\n" + cases + "    help) COMPREPLY=($(compgen -W \"" + commands + "\" -- \"$word\")) ;;\n  esac\n}\n" +
           "complete -o filenames -F _" + name + " " + name + "\n";
}
