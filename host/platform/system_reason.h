// Part of the stand-in host's platform/: every call to the operating system, one file a concern.
//
// Within platform/ only: the system's reason for a failed call, as the
// stand-in's messages give it.
#ifndef STANDIN_PLATFORM_SYSTEM_REASON_H
#define STANDIN_PLATFORM_SYSTEM_REASON_H

#include <cstdint>
#include <string>

// The reason for the last failed call (Windows: its message without the
// final period, or "error N"; elsewhere the C library's text for errno).
std::string lastSystemReason();

// Puts lastSystemReason() in *error; false, for `return ok || failWithReason(error)`.
bool failWithReason(std::string *error);

#ifdef _WIN32
// The system's message for an error code without its line end; "" when it has none.
std::string systemMessage(unsigned long code);

// A handle kept in an integer, as the headers outside platform/ hold it.
inline void *handleOf(intptr_t handle) { return reinterpret_cast<void *>(handle); }
#endif

#endif
