// The library's own pages, as threads take and give back blocks of them side by side.
#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include <functional>
#include <utility>
#endif

#include "platform/memory.h"
#include "tests/support/mapped_block_ranges.h"
#include "tests/threads/system_call_watch.h"

namespace zntkit::test {
namespace {

constexpr std::size_t kKibibyte = 1024;
constexpr std::size_t kMebibyte = kKibibyte * kKibibyte;

// Pooled blocks of several classes, blocks mapped alone, and blocks that grow from one to the other and in
// place and shrink, in turn on each thread, so that slabs empty and fill and mappings are kept, taken and
// given back.
void TakeAndGiveBack(std::size_t first) {
    constexpr std::size_t kSizes[] = {64 * kKibibyte, 300 * kKibibyte, 900 * kKibibyte, 3 * kMebibyte,
                                      12 * kMebibyte};
    std::vector<std::uint8_t*> held;
    for (std::size_t round = 0; round < 60; ++round) {
        const std::size_t size = kSizes[(first + round) % std::size(kSizes)];
        auto* block = static_cast<std::uint8_t*>(platform::AllocateBlock(size));
        ASSERT_NE(block, nullptr);
        std::memset(block, static_cast<int>(round), size);
        block = static_cast<std::uint8_t*>(platform::ResizeBlock(block, size, 2 * size + 1));
        ASSERT_NE(block, nullptr);
        ASSERT_EQ(block[size - 1], static_cast<std::uint8_t>(round));
        // A block mapped alone gives up the end of its pages, and pieces kept past the new bound go with it.
        if (round % 2 == 0) {
            block = static_cast<std::uint8_t*>(platform::ResizeBlock(block, 2 * size + 1, size / 2));
            ASSERT_NE(block, nullptr);
            ASSERT_EQ(block[size / 2 - 1], static_cast<std::uint8_t>(round));
        }
        held.push_back(block);
        if (round % 3 != 0) {
            platform::FreeBlock(held.front());
            held.erase(held.begin());
        }
    }
    for (std::uint8_t* block : held) {
        platform::FreeBlock(block);
    }
}

TEST(Pages, NoSystemCallIsMadeUnderTheLockAndNoPageIsLeftOnceTheLastKeeperGoes) {
    const SystemCalls before = WatchedSystemCalls();
    {
        const platform::PageKeeper keeper;
        std::vector<std::jthread> threads;
        for (std::size_t first = 0; first < 6; ++first) {
            threads.emplace_back([first] {
                // Each thread's own keeper goes while others still take blocks.
                const platform::PageKeeper own;
                TakeAndGiveBack(first);
            });
        }
    }
    const SystemCalls after = WatchedSystemCalls();
    EXPECT_GT(after.made, before.made);
    EXPECT_EQ(after.under_lock, before.under_lock);
    EXPECT_THAT(RangesOfMappedBlocks(), testing::IsEmpty());
}

// Threads that hold thousands of pooled blocks each at once fill the first tables of mappings together and
// race to move them to larger room, which is mapped outside the lock: every block lies in the library's own
// pages, and the room goes back with the last of them.
TEST(Pages, ThreadsThatHoldThousandsOfBlocksEachMoveTheTablesTogether) {
    constexpr std::size_t kThreads = 6;
    constexpr std::size_t kBlocksEach = 8000;  // all together, far more than the first tables take
    const SystemCalls before = WatchedSystemCalls();
    std::atomic<std::size_t> holding = 0;
    std::atomic<std::size_t> outside = 0;
    {
        std::vector<std::jthread> threads;
        for (std::size_t thread = 0; thread < kThreads; ++thread) {
            threads.emplace_back([&] {
                std::vector<void*> held(kBlocksEach);
                for (void*& block : held) {
                    block = platform::AllocateBlock(64 * kKibibyte);
                }
                ++holding;
                while (holding.load() < kThreads) {
                    std::this_thread::yield();
                }
                for (void* const block : held) {
                    outside += !platform::IsMappedBlock(block);
                    platform::FreeBlock(block);
                }
            });
        }
    }
    const SystemCalls after = WatchedSystemCalls();
    EXPECT_EQ(outside.load(), 0u);
    EXPECT_EQ(after.under_lock, before.under_lock);
    EXPECT_THAT(RangesOfMappedBlocks(), testing::IsEmpty());
}

// Pages that the system holds as two mappings, as pieces kept side by side may be, can't move in one call:
// the block grows in place or is copied, and no range is left reserved for the move.
TEST(Pages, ABlockOfTwoMappingsGrowsWithoutLeavingARangeReserved) {
    constexpr std::size_t kSize = 4 * kMebibyte;
    auto* block = static_cast<std::uint8_t*>(platform::AllocateBlock(kSize));
    ASSERT_NE(block, nullptr);
    std::memset(block, 7, kSize);
    SplitMapping(block + kSize / 2, kSize / 2);
    const std::size_t reserved = CountReservedRanges();
    block = static_cast<std::uint8_t*>(platform::ResizeBlock(block, kSize, 2 * kSize));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::count(block, block + kSize, 7), kSize);
    EXPECT_EQ(CountReservedRanges(), reserved);
    platform::FreeBlock(block);
}

// A move that fails may have unmapped the place where the pages were to go, and whatever came there since is
// another's, however much of the place it fills, as is what comes to lie right after a block that was to grow
// in place: a block that can neither move nor grow is copied, and those pages stay.
TEST(Pages, AFailedMoveOfABlockLeavesWhatCameInItsPlace) {
    constexpr std::size_t kSize = 3 * kMebibyte;
    for (const FailingMoves::CameIn came_in :
         {FailingMoves::CameIn::kFirstPage, FailingMoves::CameIn::kWholePlace}) {
        SCOPED_TRACE(came_in == FailingMoves::CameIn::kFirstPage ? "its first page" : "the whole place");
        auto* block = static_cast<std::uint8_t*>(platform::AllocateBlock(kSize));
        ASSERT_NE(block, nullptr);
        for (std::size_t offset = 0; offset < kSize; ++offset) {
            block[offset] = static_cast<std::uint8_t>(offset % 251);
        }
        const FailingMoves moves{came_in};
        block = static_cast<std::uint8_t*>(platform::ResizeBlock(block, kSize, 3 * kSize));
        ASSERT_NE(block, nullptr);
        std::size_t wrong = 0;
        for (std::size_t offset = 0; offset < kSize; ++offset) {
            wrong += block[offset] != static_cast<std::uint8_t>(offset % 251);
        }
        platform::FreeBlock(block);
        EXPECT_EQ(wrong, 0u);
        ASSERT_GT(moves.CountPagesThatCameIn(), 0u);
        EXPECT_EQ(moves.CountPagesStillMapped(), moves.CountPagesThatCameIn());
    }
}

#ifndef _WIN32
// Near its limit of mappings the system refuses a move before it unmaps the place reserved for it, which
// must then go back with the rest: the block is copied, and no range stays reserved for it.
TEST(Pages, AMoveRefusedBeforeItsTargetIsUnmappedLeavesNoTargetReserved) {
    constexpr std::size_t kSize = 3 * kMebibyte;
    auto* block = static_cast<std::uint8_t*>(platform::AllocateBlock(kSize));
    ASSERT_NE(block, nullptr);
    std::memset(block, 5, kSize);
    const RefusedMoves moves;
    block = static_cast<std::uint8_t*>(platform::ResizeBlock(block, kSize, 3 * kSize));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::count(block, block + kSize, 5), kSize);
    platform::FreeBlock(block);
    ASSERT_GT(moves.CountTargets(), 0u);
    EXPECT_EQ(moves.CountTargetsStillMapped(), 0u);
}
#endif

