// Part of the converter's scenefile/: reading, converting and writing LightWave scene files.
//
// The command line's reference, made from its one option table (the
// CLI::App): --help (80 columns, FILE and DIR as placeholders), the man
// page and the bash completion, so that the three never tell different
// things.
#ifndef VACUIZE_SCENEFILE_COMMAND_REFERENCE_H
#define VACUIZE_SCENEFILE_COMMAND_REFERENCE_H

#include <string>

#include <CLI/CLI.hpp>

// The help of a command (or of the program, with its commands listed).
std::string helpText(const CLI::App &command);

// The man page of the program, in roff, every command with its options.
std::string manPage(const CLI::App &program, const std::string &version);

// A bash completion script for the program's commands and options.
std::string bashCompletion(const CLI::App &program);

#endif
