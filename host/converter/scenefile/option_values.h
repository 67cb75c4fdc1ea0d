// Part of the converter's scenefile/: reading, converting and writing LightWave scene files.
//
// `--prefix=` is an empty prefix: the command-line parser would take the
// next argument as the value instead, so such an argument is split into
// the option and an empty word before the parser sees it. After `--`
// nothing is touched: those are scenes.
#ifndef VACUIZE_SCENEFILE_OPTION_VALUES_H
#define VACUIZE_SCENEFILE_OPTION_VALUES_H

#include <string>
#include <vector>

std::vector<std::string> emptyValuesKept(const std::vector<std::string> &arguments);

#endif
