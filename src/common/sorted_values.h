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
    // Makes the set the count values where they are, without a copy, when
    // they already run in ascending or descending order (they must then
    // outlive the set's use); false, with the set emptied, when they do not.
    bool view(void *const *values, size_t count);
    bool contains(const void *value) const;

private:
    void clear();
    void sort();
    uintptr_t at(size_t i) const { return owned ? owned[i] : reinterpret_cast<uintptr_t>(viewed[i]); }
    bool before(uintptr_t a, uintptr_t b) const { return descending ? b < a : a < b; }

    // The set's own block, or null while it views values it does not own.
    uintptr_t *owned;
    void *const *viewed;
    size_t count;
    bool descending;
    // Just after the last value found: lookups in the values' own order
    // (the tree's nodes in the scene's order) take one comparison each.
    mutable size_t hint;
};

#endif
