// Makes the plug-in's allocations fail while it lives: every one from the
// given request on (counted from 1), optionally only those of one size.
#ifndef VACUIZE_TESTS_FAILING_ALLOCATIONS_H
#define VACUIZE_TESTS_FAILING_ALLOCATIONS_H

#include <stddef.h>

#include "common/memory.h"

class FailingAllocations {
public:
    explicit FailingAllocations(long failFrom = 1, size_t onlySize = 0) {
        state().failFrom = failFrom;
        state().onlySize = onlySize;
        state().seen = 0;
        state().failed = 0;
        state().once = false;
        setAllocationGate(gate);
    }
    ~FailingAllocations() { setAllocationGate(nullptr); }
    FailingAllocations(const FailingAllocations &) = delete;
    FailingAllocations &operator=(const FailingAllocations &) = delete;

    // Fail only the single matching request number failFrom.
    void onlyOnce() { state().once = true; }
    long failed() const { return state().failed; }

private:
    struct State {
        long failFrom = 1;
        size_t onlySize = 0;
        long seen = 0;
        long failed = 0;
        bool once = false;
    };
    static State &state() {
        static State current;
        return current;
    }
    static bool gate(size_t size) {
        State &s = state();
        if (s.onlySize != 0 && size != s.onlySize) return true;
        s.seen += 1;
        bool fail = s.once ? s.seen == s.failFrom : s.seen >= s.failFrom;
        if (fail) s.failed += 1;
        return !fail;
    }
};

#endif
