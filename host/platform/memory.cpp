// Part of the stand-in host's platform/: every call to the operating system, one file a concern.
#include "platform/memory.h"

#ifdef _WIN32
#include <windows.h>

uint64_t availableMemoryBytes() {
    MEMORYSTATUSEX status;
    status.dwLength = sizeof status;
    return GlobalMemoryStatusEx(&status) ? status.ullAvailPhys : 0;
}

#else
#include <fstream>
#include <string>

uint64_t availableMemoryBytes() {
    std::ifstream info("/proc/meminfo");
    std::string key;
    uint64_t kibibytes = 0;
    while (info >> key >> kibibytes) {
        if (key == "MemAvailable:") return kibibytes * 1024;
        info.ignore(64, '\n');
    }
    return 0;
}

#endif
