// Part of the stand-in host's scenefile/: `standin convert`, Vacuize on real LightWave scene files.
//
// What is checked before anything runs: the names the nulls will get, the
// content and pictures folders, and where the output goes.
#ifndef STANDIN_SCENEFILE_CONVERSION_CHECKS_H
#define STANDIN_SCENEFILE_CONVERSION_CHECKS_H

#include <string>

#include "scenefile/scene_conversion.h"
#include "scenefile/scene_file.h"

// Why a text that goes into the nulls' names cannot (a line break or another
// control character would split or spoil a scene line); "" when it can.
// Bytes from 0x80 up are allowed. what names the text ("--prefix").
std::string nameProblem(const std::string &what, const std::string &text);

// The options form keeps at most this many bytes of a prefix or a suffix;
// a longer one would be cut, even inside a UTF-8 character.
constexpr size_t maxOptionTextLength = 255;

// Why --prefix or --suffix cannot be used (a control byte, or more than
// maxOptionTextLength bytes), naming the option; "" when both can.
std::string optionTextsProblem(const ConvertOptions &options);

// Why pictures cannot be written into the folder, naming --pictures; "" when
// they can. Makes the folder when it is missing, and writes to it once.
std::string picturesProblem(const std::string &folder);

// Why the request cannot run, naming the option at fault; "" when it can.
// Makes the pictures folder when it is missing, and tries it.
std::string requestProblem(const ConvertRequest &request);

// Why a null's name made from an item of the file would spoil a scene line:
// checked for each object the run may convert; "" when none would.
std::string resultingNameProblem(const SceneFile &file, const std::vector<int> &selected,
                                 const ConvertOptions &options);

#endif
