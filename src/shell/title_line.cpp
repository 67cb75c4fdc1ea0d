#include "shell/title_line.h"

#include <stdio.h>

#ifndef VACUIZE_COPYRIGHT_YEARS
#define VACUIZE_COPYRIGHT_YEARS "2002-2026"
#endif

const char *const makerName = "KX-R";

void formatTitleLine(char *buffer, size_t size) {
    snprintf(buffer, size, "Vacuize -- \xA9 %s %s", VACUIZE_COPYRIGHT_YEARS, makerName);
}