#ifdef _WIN32
// A host may read the last error of its thread after any call, and a block that the library takes or gives
// back in between must leave it as it was, whether it waits for the lock, maps pages, or grows in place or
// fails to and is copied.
TEST(Pages, TakingAndGivingBackBlocksLeavesTheLastErrorAsItWas) {
    constexpr DWORD kError = ERROR_FILE_NOT_FOUND;
    std::uint8_t* pooled = nullptr;
    std::uint8_t* alone = nullptr;
    std::optional<platform::PageKeeper> keeper;
    const std::pair<const char*, std::function<void()>> kSteps[] = {
        {"a keeper comes", [&] { keeper.emplace(); }},
        {"a pooled block",
         [&] { pooled = static_cast<std::uint8_t*>(platform::AllocateBlock(100 * kKibibyte)); }},
        {"a zeroed block mapped alone",
         [&] { alone = static_cast<std::uint8_t*>(platform::AllocateZeroedBlock(3 * kMebibyte, 1)); }},
        {"a pooled block within its class",
         [&] {
             pooled =
                 static_cast<std::uint8_t*>(platform::ResizeBlock(pooled, 100 * kKibibyte, 120 * kKibibyte));
         }},
        {"a block that grows",
         [&] {
             alone = static_cast<std::uint8_t*>(platform::ResizeBlock(alone, 3 * kMebibyte, 5 * kMebibyte));
         }},
        {"a block that can't grow in place",
         [&] {
             const FailingMoves moves;
             alone = static_cast<std::uint8_t*>(platform::ResizeBlock(alone, 5 * kMebibyte, 9 * kMebibyte));
         }},
        {"a block that shrinks",
         [&] {
             alone = static_cast<std::uint8_t*>(platform::ResizeBlock(alone, 9 * kMebibyte, 3 * kMebibyte));
         }},
        {"a pooled block freed", [&] { platform::FreeBlock(std::exchange(pooled, nullptr)); }},
        {"a block mapped alone freed", [&] { platform::FreeBlock(std::exchange(alone, nullptr)); }},
        {"the last keeper goes", [&] { keeper.reset(); }},
    };
    for (const auto& [name, step] : kSteps) {
        SCOPED_TRACE(name);
        SetLastError(kError);
        step();
        EXPECT_EQ(GetLastError(), kError);
        ASSERT_TRUE(!alone || platform::IsMappedBlock(alone));
        ASSERT_TRUE(!pooled || platform::IsMappedBlock(pooled));
    }
}
#endif

}  // namespace
}  // namespace zntkit::test
