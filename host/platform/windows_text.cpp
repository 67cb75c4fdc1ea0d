// Part of the stand-in host's platform/: every call to the operating system, one file a concern.
#include "platform/windows_text.h"

#ifdef _WIN32

#include <cwchar>

#include <windows.h>

namespace {

const wchar_t longPrefix[] = L"\\\\?\\";
const wchar_t longUncPrefix[] = L"\\\\?\\UNC\\";

// Creating a folder leaves room for an 8.3 file name in it, so the old limit
// bites 12 characters before MAX_PATH.
const size_t longestShortPath = MAX_PATH - 12;

bool startsWith(const std::wstring &text, const wchar_t *start) { return text.compare(0, wcslen(start), start) == 0; }

std::wstring fullPath(const std::wstring &path) {
    DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0) return path;
    std::wstring full(size, L'\0');
    DWORD length = GetFullPathNameW(path.c_str(), size, &full[0], nullptr);
    if (length == 0 || length >= size) return path;
    full.resize(length);
    return full;
}

}  // namespace

std::wstring wideText(const std::string &utf8) {
    if (utf8.empty()) return L"";
    int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &wide[0], length);
    return wide;
}

std::string utf8Text(const wchar_t *wide, size_t length) {
    if (length == 0) return "";
    int size = WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(length), &utf8[0], size, nullptr, nullptr);
    return utf8;
}

std::wstring widePath(const std::string &utf8) {
    std::wstring path = wideText(utf8);
    if (path.size() < longestShortPath || startsWith(path, longPrefix) || startsWith(path, L"\\\\.\\")) return path;
    // The prefix turns off the system's own clean-up of the path, so it is
    // done first: absolute, backslashes, no "." or "..".
    std::wstring full = fullPath(path);
    if (startsWith(full, L"\\\\")) return longUncPrefix + full.substr(2);
    return longPrefix + full;
}

std::wstring withoutLongPrefix(const std::wstring &path) {
    if (startsWith(path, longUncPrefix)) return L"\\\\" + path.substr(wcslen(longUncPrefix));
    if (startsWith(path, longPrefix)) return path.substr(wcslen(longPrefix));
    return path;
}

#endif
