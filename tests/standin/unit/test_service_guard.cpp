// A service that runs out of memory must answer the plug-in, not throw into
// its frames, and the host must learn of it once.
#include <gtest/gtest.h>

#include <new>

#include "record/service_guard.h"

namespace {

int outOfMemoryService(int) { throw std::bad_alloc(); }
void outOfMemoryProcedure(const char *) { throw std::bad_alloc(); }
const char *answeringService(const char *text) { return text; }

}  // namespace

TEST(ServiceGuard, AServiceOutOfMemoryAnswersAsRefusedAndIsNotedOnce) {
    takeServiceOutOfMemory();
    EXPECT_EQ(guarded<outOfMemoryService>(5), 0);
    EXPECT_TRUE(takeServiceOutOfMemory());
    EXPECT_FALSE(takeServiceOutOfMemory());
    guarded<outOfMemoryProcedure>("x");
    EXPECT_TRUE(takeServiceOutOfMemory());
    EXPECT_STREQ(guarded<answeringService>("kept"), "kept");
    EXPECT_FALSE(takeServiceOutOfMemory());
}
