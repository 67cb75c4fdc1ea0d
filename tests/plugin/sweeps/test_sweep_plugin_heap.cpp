// The sweeps' view of the plug-in's heap must see what the plug-in holds,
// or a leak check through it would pass for nothing.
#include <gtest/gtest.h>

#include "common/memory.h"
#include "plugin_heap.h"

namespace {

TEST(SweepPluginHeap, CountsThePluginsLiveBlocksAndRefusesTheNthRequest) {
    PluginHeap heap;
    size_t start = heap.liveBlocks();
    void *first = allocateBlock(16);
    void *other = malloc(16);  // not the plug-in's
    heap.failRequest(2);
    void *second = allocateBlock(32);
    void *refused = allocateBlock(32);
    EXPECT_NE(first, nullptr);
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(refused, nullptr);
    EXPECT_EQ(heap.requests(), 2u);
    EXPECT_EQ(heap.liveBlocks(), start + 2);
    releaseBlock(first);
    free(other);
    EXPECT_EQ(heap.liveBlocks(), start + 1);
    releaseBlock(second);
    EXPECT_EQ(heap.liveBlocks(), start);
    EXPECT_TRUE(heap.followedAll());
}

}  // namespace
