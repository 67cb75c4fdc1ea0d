// Part of the stand-in host's platform/: every call to the operating system, one file a concern.
#include "platform/host_charset.h"

#ifdef _WIN32

#include <windows.h>

#include "platform/windows_text.h"

std::string pathFromHostCharset(const std::string &bytes) {
    if (bytes.empty()) return "";
    int length = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), &wide[0], length);
    return utf8Text(wide);
}

#else

std::string pathFromHostCharset(const std::string &bytes) { return bytes; }

#endif
