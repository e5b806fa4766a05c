#include "platform/memory.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace zntkit::platform {
namespace {

constexpr std::size_t kMebibyte = 1 << 20;

// The sizes lie around those at which a block starts to take huge pages, and is rounded up to a whole one.
TEST(Memory, BlockOfAnySizeIsWholeAndKeepsItsBytesWhenItGrowsOrTheHeapSettles) {
    const HeapForecast forecast{100 * kMebibyte};
    for (const std::size_t size :
         {std::size_t{2}, 2 * kMebibyte - 1, 2 * kMebibyte, 3 * kMebibyte - 1, 3 * kMebibyte}) {
        auto* block = static_cast<char*>(AllocateBlock(size));
        ASSERT_NE(block, nullptr);
        block[0] = 'a';
        block[size - 1] = 'z';
        SettleHeap(100 * kMebibyte);
        block = static_cast<char*>(std::realloc(block, 2 * size));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block[0], 'a');
        EXPECT_EQ(block[size - 1], 'z');
        std::free(block);
    }
}

}  // namespace
}  // namespace zntkit::platform
