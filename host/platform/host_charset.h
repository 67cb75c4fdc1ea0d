// Part of the stand-in host's platform/: every call to the operating system, one file a concern.
//
// Paths written inside a scene file are bytes of the 8-bit character set of
// the machine that wrote it (on Windows its ANSI code page, as Layout's own
// calls read them), not UTF-8 as every other path of the host.
#ifndef STANDIN_PLATFORM_HOST_CHARSET_H
#define STANDIN_PLATFORM_HOST_CHARSET_H

#include <string>

// The path those bytes name, as UTF-8 text that the other platform calls
// take: on Windows read through the ANSI code page, elsewhere the bytes as
// they are, since there a name is only bytes.
std::string pathFromHostCharset(const std::string &bytes);

#endif
