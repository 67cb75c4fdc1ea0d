#include "common/ptr_array.h"

#include <stdint.h>
#include <string.h>

#include "common/memory.h"

// Null when the block's size in bytes would not fit a size_t (a 32-bit host
// wraps at a quarter of the slot counts), as when the heap is exhausted.
static void **allocateSlots(uint32_t slotCount) {
    if (slotCount > SIZE_MAX / sizeof(void *)) return nullptr;
    return static_cast<void **>(allocateBlock(sizeof(void *) * static_cast<size_t>(slotCount)));
}

PtrArray::PtrArray() : PtrArray(PTR_ARRAY_GROW_STEP) {}

PtrArray::PtrArray(uint32_t initialSlots) : growStep(PTR_ARRAY_GROW_STEP), count(0), capacity(0), items(nullptr) {
    if (initialSlots == 0) return;
    items = allocateSlots(initialSlots);
    if (items) capacity = initialSlots;
}

PtrArray::~PtrArray() { releaseBlock(items); }

void PtrArray::appendGrowing(void *value) {
    // A step past the largest capacity would wrap to a small one.
    if (growStep > PTR_ARRAY_LARGEST_CAPACITY - capacity) return;
    if (resize(capacity + growStep) == PTR_ARRAY_NO_STORAGE) return;
    items[count] = value;
    count += 1;
}

uint32_t PtrArray::resize(uint32_t newCapacity) {
    // Larger capacities could give a count that reads as the failure.
    if (newCapacity > PTR_ARRAY_LARGEST_CAPACITY) return PTR_ARRAY_NO_STORAGE;
    void **newItems = allocateSlots(newCapacity);
    if (!newItems) return PTR_ARRAY_NO_STORAGE;
    uint32_t kept = newCapacity < capacity ? newCapacity : capacity;
    if (kept > 0) memcpy(newItems, items, sizeof(void *) * kept);
    releaseBlock(items);
    items = newItems;
    capacity = newCapacity;
    if (count > newCapacity) count = newCapacity;
    return count;
}

void PtrArray::clear() {
    releaseBlock(items);
    count = 0;
    items = allocateSlots(growStep);
    capacity = items ? growStep : 0;
}

void doubleFullArray(PtrArray &array) {
    enum : uint32_t { DOUBLING_FROM = 100 };
    if (array.capacity < DOUBLING_FROM) return;
    // Doubling past the largest capacity would wrap; append's own step decides then.
    if (array.capacity > PTR_ARRAY_LARGEST_CAPACITY / 2) return;
    array.resize(array.capacity * 2);
}
