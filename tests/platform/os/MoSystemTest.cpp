#include "platform/os/MoSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

// A block the process holds is counted, and no longer once it is freed:
// also where a sanitizer keeps freed blocks in its quarantine.
TEST(MoHeapBytesInUse, CountsABlockWhileItIsHeldAndNotOnceItIsFreed) {
    constexpr std::uint64_t kBlock = 64u << 20;
    const std::uint64_t before = moHeapBytesInUse();
    char* volatile block = static_cast<char*>(std::malloc(kBlock));
    ASSERT_NE(block, nullptr);
    std::memset(block, 1, kBlock);
    const std::uint64_t held = moHeapBytesInUse();
    std::free(block);
    const std::uint64_t after = moHeapBytesInUse();
    EXPECT_GE(held, before + kBlock);
    EXPECT_LE(after + kBlock / 2, held);
}
