/*
 * Follows PtrArray through growth, resizing, clearing and a refusing heap. Most values are small
 * integers cast to pointers, which lets order and position be checked by number as long as nothing
 * follows them. Allocations fail while a FailingAllocations object lives, so the inner blocks
 * decide which calls meet the failure.
 */
#include <gtest/gtest.h>

#include "common/ptr_array.h"
#include "failing_allocations.h"

static void *value(uintptr_t n) { return reinterpret_cast<void *>(n); }

static void appendValues(PtrArray &array, uintptr_t from, uintptr_t to) {
    for (uintptr_t n = from; n <= to; ++n) array.append(value(n));
}

static void expectValues(const PtrArray &array, uintptr_t from, uint32_t count) {
    // A wrong count leaves this helper before the loop can read past the stored values; the
    // calling test goes on.
    ASSERT_EQ(array.count, count);
    for (uint32_t i = 0; i < count; ++i) EXPECT_EQ(array.items[i], value(from + i)) << "index " << i;
}

TEST(PtrArray, StartsWithTenSlotsAndGrowsByTen) {
    PtrArray array;
    EXPECT_EQ(array.growStep, 10u);
    EXPECT_EQ(array.capacity, 10u);
    appendValues(array, 1, 10);
    EXPECT_EQ(array.capacity, 10u);
    array.append(value(11));
    EXPECT_EQ(array.capacity, 20u);
    EXPECT_EQ(array.items[10], value(11));
    // Value 21 finds all 20 slots taken, hence 30.
    appendValues(array, 12, 21);
    EXPECT_EQ(array.capacity, 30u);
    expectValues(array, 1, 21);
}

TEST(PtrArray, ResizeKeepsLeadingValuesInOrder) {
    PtrArray array;
    appendValues(array, 1, 15);
    // The result is the number of values kept, not the capacity: 15 values cut to 12 give 12, and
    // so does growing to 40 later.
    EXPECT_EQ(array.resize(12), 12u);
    EXPECT_EQ(array.capacity, 12u);
    expectValues(array, 1, 12);

    void **before = array.items;
    EXPECT_EQ(array.resize(12), 12u);  // same capacity: new block, same values
    // Pointers into items do not survive a resize, even one to the same capacity.
    EXPECT_NE(array.items, before);
    expectValues(array, 1, 12);

    EXPECT_EQ(array.resize(40), 12u);
    EXPECT_EQ(array.capacity, 40u);
    expectValues(array, 1, 12);
}

TEST(PtrArray, FailedResizeChangesNothing) {
    PtrArray array;
    appendValues(array, 1, 4);
    void **before = array.items;
    FailingAllocations failing;
    EXPECT_EQ(array.resize(50), 0xFFFFFFFFu);
    EXPECT_EQ(array.items, before);
    EXPECT_EQ(array.capacity, 10u);
    expectValues(array, 1, 4);
}

TEST(PtrArray, AppendThatCannotGrowDropsTheValueAndTheNextOneRetries) {
    PtrArray array;
    appendValues(array, 1, 10);
    {
        FailingAllocations failing;
        array.append(value(99));
        EXPECT_EQ(failing.failed(), 1);
    }
    EXPECT_EQ(array.capacity, 10u);
    expectValues(array, 1, 10);
    array.append(value(11));
    EXPECT_EQ(array.capacity, 20u);
    expectValues(array, 1, 11);
}

TEST(PtrArray, ArrayWithoutInitialBlockGrowsOnFirstAppend) {
    // A pointer lets the constructor run while allocations fail and the object outlive that block.
    PtrArray *array;
    {
        FailingAllocations failing;
        array = new PtrArray();
    }
    EXPECT_EQ(array->capacity, 0u);
    EXPECT_EQ(array->items, nullptr);
    array->append(value(7));
    EXPECT_EQ(array->capacity, 10u);
    expectValues(*array, 7, 1);
    delete array;
}

TEST(PtrArray, ClearStartsAgainWithTenSlots) {
    int objects[25] = {};
    PtrArray array;
    for (int &object : objects) array.append(&object);
    array.clear();
    EXPECT_EQ(array.count, 0u);
    EXPECT_EQ(array.capacity, 10u);
    objects[24] = 5;  // still alive: the array never owned them
    EXPECT_EQ(objects[24], 5);

    FailingAllocations failing;
    // This value fits the ten slots already held, so only clear() needs the heap. Refused a fresh
    // block, it leaves an empty array without storage.
    array.append(value(1));
    array.clear();
    EXPECT_EQ(array.count, 0u);
    EXPECT_EQ(array.capacity, 0u);
    EXPECT_EQ(array.items, nullptr);
}

static void appendRoomy(PtrArray &array, uintptr_t from, uintptr_t to) {
    for (uintptr_t n = from; n <= to; ++n) {
        makeRoomForAppend(array);
        array.append(value(n));
    }
}

TEST(PtrArray, LongListsDoubleWhileShortOnesKeepTheTenSlotStep) {
    PtrArray array;
    appendRoomy(array, 1, 31);
    EXPECT_EQ(array.capacity, 40u);
    // Once 100 slots are full, makeRoomForAppend doubles: value 101 brings 200 slots, value 201
    // brings 400.
    appendRoomy(array, 32, 101);
    EXPECT_EQ(array.capacity, 200u);
    appendRoomy(array, 102, 201);
    EXPECT_EQ(array.capacity, 400u);
    expectValues(array, 1, 201);
}

TEST(PtrArray, FailedDoublingFallsBackToTheTenSlotStep) {
    PtrArray array;
    appendRoomy(array, 1, 100);
    ASSERT_EQ(array.capacity, 100u);
    {
        // Only the request for 200 slots is refused. append then grows by its own step, from 100
        // to 110, and value 101 is kept.
        FailingAllocations failing(1, sizeof(void *) * 200);
        appendRoomy(array, 101, 101);
        EXPECT_EQ(failing.failed(), 1);
    }
    EXPECT_EQ(array.capacity, 110u);
    expectValues(array, 1, 101);
}
