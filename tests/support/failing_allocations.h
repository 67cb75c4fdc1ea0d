// Makes the plug-in's allocations fail while it lives: every one from the
// given request on (counted from 1), optionally only those of one size.
#ifndef VACUIZE_TESTS_FAILING_ALLOCATIONS_H
#define VACUIZE_TESTS_FAILING_ALLOCATIONS_H

#include <stddef.h>

#include "heap_gate.h"

class FailingAllocations {
public:
    explicit FailingAllocations(long failFrom = 1, size_t onlySize = 0)
        : failFrom_(failFrom), onlySize_(onlySize), gate_([this](long, size_t size) { return serve(size); }) {}
    FailingAllocations(const FailingAllocations &) = delete;
    FailingAllocations &operator=(const FailingAllocations &) = delete;

    // Fail only the single matching request number failFrom.
    void onlyOnce() { once_ = true; }
    long failed() const { return gate_.refused(); }

private:
    bool serve(size_t size) {
        if (onlySize_ != 0 && size != onlySize_) return true;
        seen_ += 1;
        return once_ ? seen_ != failFrom_ : seen_ < failFrom_;
    }

    long failFrom_;
    size_t onlySize_;
    long seen_ = 0;
    bool once_ = false;
    HeapGate gate_;  // last: it starts after the fields it reads and stops before them
};

#endif
