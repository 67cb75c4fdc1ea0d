// A growable array of pointer-sized values: item IDs, or references to tree
// nodes. It owns its storage, never what the values refer to. A value that
// finds no room is dropped, without telling the caller.
#ifndef VACUIZE_COMMON_PTR_ARRAY_H
#define VACUIZE_COMMON_PTR_ARRAY_H

#include <stdint.h>

enum : uint32_t {
    PTR_ARRAY_GROW_STEP = 10,
    PTR_ARRAY_NO_STORAGE = 0xFFFFFFFFu,
    // A resize or growth beyond this fails as if the heap were exhausted.
    PTR_ARRAY_LARGEST_CAPACITY = 0xFFFFFFFEu,
};

class PtrArray {
public:
    PtrArray();
    // With 0, no block is taken until the first append; for the many lists
    // that stay empty (the children of a leaf node).
    explicit PtrArray(uint32_t initialSlots);
    ~PtrArray();
    PtrArray(const PtrArray &) = delete;
    PtrArray &operator=(const PtrArray &) = delete;

    // Inline while there is room, as for almost every value.
    void append(void *value) {
        if (count == capacity) return appendGrowing(value);
        items[count] = value;
        count += 1;
    }
    // Gives the resulting count, or PTR_ARRAY_NO_STORAGE with nothing changed.
    uint32_t resize(uint32_t newCapacity);
    // Drops every value and starts again with a fresh block of growStep slots.
    void clear();

    uint32_t growStep;
    uint32_t count;
    uint32_t capacity;
    void **items;

private:
    void appendGrowing(void *value);
};

// makeRoomForAppend's work on a full array, out of line.
void doubleFullArray(PtrArray &array);

// For lists that may grow long (a scene's top level, a large selection):
// append grows by growStep slots and copies the whole array each time, which
// is quadratic over a hundred thousand values. Called before append, this
// doubles a full array of 100 slots or more instead; when that fails, append
// still tries its own step.
inline void makeRoomForAppend(PtrArray &array) {
    if (array.count == array.capacity) doubleFullArray(array);
}

#endif
