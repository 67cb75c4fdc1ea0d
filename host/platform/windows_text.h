// Part of the stand-in host's platform/: every call to the operating system, one file a concern.
//
// Within platform/ only, on Windows: the system's text is UTF-16, the
// host's is UTF-8, and every path reaches a wide (W) call through here, so
// that no name goes through the code page and its best-fit mapping.
#ifndef STANDIN_PLATFORM_WINDOWS_TEXT_H
#define STANDIN_PLATFORM_WINDOWS_TEXT_H

#ifdef _WIN32

#include <string>

std::wstring wideText(const std::string &utf8);
std::string utf8Text(const wchar_t *wide, size_t length);
inline std::string utf8Text(const std::wstring &wide) { return utf8Text(wide.data(), wide.size()); }

// The path for a wide call. One too long for the system's old limit
// (MAX_PATH) is made absolute, with backslashes, and given the \\?\ prefix
// that lifts the limit.
std::wstring widePath(const std::string &utf8);
// The path again without that prefix, as a user wrote it.
std::wstring withoutLongPrefix(const std::wstring &path);

#endif

#endif
