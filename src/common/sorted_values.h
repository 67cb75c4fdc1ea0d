// A set of pointer-sized values (item IDs) held sorted in one heap block, so
// that each membership test is a binary search.
#ifndef VACUIZE_COMMON_SORTED_VALUES_H
#define VACUIZE_COMMON_SORTED_VALUES_H

#include <stddef.h>
#include <stdint.h>

class SortedValues {
public:
    SortedValues();
    ~SortedValues();
    SortedValues(const SortedValues &) = delete;
    SortedValues &operator=(const SortedValues &) = delete;

    // Replaces the set by the count values; false, with an empty set, when
    // their block cannot be had.
    bool take(void *const *values, size_t count);
    bool contains(const void *value) const;

private:
    void sort();

    uintptr_t *values;
    size_t count;
    // Just after the last value found: lookups in the values' own order
    // (the tree's nodes in the scene's order) take one comparison each.
    mutable size_t hint;
};

#endif
