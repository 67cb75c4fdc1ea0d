// The user's settings, kept while the library stays loaded.
#ifndef VACUIZE_OPTIONS_OPTION_VALUES_H
#define VACUIZE_OPTIONS_OPTION_VALUES_H

#include <stdint.h>

enum : int { OPTION_TEXT_SIZE = 256 };

struct OptionValues {
    char prefix[OPTION_TEXT_SIZE];
    char suffix[OPTION_TEXT_SIZE];
    uint8_t includeDescendants;
    uint8_t removeBones;
    uint8_t disableShadows;
    uint8_t storeOriginalNames;
    uint8_t removeMorphMixer;
};

// Holds the defaults whenever the library is loaded.
extern OptionValues optionValues;

// Copies text into an option buffer, cut at OPTION_TEXT_SIZE - 1 characters;
// none gives the empty text.
void setOptionText(char *buffer, const char *text);

#endif
