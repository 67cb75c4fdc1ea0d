// Part of the stand-in host's platform/: every call to the operating system, one file a concern.
#include "platform/standard_input.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

bool readStandardInput(std::string *content, std::string *error) {
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);
#endif
    char buffer[1 << 16];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0;) content->append(buffer, got);
    if (std::ferror(stdin)) {
        *error = std::strerror(errno);
        return false;
    }
    return true;
}
