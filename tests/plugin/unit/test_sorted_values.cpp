// The sorted set of item IDs behind the marking and the restore: every
// order of input, lookups in and out of order, and no memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "common/sorted_values.h"
#include "heap_gate.h"

namespace {

void *value(uintptr_t n) { return reinterpret_cast<void *>(n); }

std::vector<void *> values(std::vector<uintptr_t> numbers) {
    std::vector<void *> result;
    for (uintptr_t n : numbers) result.push_back(value(n));
    return result;
}

TEST(SortedValues, FindsExactlyItsValuesWhateverTheirOrder) {
    std::vector<uintptr_t> numbers;
    for (uintptr_t n = 0; n < 200; ++n) numbers.push_back(0x1001 + 3 * n);
    std::vector<uintptr_t> descending(numbers.rbegin(), numbers.rend());
    std::vector<uintptr_t> shuffled = numbers;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    std::vector<uintptr_t> withRepeats = shuffled;
    withRepeats.insert(withRepeats.end(), numbers.begin(), numbers.begin() + 20);
    for (const std::vector<uintptr_t> &order : {numbers, descending, shuffled, withRepeats}) {
        SortedValues set;
        std::vector<void *> input = values(order);
        ASSERT_TRUE(set.take(input.data(), input.size()));
        // In order (the hint), backwards and scattered, members and not.
        for (uintptr_t n = 0x1000; n < 0x1001 + 3 * 200 + 2; ++n)
            EXPECT_EQ(set.contains(value(n)), n >= 0x1001 && (n - 0x1001) % 3 == 0 && n < 0x1001 + 600) << n;
        for (uintptr_t n : descending) EXPECT_TRUE(set.contains(value(n)));
        for (uintptr_t n : shuffled) EXPECT_TRUE(set.contains(value(n)));
        EXPECT_FALSE(set.contains(value(0x1002)));
    }
}

// Values already in order are viewed where they are, either way round,
// with no memory at all; any other order is not taken.
TEST(SortedValues, ViewsValuesInOrderWithoutACopy) {
    std::vector<uintptr_t> numbers;
    for (uintptr_t n = 0; n < 100; ++n) numbers.push_back(0x1001 + 2 * n);
    std::vector<uintptr_t> descending(numbers.rbegin(), numbers.rend());
    HeapGate refusing([](long, size_t) { return false; });
    for (const std::vector<uintptr_t> &order : {numbers, descending, std::vector<uintptr_t>{9}}) {
        SortedValues set;
        std::vector<void *> input = values(order);
        ASSERT_TRUE(set.view(input.data(), input.size()));
        for (uintptr_t n = 0x1000; n < 0x1001 + 2 * 100 + 2; ++n)
            EXPECT_EQ(set.contains(value(n)), std::find(order.begin(), order.end(), n) != order.end()) << n;
        // Out of the order they run (the hint no help).
        if (order.size() > 1) {
            for (uintptr_t n : descending) EXPECT_TRUE(set.contains(value(n))) << n;
        }
    }
    SortedValues set;
    std::vector<void *> unordered = values({5, 3, 9});
    EXPECT_FALSE(set.view(unordered.data(), unordered.size()));
    EXPECT_FALSE(set.contains(value(5)));
    EXPECT_EQ(refusing.refused(), 0);
}

TEST(SortedValues, EmptyAndWithoutMemory) {
    SortedValues set;
    EXPECT_FALSE(set.contains(value(1)));
    ASSERT_TRUE(set.take(nullptr, 0));
    EXPECT_FALSE(set.contains(value(1)));
    std::vector<void *> input = values({5, 3, 9});
    ASSERT_TRUE(set.take(input.data(), input.size()));
    HeapGate refusing([](long, size_t) { return false; });
    EXPECT_FALSE(set.take(input.data(), input.size()));
    EXPECT_FALSE(set.contains(value(5)));
}

}  // namespace
