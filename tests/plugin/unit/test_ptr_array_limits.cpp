// PtrArray near the top of its 32-bit counts: a growth or resize whose size
// would wrap fails like an exhausted heap and leaves the array as it was.
#include <gtest/gtest.h>

#include <cstdint>

#include "common/ptr_array.h"
#include "heap_gate.h"

namespace {

void *value(uintptr_t n) { return reinterpret_cast<void *>(n); }

// Pretends the array is full at the given capacity; its real block (ten
// slots) stays the one that is read and released.
struct FullAtCapacity {
    explicit FullAtCapacity(uint32_t pretended) {
        for (uintptr_t n = 1; n <= 10; ++n) array.append(value(n));
        realCapacity = array.capacity;
        realItems = array.items;
        array.capacity = pretended;
        array.count = pretended;
    }
    ~FullAtCapacity() {
        array.capacity = realCapacity;
        array.count = realCapacity;
    }
    PtrArray array;
    uint32_t realCapacity = 0;
    void **realItems = nullptr;
};

TEST(PtrArrayLimits, GrowthThatWouldWrapDropsTheValueWithoutAHeapRequest) {
    const uint32_t capacities[] = {0xFFFFFFFEu, 0xFFFFFFF5u, 0xFFFFFFFAu};
    for (uint32_t capacity : capacities) {
        FullAtCapacity full(capacity);
        HeapGate gate([](long, size_t) { return true; });
        full.array.append(value(99));
        EXPECT_EQ(gate.requests(), 0) << std::hex << capacity;
        EXPECT_EQ(full.array.capacity, capacity);
        EXPECT_EQ(full.array.count, capacity);
        EXPECT_EQ(full.array.items, full.realItems);
    }
}

TEST(PtrArrayLimits, GrowthJustBelowTheLimitStillAsksForItsBlock) {
    FullAtCapacity full(0xFFFFFFFEu - 10);
    HeapGate gate([](long, size_t) { return false; });  // a block this big is never had
    full.array.append(value(99));
    ASSERT_EQ(gate.requests(), 1);
    EXPECT_EQ(gate.sizes()[0], sizeof(void *) * size_t{0xFFFFFFFEu});
    EXPECT_EQ(full.array.capacity, 0xFFFFFFFEu - 10);
}

TEST(PtrArrayLimits, DoublingThatWouldWrapLeavesTheArrayToItsOwnStep) {
    const uint32_t capacities[] = {0x80000000u, 0x80000005u, 0xFFFFFFF0u};
    for (uint32_t capacity : capacities) {
        FullAtCapacity full(capacity);
        HeapGate gate([](long, size_t) { return true; });
        makeRoomForAppend(full.array);
        EXPECT_EQ(gate.requests(), 0) << std::hex << capacity;
        EXPECT_EQ(full.array.capacity, capacity);
        EXPECT_EQ(full.array.count, capacity);
    }
}

TEST(PtrArrayLimits, ResizeBeyondTheLimitOrTheAddressSpaceFails) {
    PtrArray array;
    array.append(value(1));
    void **before = array.items;
    // Refuse anything big, so a correct request for a huge block fails here
    // (and a wrapped, small one would be served and caught).
    HeapGate gate([](long, size_t size) { return size <= 4096; });
    const uint32_t capacities[] = {0xFFFFFFFFu, 0xFFFFFFFEu, 0x40000001u, 0x20000001u};
    for (uint32_t capacity : capacities) {
        EXPECT_EQ(array.resize(capacity), PTR_ARRAY_NO_STORAGE) << std::hex << capacity;
        EXPECT_EQ(array.items, before);
        EXPECT_EQ(array.capacity, 10u);
        EXPECT_EQ(array.count, 1u);
    }
    for (size_t size : gate.sizes()) EXPECT_GT(size, 4096u);
}

TEST(PtrArrayLimits, ArrayWithoutInitialSlotsTakesItsFirstBlockOnTheFirstAppend) {
    HeapGate gate([](long, size_t) { return true; });
    PtrArray array(0);
    EXPECT_EQ(gate.requests(), 0);
    EXPECT_EQ(array.capacity, 0u);
    array.append(value(7));
    EXPECT_EQ(gate.sizes(), std::vector<size_t>{10 * sizeof(void *)});
    EXPECT_EQ(array.capacity, 10u);
    EXPECT_EQ(array.items[0], value(7));
}

}  // namespace
