// The plug-in's one way to the heap. Nothing here throws: a failed request
// gives null, and every caller says what it drops then. Tests can make any
// request fail through the gate.
#ifndef VACUIZE_COMMON_MEMORY_H
#define VACUIZE_COMMON_MEMORY_H

#include <stddef.h>

#include <new>

void *allocateBlock(size_t size);
void releaseBlock(void *block);

// Decides whether the next request may be served; null serves every request.
typedef bool (*AllocationGate)(size_t size);
void setAllocationGate(AllocationGate gate);

template <class T, class... Args>
T *createObject(Args &&...args) {
    void *block = allocateBlock(sizeof(T));
    return block ? new (block) T(static_cast<Args &&>(args)...) : nullptr;
}

template <class T>
void destroyObject(T *object) {
    if (object) {
        object->~T();
        releaseBlock(object);
    }
}

#endif
