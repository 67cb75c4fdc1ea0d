#include "options/option_values.h"

#include <string.h>

// Constant data, so a fresh load of the library starts from these values.
OptionValues optionValues = {"", "", 0, 0, 0, 1, 0};

void setOptionText(char *buffer, const char *text) {
    if (!text) text = "";
    size_t length = strlen(text);
    if (length > OPTION_TEXT_SIZE - 1) length = OPTION_TEXT_SIZE - 1;
    memcpy(buffer, text, length);
    buffer[length] = '\0';
}
