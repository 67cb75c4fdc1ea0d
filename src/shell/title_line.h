#ifndef VACUIZE_SHELL_TITLE_LINE_H
#define VACUIZE_SHELL_TITLE_LINE_H

#include <stddef.h>

enum : int { TITLE_LINE_SIZE = 256 };

// The title of the options form and the progress panel: the program's name,
// " -- ", the copyright sign of the host's 8-bit character set, the years and
// the maker.
void formatTitleLine(char *buffer, size_t size);

// The maker's name as shown to users.
extern const char *const makerName;

#endif
