// Part of the converter's scenefile/: reading, converting and writing LightWave scene files.
//
// `vacuize list SCENE`: a scene's items, to look before converting: ID,
// type, name, parent, object file, layer and whether the file is found.
// Reading only: nothing is written, and no journal is acted on.
#ifndef VACUIZE_SCENEFILE_LIST_COMMAND_H
#define VACUIZE_SCENEFILE_LIST_COMMAND_H

#include <ostream>
#include <string>

#include <CLI/CLI.hpp>

struct ListRequest {
    std::string scenePath;  // "-": standard input
    std::string contentFolder;
    bool json = false;  // one JSON object a line instead of the table
};

// The exit codes of convert: 0, or 2 for a scene that cannot be read.
int listScene(const ListRequest &request, std::ostream &out, std::ostream &errors);

// Adds the list sub-command; its exit code goes to *exitCode.
CLI::App *addListCommand(CLI::App &app, int *exitCode);

#endif
