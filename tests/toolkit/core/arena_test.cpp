#include "toolkit/core/arena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zntkit {
namespace {

struct Request {
    std::size_t bytes;
    std::size_t alignment;
};

// Small and large, plain and strictly aligned, and the sizes on either side of the largest carved one.
constexpr Request kRequests[] = {
    {1, 1},
    {3, 2},
    {24, 8},
    {40, 16},
    {100, 64},
    {Arena::kLargestCarved, 16},
    {Arena::kLargestCarved + 1, 8},
    {200, 2 * Arena::kLargestCarved},
    {3 * Arena::kPageSize, 4096},
};

std::uintptr_t Address(const void* block) {
    return reinterpret_cast<std::uintptr_t>(block);
}

TEST(Arena, BlocksAreAlignedAndKeepTheirBytesApart) {
    Arena arena;
    std::vector<void*> blocks;
    for (int round = 0; round < 3; ++round) {
        for (const Request& request : kRequests) {
            void* const block = arena.allocate(request.bytes, request.alignment);
            EXPECT_EQ(Address(block) % request.alignment, 0U) << request.bytes << " " << request.alignment;
            std::memset(block, static_cast<int>(blocks.size()), request.bytes);
            blocks.push_back(block);
        }
    }
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const Request& request = kRequests[i % std::size(kRequests)];
        const auto* const bytes = static_cast<const unsigned char*>(blocks[i]);
        for (std::size_t at = 0; at < request.bytes; ++at)
            ASSERT_EQ(bytes[at], static_cast<unsigned char>(i)) << "block " << i << " byte " << at;
    }
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const Request& request = kRequests[i % std::size(kRequests)];
        arena.deallocate(blocks[i], request.bytes, request.alignment);
    }
}

TEST(Arena, SmallRequestsShareAPageUntilItIsFull) {
    Arena arena;
    constexpr std::size_t kBytes = 48;
    constexpr int kPerHalfPage = Arena::kPageSize / 2 / kBytes;
    char* const first = static_cast<char*>(arena.allocate(kBytes, 8));
    char* const second = static_cast<char*>(arena.allocate(kBytes, 8));
    EXPECT_EQ(second - first, static_cast<std::ptrdiff_t>(kBytes));
    for (int carved = 2; carved < kPerHalfPage; ++carved) {
        // Given back, a small block still holds its room until the arena goes.
        arena.deallocate(arena.allocate(kBytes, 8), kBytes, 8);
    }
    EXPECT_EQ(arena.GetHeldBytes(), Arena::kPageSize);
    // Past a page's worth in all.
    for (int carved = 0; carved < kPerHalfPage + 2; ++carved)
        static_cast<void>(arena.allocate(kBytes, 8));
    EXPECT_EQ(arena.GetHeldBytes(), 2 * Arena::kPageSize);
}

TEST(Arena, LargeBlockGoesBackAsSoonAsItIsGivenBack) {
    Arena arena;
    static_cast<void>(arena.allocate(16, 8));
    const std::size_t small = arena.GetHeldBytes();
    constexpr std::size_t kLarge = 10 * Arena::kPageSize;
    void* const large = arena.allocate(kLarge, 16);
    void* const other = arena.allocate(Arena::kLargestCarved + 1, 16);
    EXPECT_GT(arena.GetHeldBytes(), small + kLarge);
    arena.deallocate(large, kLarge, 16);
    EXPECT_LT(arena.GetHeldBytes(), small + kLarge);
    arena.deallocate(other, Arena::kLargestCarved + 1, 16);
    EXPECT_EQ(arena.GetHeldBytes(), small);

    // A vector that grows far leaves behind no more than its small copies.
    std::pmr::vector<int> grown(&arena);
    for (int i = 0; i < 1'000'000; ++i)
        grown.push_back(i);
    EXPECT_LT(arena.GetHeldBytes(), grown.capacity() * sizeof(int) + 2 * Arena::kPageSize);
    EXPECT_EQ(grown[999'999], 999'999);
}

// The block of a large request keeps nothing of the arena's, so a request of the exact size of a class of the
// library's pool lies where that class puts its blocks: a 64 KiB block on a boundary of 64 KiB, and a 1 MiB
// one in half a huge page rather than in a mapping of its own.
TEST(Arena, LargeRequestOfAPooledSizeTakesABlockOfThatSize) {
    Arena arena;
    for (const std::size_t size : {std::size_t{64} << 10, std::size_t{1} << 20}) {
        void* const block = arena.allocate(size, 16);
        EXPECT_EQ(Address(block) % size, 0U) << size;
        arena.deallocate(block, size, 16);
    }
}

// Enough blocks that the arena's record of them grows several times, given back out of order, a few to be
// released with the arena.
TEST(Arena, ManyLargeBlocksGoBackInAnyOrder) {
    Arena arena;
    constexpr int kCount = 300;
    const auto SizeOf = [](int i) { return i % 2 ? Arena::kPageSize : Arena::kLargestCarved + 1; };
    std::vector<unsigned char*> blocks;
    for (int i = 0; i < kCount; ++i) {
        blocks.push_back(static_cast<unsigned char*>(arena.allocate(SizeOf(i), 16)));
        std::memset(blocks.back(), i, SizeOf(i));
    }
    for (int step : {3, 2, 1}) {
        for (int i = kCount - 1; i >= 0; i -= step) {
            if (!blocks[i] || (step == 1 && i < 10)) continue;
            ASSERT_EQ(blocks[i][SizeOf(i) - 1], static_cast<unsigned char>(i)) << "block " << i;
            arena.deallocate(std::exchange(blocks[i], nullptr), SizeOf(i), 16);
        }
    }
    std::size_t left = 0;
    for (int i = 0; i < kCount; ++i) {
        if (blocks[i]) left += SizeOf(i);
    }
    EXPECT_GT(left, 0U);
    EXPECT_GE(arena.GetHeldBytes(), left);
    arena.Release();
    EXPECT_EQ(arena.GetHeldBytes(), 0U);
}

TEST(Arena, ReleaseGivesBackEverythingAndTheArenaServesAgain) {
    Arena arena;
    for (int round = 0; round < 2; ++round) {
        {
            std::pmr::map<std::pmr::string, std::pmr::vector<int>> map(&arena);
            for (int i = 0; i < 5000; ++i)
                map[std::pmr::string("a key too long to be kept in place " + std::to_string(i))].assign(i % 7,
                                                                                                        i);
            std::pmr::vector<char> large(100'000, 'x', &arena);
            EXPECT_EQ(map.size(), 5000U);
            // Never given back, as by a record that is dropped without its destructor.
            static_cast<void>(arena.allocate(200'000));
            static_cast<void>(arena.allocate(10));
        }
        EXPECT_GT(arena.GetHeldBytes(), 200'000U);
        arena.Release();
        EXPECT_EQ(arena.GetHeldBytes(), 0U);
    }
}

TEST(Arena, ContainersOfOneArenaMoveWithoutCopying) {
    Arena arena;
    std::pmr::vector<int> source({1, 2, 3}, &arena);
    const int* const items = source.data();
    std::pmr::vector<int> moved(std::move(source));
    EXPECT_EQ(moved.data(), items);
    EXPECT_EQ(moved.get_allocator().resource(), &arena);
    EXPECT_TRUE(arena.is_equal(arena));
    EXPECT_FALSE(arena.is_equal(*std::pmr::new_delete_resource()));
}

}  // namespace
}  // namespace zntkit
