// Part of the stand-in host's platform/: every call to the operating system, one file a concern.
//
// The memory the machine can give a batch's workers now, so that a batch
// runs no more of them at once than fit.
#ifndef STANDIN_PLATFORM_MEMORY_H
#define STANDIN_PLATFORM_MEMORY_H

#include <cstdint>

// Bytes of memory available without swapping (Linux's MemAvailable,
// Windows' available physical memory); 0 when the system cannot say.
uint64_t availableMemoryBytes();

#endif
