// Part of the converter's scenefile/: reading, converting and writing LightWave scene files.
#include "scenefile/option_values.h"

std::vector<std::string> emptyValuesKept(const std::vector<std::string> &arguments) {
    std::vector<std::string> kept;
    bool positional = false;
    for (const std::string &argument : arguments) {
        positional = positional || argument == "--";
        // The first "=" must be the last character, so "--a=b=" stays whole, and the length test
        // leaves "--=" alone. Once "--" is met, positional stays true for the rest.
        bool empty = !positional && argument.size() > 3 && argument.compare(0, 2, "--") == 0 &&
                     argument.find('=') == argument.size() - 1;
        if (!empty) {
            kept.push_back(argument);
            continue;
        }
        kept.push_back(argument.substr(0, argument.size() - 1));
        kept.push_back("");
    }
    return kept;
}
