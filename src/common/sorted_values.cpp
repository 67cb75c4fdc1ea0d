#include "common/sorted_values.h"

#include "common/memory.h"

SortedValues::SortedValues() : owned(nullptr), viewed(nullptr), count(0), descending(false), hint(0) {}

SortedValues::~SortedValues() { releaseBlock(owned); }

void SortedValues::clear() {
    releaseBlock(owned);
    owned = nullptr;
    viewed = nullptr;
    count = 0;
    descending = false;
    hint = 0;
}

// Which way the values run already: both ways for fewer than two.
template <class Number>
static void findOrder(Number number, size_t count, bool *ascending, bool *falling) {
    *ascending = true;
    *falling = true;
    for (size_t i = 1; i < count && (*ascending || *falling); ++i) {
        if (number(i - 1) > number(i)) *ascending = false;
        if (number(i - 1) < number(i)) *falling = false;
    }
}

bool SortedValues::take(void *const *source, size_t sourceCount) {
    clear();
    if (sourceCount > SIZE_MAX / sizeof(uintptr_t)) return false;
    owned = static_cast<uintptr_t *>(allocateBlock(sizeof(uintptr_t) * sourceCount));
    if (!owned) return false;
    for (size_t i = 0; i < sourceCount; ++i) owned[i] = reinterpret_cast<uintptr_t>(source[i]);
    count = sourceCount;
    sort();
    return true;
}

bool SortedValues::view(void *const *source, size_t sourceCount) {
    clear();
    bool ascending, falling;
    findOrder([source](size_t i) { return reinterpret_cast<uintptr_t>(source[i]); }, sourceCount, &ascending, &falling);
    if (!ascending && !falling) return false;
    viewed = source;
    count = sourceCount;
    descending = !ascending;
    return true;
}

bool SortedValues::contains(const void *value) const {
    uintptr_t key = reinterpret_cast<uintptr_t>(value);
    // The values after and before the last one found come first: lists are
    // walked in either order.
    if (hint < count && at(hint) == key) {
        hint += 1;
        return true;
    }
    if (hint >= 2 && hint - 2 < count && at(hint - 2) == key) {
        hint -= 1;
        return true;
    }
    size_t low = 0;
    size_t high = count;
    while (low < high) {
        size_t middle = low + (high - low) / 2;
        if (before(at(middle), key)) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    if (low == count || at(low) != key) return false;
    hint = low + 1;
    return true;
}

// Restores the heap order below top, assuming both subtrees already have it. Larger children move
// up into the gap, and the moving value is stored once at the end.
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
    uintptr_t *values = owned;
    bool ascending, falling;
    findOrder([values](size_t i) { return values[i]; }, count, &ascending, &falling);
    if (ascending) return;
    if (falling) {
        descending = true;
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
