// Part of the stand-in host's platform/: every call to the operating system, one file a concern.
#include "platform/system_reason.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/windows_text.h"
#else
#include <cerrno>
#include <cstring>
#endif

// Call it directly after the failed call: any system call in between, even one that cleans up, may
// replace the error it reads.
bool failWithReason(std::string *error) {
    *error = lastSystemReason();
    return false;
}

#ifdef _WIN32

std::string systemMessage(unsigned long code) {
    wchar_t text[512] = L"";
    // Messages may hold placeholders such as %1, for which there are no arguments here, so they
    // are left unexpanded. On failure the length is 0 and the message empty.
    DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                                  sizeof text / sizeof text[0], nullptr);
    std::string message = utf8Text(text, length);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
    return message;
}

std::string lastSystemReason() {
    // Read first, since FormatMessageW may set a last error of its own.
    DWORD code = GetLastError();
    std::string reason = systemMessage(code);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == '.')) reason.pop_back();
    return reason.empty() ? "error " + std::to_string(code) : reason;
}

#else

std::string lastSystemReason() { return std::strerror(errno); }

#endif
