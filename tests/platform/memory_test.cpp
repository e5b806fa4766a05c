#include "platform/memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace zntkit::platform {
namespace {

constexpr std::size_t kMebibyte = std::size_t{1} << 20;

struct BlockDeleter {
    void operator()(void* block) const noexcept { FreeBlock(block); }
};
using BlockPtr = std::unique_ptr<std::uint8_t, BlockDeleter>;

// Each byte tells where it lies, so a byte that moved to the wrong place shows.
std::uint8_t Pattern(std::size_t offset) {
    return static_cast<std::uint8_t>(offset * 7 + offset / 4099);
}

void Fill(std::uint8_t* block, std::size_t from, std::size_t to) {
    for (std::size_t offset = from; offset < to; ++offset) {
        block[offset] = Pattern(offset);
    }
}

std::size_t CountWrongBytes(const std::uint8_t* block, std::size_t size) {
    std::size_t wrong = 0;
    for (std::size_t offset = 0; offset < size; ++offset) {
        wrong += block[offset] != Pattern(offset);
    }
    return wrong;
}

// The sizes cross the line between the C library's blocks and mapped ones both ways, grow a mapping in place
// and, by far, past its neighbours, and shrink one that keeps its pages.
TEST(Memory, BlockKeepsItsBytesThroughEveryChangeOfSize) {
    BlockPtr block{static_cast<std::uint8_t*>(AllocateBlock(16))};
    ASSERT_NE(block, nullptr);
    Fill(block.get(), 0, 16);
    std::size_t kept = 16;
    for (const std::size_t size : {3 * kMebibyte, 3 * kMebibyte + 5, 2 * kMebibyte - 1, 9 * kMebibyte,
                                   200 * kMebibyte, std::size_t{100}, 5 * kMebibyte / 2, 2 * kMebibyte}) {
        SCOPED_TRACE(size);
        auto* const resized = static_cast<std::uint8_t*>(ResizeBlock(block.get(), size));
        ASSERT_NE(resized, nullptr);
        static_cast<void>(block.release());
        block.reset(resized);
        ASSERT_EQ(CountWrongBytes(block.get(), std::min(kept, size)), 0u);
        Fill(block.get(), std::min(kept, size), size);
        kept = size;
    }
}

TEST(Memory, ZeroedBlockIsZeroAtAnySizeAndAnOverflowingOneIsRefused) {
    for (const std::size_t count : {std::size_t{3}, 3 * kMebibyte}) {
        const BlockPtr block{static_cast<std::uint8_t*>(AllocateZeroedBlock(count, 2))};
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(std::count(block.get(), block.get() + 2 * count, 0), 2 * count);
    }
    EXPECT_EQ(AllocateZeroedBlock(SIZE_MAX / 2, 4), nullptr);
}

TEST(Memory, FreeingNullOrResizingToNothingLeavesNoBlock) {
    FreeBlock(nullptr);
    for (const std::size_t size : {std::size_t{8}, 4 * kMebibyte}) {
        EXPECT_EQ(ResizeBlock(AllocateBlock(size), 0), nullptr);
    }
}

TEST(Memory, OnlyLargeBlocksAreMappedAndTheyStartOnAHugePage) {
    const BlockPtr small{static_cast<std::uint8_t*>(AllocateBlock(100))};
    const BlockPtr large{static_cast<std::uint8_t*>(AllocateBlock(4 * kMebibyte))};
    EXPECT_FALSE(IsMappedBlock(small.get()));
    EXPECT_FALSE(IsMappedBlock(nullptr));
    if (!IsMappedBlock(large.get())) GTEST_SKIP() << "This system maps no blocks apart.";
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(large.get()) % (2 * kMebibyte), 0u);
}

}  // namespace
}  // namespace zntkit::platform
