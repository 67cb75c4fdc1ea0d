/*
 * Formats the title through snprintf, so a short buffer gets a cut, still terminated text.
 */
#include "shell/title_line.h"

#include <stdio.h>

#include "abi/plugin_identity.h"

const char *const makerName = VACUIZE_MAKER_NAME;

void formatTitleLine(char *buffer, size_t size) {
    snprintf(buffer, size, VACUIZE_PROGRAM_NAME " -- \xA9 %s %s", VACUIZE_COPYRIGHT_YEARS, makerName);
}
