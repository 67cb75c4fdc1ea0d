// Part of the stand-in host's platform/: every call to the operating system, one file a concern.
//
// A scene given as "-" is read from standard input, in binary, so that its
// line endings reach the reader as they are.
#ifndef STANDIN_PLATFORM_STANDARD_INPUT_H
#define STANDIN_PLATFORM_STANDARD_INPUT_H

#include <string>

// Everything standard input holds, to its end; false with the system's
// reason in *error when it cannot be read.
bool readStandardInput(std::string *content, std::string *error);

#endif
