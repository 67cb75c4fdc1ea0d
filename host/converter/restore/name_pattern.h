// Part of the converter's restore/: `vacuize restore`, the objects put back into a converted scene.
#ifndef CONVERTER_RESTORE_NAME_PATTERN_H
#define CONVERTER_RESTORE_NAME_PATTERN_H

#include <string_view>

// A shell-style pattern over a whole name: `*` any run of bytes, `?` any one
// byte, every other byte itself.
bool matchesNamePattern(std::string_view pattern, std::string_view name);

#endif
