#include "common/sorted_values.h"

#include "common/memory.h"

SortedValues::SortedValues() : values(nullptr), count(0), hint(0) {}

SortedValues::~SortedValues() { releaseBlock(values); }

bool SortedValues::take(void *const *source, size_t sourceCount) {
    releaseBlock(values);
    values = nullptr;
    count = 0;
    hint = 0;
    if (sourceCount > SIZE_MAX / sizeof(uintptr_t)) return false;
    values = static_cast<uintptr_t *>(allocateBlock(sizeof(uintptr_t) * sourceCount));
    if (!values) return false;
    for (size_t i = 0; i < sourceCount; ++i) values[i] = reinterpret_cast<uintptr_t>(source[i]);
    count = sourceCount;
    sort();
    return true;
}

bool SortedValues::contains(const void *value) const {
    uintptr_t key = reinterpret_cast<uintptr_t>(value);
    // The values after and before the last one found come first: lists are
    // walked in either order.
    if (hint < count && values[hint] == key) {
        hint += 1;
        return true;
    }
    if (hint >= 2 && hint - 2 < count && values[hint - 2] == key) {
        hint -= 1;
        return true;
    }
    size_t low = 0;
    size_t high = count;
    while (low < high) {
        size_t middle = low + (high - low) / 2;
        if (values[middle] < key) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    if (low == count || values[low] != key) return false;
    hint = low + 1;
    return true;
}

static void siftDown(uintptr_t *values, size_t top, size_t end) {
    uintptr_t moving = values[top];
    for (;;) {
        size_t child = 2 * top + 1;
        if (child >= end) break;
        if (child + 1 < end && values[child] < values[child + 1]) ++child;
        if (values[child] <= moving) break;
        values[top] = values[child];
        top = child;
    }
    values[top] = moving;
}

// Scenes list their items in creation order, so a selection or a listing
// often comes sorted, either way round: those take one pass. Anything else
// is heap-sorted, in place and without recursion.
void SortedValues::sort() {
    bool ascending = true;
    bool descending = true;
    for (size_t i = 1; i < count && (ascending || descending); ++i) {
        if (values[i - 1] > values[i]) ascending = false;
        if (values[i - 1] < values[i]) descending = false;
    }
    if (ascending) return;
    if (descending) {
        for (size_t low = 0, high = count - 1; low < high; ++low, --high) {
            uintptr_t swap = values[low];
            values[low] = values[high];
            values[high] = swap;
        }
        return;
    }
    for (size_t top = count / 2; top-- > 0;) siftDown(values, top, count);
    for (size_t end = count; end-- > 1;) {
        uintptr_t largest = values[0];
        values[0] = values[end];
        values[end] = largest;
        siftDown(values, 0, end);
    }
}
