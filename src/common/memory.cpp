/*
 * Serves heap requests through malloc, after an optional gate has had the chance to refuse them.
 */
#include "common/memory.h"

#include <stdlib.h>

static AllocationGate allocationGate = nullptr;

void setAllocationGate(AllocationGate gate) { allocationGate = gate; }

void *allocateBlock(size_t size) {
    if (allocationGate && !allocationGate(size)) return nullptr;
    // malloc(0) may return null, which callers would read as a failure.
    return malloc(size == 0 ? 1 : size);
}

void releaseBlock(void *block) { free(block); }
