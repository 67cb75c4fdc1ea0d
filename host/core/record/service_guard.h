// Part of the host core's record/: the call record every service of a run writes to.
#ifndef VACUIZE_HOST_RECORD_SERVICE_GUARD_H
#define VACUIZE_HOST_RECORD_SERVICE_GUARD_H

#include <new>

// A service the plug-in calls must never let an exception into the
// plug-in's frames, which cannot pass one on. A service that runs out of
// memory answers as a refused call does (a zero value), and the host's
// owner learns of it when the activation has returned.
void noteServiceOutOfMemory();
// True when a service ran out of memory since the last call; clears it.
bool takeServiceOutOfMemory();

template <auto Service>
struct GuardedService;

template <class Result, class... Arguments, Result (*Service)(Arguments...)>
struct GuardedService<Service> {
    static Result call(Arguments... arguments) noexcept {
        try {
            return Service(arguments...);
        } catch (const std::bad_alloc &) {
            noteServiceOutOfMemory();
            return Result();
        }
    }
};

// The service as a table's slot takes it: `table.name = guarded<itemName>;`.
template <auto Service>
constexpr auto guarded = &GuardedService<Service>::call;

#endif
