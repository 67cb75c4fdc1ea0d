/*
 * Tells the plug-in's blocks from others by a flag: the gate's rule raises it for a request it
 * serves, the malloc hook records the next block and lowers it, and the free hook strikes a
 * recorded block off. The table, count and flags are shared by the whole process, so a count means
 * something only against one taken earlier.
 */
#include "plugin_heap.h"

#include <cstdint>

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void *, size_t),
                                                         void (*)(const volatile void *));

namespace {

// The hooks run inside the allocator and must not allocate: the live blocks
// sit in a fixed open-addressing table.
enum : size_t { SLOTS = 1u << 16 };
const uintptr_t emptySlot = 0;
// Keeps a released slot apart from an empty one: forget stops at the first empty slot and would
// miss blocks stored further along the probe.
const uintptr_t freedSlot = 1;
uintptr_t slots[SLOTS];
size_t live = 0;
bool overflowed = false;

// Set by the gate for the one malloc that allocateBlock makes right after it.
bool nextBlockIsPlugins = false;

size_t slotOf(uintptr_t block) { return (block >> 4) * 2654435761u % SLOTS; }

void remember(uintptr_t block) {
    for (size_t i = slotOf(block), tries = 0; tries < SLOTS; i = (i + 1) % SLOTS, ++tries) {
        if (slots[i] == emptySlot || slots[i] == freedSlot) {
            slots[i] = block;
            ++live;
            return;
        }
    }
    overflowed = true;
}

void forget(uintptr_t block) {
    for (size_t i = slotOf(block), tries = 0; tries < SLOTS && slots[i] != emptySlot; i = (i + 1) % SLOTS, ++tries) {
        if (slots[i] == block) {
            slots[i] = freedSlot;
            --live;
            return;
        }
    }
}

void onMalloc(const volatile void *block, size_t) {
    if (!nextBlockIsPlugins) return;
    nextBlockIsPlugins = false;
    remember(reinterpret_cast<uintptr_t>(block));
}

void onFree(const volatile void *block) {
    if (block && live > 0) forget(reinterpret_cast<uintptr_t>(block));
}

}  // namespace

PluginHeap::PluginHeap()
    : gate_([this](long number, size_t) {
          bool served = number != refused_;
          nextBlockIsPlugins = served;
          return served;
      }) {
    // Static, so the hooks go in once however many PluginHeaps are made; if that fails,
    // followedAll reports false.
    static bool hooked = __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree) != 0;
    overflowed = overflowed || !hooked;
}

void PluginHeap::failRequest(size_t n) {
    base_ = gate_.requests();
    // After 40 requests, failRequest(2) sets base_ to 40 and refused_ to 42.
    refused_ = n == 0 ? 0 : base_ + static_cast<long>(n);
}

size_t PluginHeap::requests() const { return static_cast<size_t>(gate_.requests() - base_); }

size_t PluginHeap::liveBlocks() const { return live; }

bool PluginHeap::followedAll() const { return !overflowed; }
