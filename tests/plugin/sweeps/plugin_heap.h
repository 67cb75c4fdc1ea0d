// The plug-in's heap as the sweeps see it: every request goes through the
// allocation gate, which can refuse the n-th one, and the blocks it served
// are followed through the sanitizer's allocation hooks until they are
// released, so a test can count what the plug-in still holds.
#ifndef SWEEPS_PLUGIN_HEAP_H
#define SWEEPS_PLUGIN_HEAP_H

#include <cstddef>

#include "heap_gate.h"

class PluginHeap {
public:
    PluginHeap();  // gates the heap (the tests' one heap rule); counting starts at zero requests
    PluginHeap(const PluginHeap &) = delete;
    PluginHeap &operator=(const PluginHeap &) = delete;

    // Refuses the n-th request from now on (1-based); 0 refuses none.
    void failRequest(size_t n);
    size_t requests() const;
    // Blocks the plug-in was given and has not released.
    size_t liveBlocks() const;
    // False when more blocks were live at once than could be followed.
    bool followedAll() const;

private:
    long base_ = 0;     // the gate's requests when counting started again
    long refused_ = 0;  // the gate's number of the refused request; 0 none
    HeapGate gate_;     // last: it starts after the fields its rule reads and stops before them
};

#endif
