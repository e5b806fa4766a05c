#include "platform/memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/common/page_mapping.h"
#include "platform/lasting_blocks.h"
#include "tests/support/mapped_block_ranges.h"
#include "tests/support/new_run.h"

#if defined(__SANITIZE_ADDRESS__)
#define ZNT_ADDRESSES_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZNT_ADDRESSES_CHECKED 1
#endif
#endif
#ifdef ZNT_ADDRESSES_CHECKED
#include <sanitizer/asan_interface.h>
#endif
#ifdef _WIN32
#include <direct.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace zntkit::platform {
namespace {

constexpr std::size_t kKibibyte = 1024;
constexpr std::size_t kMebibyte = kKibibyte * kKibibyte;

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

// The sizes go from the C library's blocks to pooled ones and to those mapped alone and back, between classes
// of the pool and within one, grow a mapping in place and, by far, past its neighbours, and shrink one.
TEST(Memory, BlockKeepsItsBytesThroughEveryChangeOfSize) {
    BlockPtr block{static_cast<std::uint8_t*>(AllocateBlock(16))};
    ASSERT_NE(block, nullptr);
    Fill(block.get(), 0, 16);
    std::size_t kept = 16;
    for (const std::size_t size : {100 * kKibibyte, 120 * kKibibyte, 300 * kKibibyte, 3 * kMebibyte,
                                   3 * kMebibyte + 5, 2 * kMebibyte - 1, 9 * kMebibyte, 200 * kMebibyte,
                                   700 * kKibibyte, std::size_t{100}, 5 * kMebibyte / 2, 2 * kMebibyte}) {
        SCOPED_TRACE(size);
        auto* const resized = static_cast<std::uint8_t*>(ResizeBlock(block.get(), kept, size));
        ASSERT_NE(resized, nullptr);
        static_cast<void>(block.release());
        block.reset(resized);
        ASSERT_EQ(CountWrongBytes(block.get(), std::min(kept, size)), 0u);
        Fill(block.get(), std::min(kept, size), size);
        kept = size;
    }
}

// A block counts from the allocation that made it to the free or resize to nothing that ends it, however it
// moves between the C library's blocks and the library's pages meanwhile.
TEST(Memory, BlocksInUseAreCountedFromAllocationToFree) {
    const std::size_t before = CountBlocksInUse();
    BlockPtr zeroed{static_cast<std::uint8_t*>(AllocateZeroedBlock(3, kMebibyte))};
    void* block = AllocateBlock(16);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(CountBlocksInUse(), before + 2);
    std::size_t kept = 16;
    for (const std::size_t size : {100 * kKibibyte, 3 * kMebibyte, 9 * kMebibyte, 100 * kKibibyte,
                                   200 * kKibibyte, std::size_t{40}, std::size_t{4000}}) {
        SCOPED_TRACE(size);
        block = ResizeBlock(block, kept, size);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(CountBlocksInUse(), before + 2);
        kept = size;
    }
    EXPECT_EQ(ResizeBlock(block, kept, 0), nullptr);
    zeroed.reset();
    FreeBlock(nullptr);
    EXPECT_EQ(CountBlocksInUse(), before);
}

// Where the blocks kept for the life of the process stay, for the leak checker.
void* lasting[2] = {};

// Runs each call given to it on a thread of its own, one after the other. The thread is made beforehand,
// since making a thread takes a block on the thread that makes it, which the new thread frees.
class OtherThread {
public:
    OtherThread()
        : thread_{[this] {
              for (;;) {
                  void (*const call)() = call_.load();
                  if (call == kEnd) return;
                  if (call) {
                      call();
                      call_.store(nullptr);
                  }
                  std::this_thread::yield();
              }
          }} {}
    OtherThread(const OtherThread&) = delete;
    OtherThread& operator=(const OtherThread&) = delete;
    ~OtherThread() {
        call_.store(kEnd);
        thread_.join();
    }

    void Run(void (*call)()) {
        call_.store(call);
        while (call_.load() != nullptr) {
            std::this_thread::yield();
        }
    }

private:
    static void End() {}
    static constexpr void (*kEnd)() = End;

    std::atomic<void (*)()> call_ = nullptr;
    std::thread thread_;
};

void* made_elsewhere[2] = {};
void* freed_elsewhere = nullptr;

// The blocks that a thread makes while it keeps blocks for good are left out of the count, and only those: a
// block that another thread makes meanwhile is in use as any other, and one that it frees is freed.
TEST(Memory, BlocksKeptForGoodAreOnlyThoseOfTheThreadThatKeepsThem) {
    OtherThread other;
    const std::size_t before = CountBlocksInUse();
    freed_elsewhere = AllocateBlock(16);
    {
        const LastingBlocks kept;
        lasting[0] = AllocateBlock(16);
        other.Run([] {
            made_elsewhere[0] = AllocateBlock(100 * kKibibyte);
            made_elsewhere[1] = AllocateBlock(16);
        });
        {
            const LastingBlocks within;
            lasting[1] = AllocateBlock(4 * kKibibyte);
        }
        other.Run([] { FreeBlock(freed_elsewhere); });
        FreeBlock(AllocateBlock(40));
    }
    EXPECT_EQ(CountBlocksInUse(), before + 2);
    for (void* block : made_elsewhere) {
        FreeBlock(block);
    }
    EXPECT_EQ(CountBlocksInUse(), before);
}

// Where a test is run anew to leave a block of a kind and of so many bytes in use.
constexpr std::string_view kLeftInUseVariable = "ZNT_BLOCK_LEFT_IN_USE";
// Where the leak checker sees them, so that only the check after each test can fail that run.
void* left_in_use = nullptr;
std::vector<std::byte> left_in_use_vector;

// Each kind of block that code makes, left in use or freed again.
struct BlockKind {
    std::string_view name;
    void (*leave)(std::size_t bytes);
    void (*free)();
};

constexpr BlockKind kBlockKinds[] = {
    {"allocator", [](std::size_t bytes) { left_in_use = AllocateBlock(bytes); },
     [] { FreeBlock(left_in_use); }},
    {"new", [](std::size_t bytes) { left_in_use = new std::byte[bytes]; },
     [] { delete[] static_cast<std::byte*>(left_in_use); }},
    {"vector", [](std::size_t bytes) { left_in_use_vector.resize(bytes); },
     [] { std::vector<std::byte>().swap(left_in_use_vector); }},
    {"malloc", [](std::size_t bytes) { left_in_use = std::malloc(bytes); }, [] { std::free(left_in_use); }},
};

// Whatever its kind and size, the C library's or in the library's own pages, a block that a test leaves in
// use fails that test, on every system: each is left in a run of this test anew, and freed in another, which
// passes.
TEST(Memory, TestThatLeavesABlockInUseFails) {
    if (const std::optional<std::string> left = test::EnvironmentVariable(kLeftInUseVariable)) {
        std::istringstream words{*left};
        std::string kind;
        std::size_t bytes = 0;
        ASSERT_TRUE(words >> kind >> bytes);
        for (const BlockKind& block : kBlockKinds) {
            if (kind != block.name && kind != "freed") continue;
            block.leave(bytes);
            ASSERT_TRUE(left_in_use || !left_in_use_vector.empty()) << block.name;
            if (kind == "freed") block.free();
        }
        return;
    }
    for (const std::size_t bytes : {16 * std::size_t{1}, 4 * kKibibyte, 70 * kKibibyte, 3 * kMebibyte}) {
        for (const BlockKind& block : kBlockKinds) {
            const std::string left = std::string(block.name) + ' ' + std::to_string(bytes);
            EXPECT_EQ(test::RunThisTestAnew(kLeftInUseVariable, left, test::RunOutput::kHidden), 1) << left;
        }
        const std::string freed = "freed " + std::to_string(bytes);
        EXPECT_EQ(test::RunThisTestAnew(kLeftInUseVariable, freed, test::RunOutput::kHidden), 0) << freed;
    }
}

// Where a test is run anew to record what GoogleTest keeps of a test that passes, after a block of the
// allocator is left in use or none.
constexpr std::string_view kRecordKeptVariable = "ZNT_RECORD_KEPT";

// What a test that passes or is skipped may record, which GoogleTest keeps, in blocks of the allocator, for
// as long as the program runs: each of them longer than a string holds in itself. The skip is one of the
// records under test, taken only in the run anew; no test is left out by it.
struct RecordKept {
    std::string_view name;
    void (*record)();
};

constexpr RecordKept kRecordsKept[] = {
    {"skip", [] { GTEST_SKIP() << "skipped, for a reason longer than a string holds in itself"; }},
    {"success", [] { SUCCEED() << "succeeded, with a message longer than a string holds in itself"; }},
    {"property", [] { testing::Test::RecordProperty(std::string(40, 'k'), std::string(40, 'v')); }},
};

// Those records are GoogleTest's own, and fail no test, but a block left in use beside them still does.
TEST(Memory, RecordsThatGoogleTestKeepsOfATestFailItOnlyBesideABlockInUse) {
    if (const std::optional<std::string> kept = test::EnvironmentVariable(kRecordKeptVariable)) {
        std::istringstream words{*kept};
        std::string name;
        std::size_t blocks = 0;
        ASSERT_TRUE(words >> name >> blocks);
        for (std::size_t block = 0; block < blocks; ++block) {
            left_in_use = AllocateBlock(16);
        }
        for (const RecordKept& record : kRecordsKept) {
            if (name == record.name) record.record();
        }
        return;
    }
    for (const RecordKept& record : kRecordsKept) {
        for (const int blocks : {0, 1}) {
            const std::string kept = std::string(record.name) + ' ' + std::to_string(blocks);
            EXPECT_EQ(test::RunThisTestAnew(kRecordKeptVariable, kept, test::RunOutput::kHidden), blocks)
                << kept;
        }
    }
}

// The C library's functions, which the test program's link sends to the allocator as the module's does: a
// block keeps its bytes through every change of size, between the C library's blocks and the library's own
// pages, lies in those pages from 64 KiB on, and counts from its allocation to its free.
TEST(Memory, CBlockKeepsItsBytesAndCountsThroughEveryChangeOfSize) {
    const std::size_t before = CountBlocksInUse();
    auto* block = static_cast<std::uint8_t*>(std::malloc(16));
    ASSERT_NE(block, nullptr);
    Fill(block, 0, 16);
    std::size_t kept = 16;
    for (const std::size_t size : {100 * kKibibyte, 3 * kMebibyte, 9 * kMebibyte + 3, 70 * kKibibyte,
                                   std::size_t{40}, 5 * kMebibyte, std::size_t{4000}}) {
        SCOPED_TRACE(size);
        block = static_cast<std::uint8_t*>(std::realloc(block, size));
        ASSERT_NE(block, nullptr);
        ASSERT_EQ(CountWrongBytes(block, std::min(kept, size)), 0u);
        if (size > 80 * kKibibyte) {
            EXPECT_EQ(IsMappedBlock(block), MapsBlocksApart());
        }
        EXPECT_EQ(CountBlocksInUse(), before + 1);
        Fill(block, std::min(kept, size), size);
        kept = size;
    }
    EXPECT_EQ(std::realloc(block, 0), nullptr);
    EXPECT_EQ(CountBlocksInUse(), before);

    for (const std::size_t count : {std::size_t{3}, 50 * kKibibyte, 3 * kMebibyte}) {
        auto* const zeroed = static_cast<std::uint8_t*>(std::calloc(count, 2));
        ASSERT_NE(zeroed, nullptr);
        EXPECT_EQ(std::count(zeroed, zeroed + 2 * count, 0), 2 * count);
        std::fill_n(zeroed, 2 * count, 1);
        std::free(zeroed);
    }
    // Known only as the test runs, so that the compiler doesn't refuse the call.
    const volatile std::size_t overflowing = SIZE_MAX / 2;
    errno = 0;
    EXPECT_EQ(std::calloc(overflowing, 4), nullptr);
    EXPECT_EQ(errno, ENOMEM);
    std::free(nullptr);
    EXPECT_EQ(CountBlocksInUse(), before);
}

#ifndef _WIN32
// Where the C library offers them, the aligned forms keep their alignment, which a resize may give up.
TEST(Memory, AlignedCBlockKeepsItsAlignment) {
    const std::size_t before = CountBlocksInUse();
    for (const std::size_t alignment : {std::size_t{64}, 4 * kKibibyte, 256 * kKibibyte}) {
        for (const std::size_t size : {std::size_t{100}, 70 * kKibibyte, 3 * kMebibyte}) {
            SCOPED_TRACE(std::to_string(alignment) + " " + std::to_string(size));
            void* posix = nullptr;
            ASSERT_EQ(posix_memalign(&posix, alignment, size), 0);
            auto* const c = static_cast<std::uint8_t*>(std::aligned_alloc(alignment, size));
            ASSERT_NE(c, nullptr);
            for (void* block : {posix, static_cast<void*>(c)}) {
                EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignment, 0u);
                Fill(static_cast<std::uint8_t*>(block), 0, size);
            }
            auto* const moved = static_cast<std::uint8_t*>(std::realloc(posix, 2 * size));
            ASSERT_NE(moved, nullptr);
            EXPECT_EQ(CountWrongBytes(moved, size), 0u);
            EXPECT_EQ(CountWrongBytes(c, size), 0u);
            std::free(moved);
            std::free(c);
        }
    }
    // Known only as the test runs, so that the compiler doesn't refuse the calls.
    const volatile std::size_t not_a_power_of_two = 24;
    void* refused = nullptr;
    EXPECT_EQ(posix_memalign(&refused, not_a_power_of_two, 100), EINVAL);
    errno = 0;
    EXPECT_EQ(std::aligned_alloc(not_a_power_of_two, 100), nullptr);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(CountBlocksInUse(), before);
}
#endif

// Blocks that the C library makes itself, apart from the allocator.
char* CopyOfTheCLibrary(const char* text) {
#ifdef _WIN32
    return _strdup(text);
#else
    return strdup(text);
#endif
}

char* FolderOfTheCLibrary() {
#ifdef _WIN32
    return _getcwd(nullptr, 0);
#else
    return getcwd(nullptr, 0);
#endif
}

// A block that the C library makes itself and hands over goes back to it, grown or not, and never counts.
TEST(Memory, CLibrarysOwnBlockGoesBackToItUncounted) {
    const std::size_t before = CountBlocksInUse();
    char* const copy = CopyOfTheCLibrary("copied by the C library");
    ASSERT_NE(copy, nullptr);
    auto* const grown = static_cast<char*>(std::realloc(copy, 300 * kKibibyte));
    ASSERT_NE(grown, nullptr);
    EXPECT_STREQ(grown, "copied by the C library");
    EXPECT_FALSE(IsMappedBlock(grown));
    std::free(grown);
    char* const folder = FolderOfTheCLibrary();
    ASSERT_NE(folder, nullptr);
    std::free(folder);
    EXPECT_EQ(CountBlocksInUse(), before);
}

// The record of the C library's blocks grows with their number and shrinks back as they go, in any order, and
// a block's start finds its own entry among them all.
TEST(Memory, ManyCBlocksKeepTheirBytesAndCountInAnyOrder) {
    constexpr std::size_t kCount = 50'000;
    std::vector<std::uint32_t*> blocks(kCount);
    std::vector<std::size_t> order(kCount);
    for (std::size_t i = 0; i < kCount; ++i) {
        order[i] = i;
    }
    std::shuffle(order.begin(), order.end(), std::mt19937{7});
    const std::size_t before = CountBlocksInUse();
    for (std::size_t i = 0; i < kCount; ++i) {
        blocks[i] = static_cast<std::uint32_t*>(i % 2 ? std::malloc(8) : std::calloc(1, 8));
        ASSERT_NE(blocks[i], nullptr);
        blocks[i][0] = static_cast<std::uint32_t>(i);
    }
    EXPECT_EQ(CountBlocksInUse(), before + kCount);
    std::size_t wrong = 0;
    for (const std::size_t i : order) {
        wrong += blocks[i][0] != i;
        std::free(blocks[i]);
    }
    EXPECT_EQ(wrong, 0u);
    EXPECT_EQ(CountBlocksInUse(), before);
}

// Blocks of a class share pages, and every one keeps its bytes while those around it come and go.
TEST(Memory, PooledBlocksNeverOverlap) {
    constexpr std::size_t kSizes[] = {64 * kKibibyte, 100 * kKibibyte, 200 * kKibibyte, kMebibyte,
                                      700 * kKibibyte};
    std::vector<BlockPtr> blocks;
    std::vector<std::size_t> sizes;
    const auto add = [&](std::size_t size) {
        blocks.emplace_back(static_cast<std::uint8_t*>(AllocateBlock(size)));
        sizes.push_back(size);
        ASSERT_NE(blocks.back(), nullptr);
        std::fill_n(blocks.back().get(), size, static_cast<std::uint8_t>(blocks.size()));
    };
    for (int round = 0; round < 40; ++round) {
        for (const std::size_t size : kSizes) {
            add(size);
        }
    }
    for (std::size_t i = 1; i < blocks.size(); i += 2) {
        blocks[i].reset();
    }
    for (int round = 0; round < 20; ++round) {
        add(kSizes[round % std::size(kSizes)]);
    }
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (!blocks[i]) continue;
        const auto expected = static_cast<std::uint8_t>(i + 1);
        EXPECT_EQ(std::count(blocks[i].get(), blocks[i].get() + sizes[i], expected), sizes[i])
            << "block " << i;
    }
}

// The steps that the allocator's tables take for each of so many pooled blocks held at once, from their
// allocation to their free in a random order, and how many of them lie outside the library's own pages.
struct HeldBlocks {
    double steps_per_block = 0;
    std::size_t outside = 0;
};

HeldBlocks HoldPooledBlocks(std::size_t count) {
    std::vector<void*> blocks(count);
    const std::uint64_t before = CountTableSteps();
    for (void*& block : blocks) {
        block = AllocateBlock(64 * kKibibyte);
    }
    const std::uint64_t allocated = CountTableSteps();
    const auto outside = static_cast<std::size_t>(
        std::count_if(blocks.begin(), blocks.end(), [](void* block) { return !IsMappedBlock(block); }));
    std::shuffle(blocks.begin(), blocks.end(), std::mt19937{static_cast<std::uint32_t>(count)});
    const std::uint64_t checked = CountTableSteps();
    for (void* const block : blocks) {
        FreeBlock(block);
    }
    const std::uint64_t steps = allocated - before + CountTableSteps() - checked;
    return {static_cast<double>(steps) / static_cast<double>(count), outside};
}

// However long a host keeps its blocks, and however many, they lie in the library's own pages: 200,000
// blocks of 64 KiB fill 6,250 slabs, six times what the tables first hold, and the tables take about as many
// steps for each as for each of a tenth as many, their moves to larger room included. A search that grew
// with the count would take ten times as many.
TEST(Memory, AnyNumberOfBlocksLiesInTheLibrarysPagesForTheSameWorkEach) {
    ASSERT_TRUE(MapsBlocksApart());
    const HeldBlocks few = HoldPooledBlocks(20'000);
    const HeldBlocks many = HoldPooledBlocks(200'000);
    EXPECT_EQ(few.outside, 0u);
    EXPECT_EQ(many.outside, 0u);
    EXPECT_LT(many.steps_per_block, 1.5 * few.steps_per_block)
        << few.steps_per_block << " steps for each of 20,000 blocks";
}

// Threads share the pool and the table of mappings, which moves blocks as they grow.
// Every huge page that a pooled block touches is resident whole, so blocks a little larger than a power of
// two must not each take the room of the next one.
TEST(Memory, PooledBlocksFillTheHugePagesTheyStartIn) {
    constexpr std::size_t kSize = 700 * kKibibyte;
    constexpr std::size_t kCount = 32;
    std::vector<BlockPtr> blocks;
    std::set<std::uintptr_t> pages;
    for (std::size_t i = 0; i < kCount; ++i) {
        blocks.emplace_back(static_cast<std::uint8_t*>(AllocateBlock(kSize)));
        ASSERT_EQ(IsMappedBlock(blocks.back().get()), MapsBlocksApart());
        pages.insert(reinterpret_cast<std::uintptr_t>(blocks.back().get()) / (2 * kMebibyte));
    }
    // Room for them all in pages of their own class, and for a slab of it that was in use already. The C
    // library places its blocks as it likes.
    constexpr std::size_t kRoom = kCount * 768 * kKibibyte / (2 * kMebibyte);
    EXPECT_TRUE(pages.size() <= kRoom + 3 || !MapsBlocksApart()) << pages.size() << " huge pages";
}

TEST(Memory, ThreadsThatGrowAndFreeBlocksSideBySideKeepTheirBytes) {
    constexpr std::size_t kSizes[] = {100, 70 * kKibibyte, 900 * kKibibyte, 3 * kMebibyte};
    std::atomic<std::size_t> wrong = 0;
    const auto work = [&](std::size_t first) {
        for (std::size_t round = 0; round < 40; ++round) {
            const std::size_t size = kSizes[(first + round) % std::size(kSizes)];
            auto* block = static_cast<std::uint8_t*>(AllocateBlock(size));
            Fill(block, 0, size);
            block = static_cast<std::uint8_t*>(ResizeBlock(block, size, 2 * size + 1));
            wrong += CountWrongBytes(block, size);
            FreeBlock(block);
        }
    };
    {
        std::vector<std::jthread> threads;
        for (std::size_t first = 0; first < 4; ++first) {
            threads.emplace_back(work, first);
        }
    }
    EXPECT_EQ(wrong, 0u);
}

// However the letting go of the lock falls against a thread's coming to wait for it, from before the thread
// has begun to wait to well after it sleeps, the thread goes on. A wake that passed it by would leave it
// asleep with the lock free, and a host that joins its loading thread waiting for good.
TEST(Memory, AThreadWaitingForTheLockGoesOnOnceItIsLetGo) {
    constexpr int kRounds = 10'000;
    constexpr int kHolds = 200;
    constexpr auto kLongestHold = std::chrono::microseconds{40};
    constexpr auto kPatience = std::chrono::seconds{1};
    const PageKeeper keeper;
    // Its slab stays, so that the waiting thread's block needs no call to the system.
    const BlockPtr held{static_cast<std::uint8_t*>(AllocateBlock(64 * kKibibyte))};
    std::atomic<int> started = 0;
    std::atomic<int> finished = 0;
    std::jthread waiter{[&](const std::stop_token& stop) {
        for (int round = 1; !stop.stop_requested(); ++round) {
            while (started.load() < round) {
                if (stop.stop_requested()) return;
                std::this_thread::yield();
            }
            FreeBlock(AllocateBlock(64 * kKibibyte));
            finished.store(round);
        }
    }};
    const auto SpinFor = [](std::chrono::steady_clock::duration span) {
        const auto until = std::chrono::steady_clock::now() + span;
        while (std::chrono::steady_clock::now() < until) {
        }
    };
    for (int round = 1; round <= kRounds; ++round) {
        pages::LockTables();
        started.store(round);
        SpinFor(kLongestHold * (round % kHolds) / kHolds);
        pages::UnlockTables();
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (finished.load() < round && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::yield();
        }
        if (finished.load() == round) continue;
        // Another thread's taking the lock wakes it, so that it can end.
        while (finished.load() < round) {
            pages::LockTables();
            pages::UnlockTables();
            std::this_thread::sleep_for(std::chrono::milliseconds{1});
        }
        FAIL() << "asleep with the lock free in round " << round << " of " << kRounds;
    }
}

// A pooled block may have been used before, and so may the pages of a block mapped alone that were kept.
TEST(Memory, ZeroedBlockIsZeroAtAnySizeAndAnOverflowingOneIsRefused) {
    const PageKeeper keeper;
    for (const std::size_t size : {100 * kKibibyte, 6 * kMebibyte}) {
        std::fill_n(BlockPtr{static_cast<std::uint8_t*>(AllocateBlock(size))}.get(), size, 1);
    }
    for (const std::size_t count : {std::size_t{3}, 50 * kKibibyte, 3 * kMebibyte}) {
        const BlockPtr block{static_cast<std::uint8_t*>(AllocateZeroedBlock(count, 2))};
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(std::count(block.get(), block.get() + 2 * count, 0), 2 * count);
    }
    EXPECT_EQ(AllocateZeroedBlock(SIZE_MAX / 2, 4), nullptr);
}

TEST(Memory, FreeingNullOrResizingToNothingLeavesNoBlock) {
    FreeBlock(nullptr);
    for (const std::size_t size : {std::size_t{8}, 4 * kMebibyte}) {
        EXPECT_EQ(ResizeBlock(AllocateBlock(size), size, 0), nullptr);
    }
}

// What a freed block leaves is where the next block of its size lies, also past the class where it was
// pooled; a piece much longer than a block is shared with the next ones.
TEST(Memory, FreedPagesServeTheNextBlocksWhileAKeeperLives) {
    const PageKeeper keeper;
    // Blocks in use let more be kept; these pages are never touched.
    const BlockPtr in_use{static_cast<std::uint8_t*>(AllocateBlock(200 * kMebibyte))};
    for (const std::size_t size : {64 * kKibibyte, 700 * kKibibyte, 3 * kMebibyte}) {
        SCOPED_TRACE(size);
        void* const first = AllocateBlock(size);
        FreeBlock(first);
        const BlockPtr again{static_cast<std::uint8_t*>(AllocateBlock(size))};
        EXPECT_EQ(again.get(), first);
    }
    const auto HugePageOf = [](const BlockPtr& block) {
        return reinterpret_cast<std::uintptr_t>(block.get()) / (2 * kMebibyte);
    };
    const std::uintptr_t emptied = HugePageOf(BlockPtr{static_cast<std::uint8_t*>(AllocateBlock(kMebibyte))});
    EXPECT_EQ(HugePageOf(BlockPtr{static_cast<std::uint8_t*>(AllocateBlock(200 * kKibibyte))}), emptied);

    auto* const long_block = static_cast<std::uint8_t*>(AllocateBlock(20 * kMebibyte));
    FreeBlock(long_block);
    const BlockPtr front{static_cast<std::uint8_t*>(AllocateBlock(7 * kMebibyte))};
    const BlockPtr rest{static_cast<std::uint8_t*>(AllocateBlock(9 * kMebibyte))};
    EXPECT_EQ(front.get(), long_block);
    EXPECT_EQ(rest.get(), long_block + 8 * kMebibyte);
    Fill(rest.get(), 0, 9 * kMebibyte);
    Fill(front.get(), 0, 7 * kMebibyte);
    EXPECT_EQ(CountWrongBytes(rest.get(), 9 * kMebibyte), 0u);
}

// What the process has mapped of the kind that the library maps for its blocks.
std::size_t MappedBytes() {
    std::size_t bytes = 0;
    for (const std::string& range : test::RangesOfMappedBlocks()) {
        std::size_t start_length = 0;
        const std::size_t start = std::stoull(range, &start_length, 16);
        bytes += std::stoull(range.substr(start_length + 1), nullptr, 16) - start;
    }
    return bytes;
}

// Pieces kept may reach what the blocks in use hold, and no more once a block in use gives back the end of
// its pages.
TEST(Memory, PagesKeptShrinkWithTheBlocksInUse) {
    ASSERT_TRUE(MapsBlocksApart());
    const PageKeeper keeper;
    const std::size_t before = MappedBytes();
    const BlockPtr in_use{static_cast<std::uint8_t*>(AllocateBlock(40 * kMebibyte))};
    ASSERT_NE(in_use, nullptr);
    FreeBlock(AllocateBlock(30 * kMebibyte));
    ASSERT_EQ(MappedBytes() - before, 70 * kMebibyte);
    ASSERT_EQ(ResizeBlock(in_use.get(), 40 * kMebibyte, 4 * kMebibyte), in_use.get());
    EXPECT_LE(MappedBytes() - before, 2 * 4 * kMebibyte);
}

#ifndef _WIN32
// Others advise huge pages too: the address sanitizer for its shadow when asked to, on mappings that needn't
// start on one, and the thread sanitizer for its shadow, which does, but is mapped without reserve. Only the
// library's are told, each from its start.
TEST(Memory, MappingsOfTheLibrarysKindAreTheOnesThatStartOnAHugePage) {
    ASSERT_TRUE(MapsBlocksApart());
    const auto listed = [](const void* start) {
        std::ostringstream range_start;
        range_start << std::hex << reinterpret_cast<std::uintptr_t>(start) << '-';
        const std::vector<std::string> ranges = test::RangesOfMappedBlocks();
        return std::any_of(ranges.begin(), ranges.end(),
                           [&](const std::string& range) { return range.starts_with(range_start.str()); });
    };
    constexpr std::size_t kHugePage = 2 * kMebibyte;
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const struct {
        const char* what;
        std::size_t offset;  // from a huge page's start
        int flags;
    } others[] = {
        {"advised a page past a huge page's start", page, 0},
        {"advised from a huge page's start, mapped without reserve", 0, MAP_NORESERVE},
    };
    const BlockPtr block{static_cast<std::uint8_t*>(AllocateBlock(3 * kMebibyte))};
    EXPECT_TRUE(listed(block.get()));
    for (const auto& other : others) {
        SCOPED_TRACE(other.what);
        constexpr std::size_t kLength = 3 * kHugePage;
        auto* const mapped = static_cast<std::uint8_t*>(
            mmap(nullptr, kLength, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | other.flags, -1, 0));
        ASSERT_NE(mapped, MAP_FAILED);
        const std::size_t to_boundary =
            (kHugePage - reinterpret_cast<std::uintptr_t>(mapped) % kHugePage) % kHugePage;
        std::uint8_t* const advised = mapped + to_boundary + other.offset;
        // Advice splits the mapping where it starts.
        EXPECT_EQ(madvise(advised, kHugePage, MADV_HUGEPAGE), 0);
        EXPECT_FALSE(listed(advised));
        munmap(mapped, kLength);
    }
}
#endif

#ifdef ZNT_ADDRESSES_CHECKED
// Under the address sanitizer the bytes of the library's pages that no block uses can't be touched, as past
// the end of the C library's blocks: past a block's end, whatever sizes it had, and once it is freed while
// its pages stay mapped.
TEST(MemoryDeathTest, TouchingBytesThatNoBlockUsesIsCaught) {
    ASSERT_TRUE(MapsBlocksApart());
    struct Case {
        const char* what;
        std::size_t size;
        std::size_t resized;  // 0 to keep the size
        std::size_t offset;   // of the byte read
        bool freed;
    };
    constexpr Case kCases[] = {
        {"past a pooled block", 70 * kKibibyte, 0, 70 * kKibibyte, false},
        {"in a pooled block freed", 70 * kKibibyte, 0, 0, true},
        {"past a block mapped alone", 3 * kMebibyte, 0, 3 * kMebibyte, false},
        {"in a block mapped alone freed", 3 * kMebibyte, 0, kMebibyte, true},
        {"past a pooled block shrunk within its class", 90 * kKibibyte, 70 * kKibibyte, 80 * kKibibyte,
         false},
        {"past a block grown in its pages", 3 * kMebibyte, 3 * kMebibyte + 9, 3 * kMebibyte + 9, false},
        {"past a block grown past its pages", 3 * kMebibyte, 7 * kMebibyte, 7 * kMebibyte, false},
        {"past a block shrunk in place", 9 * kMebibyte, 3 * kMebibyte + 1, 3 * kMebibyte + 1, false},
    };
    for (const Case& test : kCases) {
        SCOPED_TRACE(test.what);
        EXPECT_DEATH(
            {
                // So that a freed block's pages stay mapped, as its slab or as a piece kept.
                const PageKeeper keeper;
                const BlockPtr neighbour{static_cast<std::uint8_t*>(AllocateBlock(test.size))};
                auto* block = static_cast<std::uint8_t*>(AllocateBlock(test.size));
                if (test.resized != 0) {
                    block = static_cast<std::uint8_t*>(ResizeBlock(block, test.size, test.resized));
                }
                std::fill_n(block, test.resized != 0 ? test.resized : test.size, 1);
                if (test.freed) FreeBlock(block);
                static_cast<void>(*static_cast<volatile std::uint8_t*>(block + test.offset));
            },
            "use-after-poison");
    }
}

// Pages given back to the system leave every byte touchable, since what is mapped there next, a thread's
// stack or another library's pages, is not the library's to mark: a block freed with no keeper, the end that
// a block gives up when it shrinks in place, and a slab whose last block is freed.
TEST(Memory, PagesGivenBackAreLeftTouchable) {
    ASSERT_TRUE(MapsBlocksApart());
    struct Case {
        const char* what;
        std::size_t size;
        std::size_t resized;  // 0 to free the block
        std::size_t from;     // the first byte given back
        std::size_t to;
    };
    constexpr Case kCases[] = {
        {"a block mapped alone", 3 * kMebibyte, 0, 0, 3 * kMebibyte},
        {"the end of a block shrunk in place", 9 * kMebibyte, 3 * kMebibyte, 4 * kMebibyte, 9 * kMebibyte},
        {"a slab", 700 * kKibibyte, 0, 0, 2 * kMebibyte},
    };
    for (const Case& test : kCases) {
        SCOPED_TRACE(test.what);
        BlockPtr block{static_cast<std::uint8_t*>(AllocateBlock(test.size))};
        ASSERT_TRUE(IsMappedBlock(block.get()));
        std::uint8_t* const start = block.get();
        if (test.resized == 0) {
            block.reset();
        } else {
            ASSERT_EQ(ResizeBlock(block.get(), test.size, test.resized), start);
        }
        EXPECT_EQ(__asan_region_is_poisoned(start + test.from, test.to - test.from), nullptr);
    }
}
#endif  // ZNT_ADDRESSES_CHECKED

TEST(Memory, OnlySmallBlocksAreTheCLibrarysAndLargeOnesStartOnAHugePage) {
    const BlockPtr small{static_cast<std::uint8_t*>(AllocateBlock(64 * kKibibyte - 1))};
    const BlockPtr pooled{static_cast<std::uint8_t*>(AllocateBlock(64 * kKibibyte))};
    const BlockPtr large{static_cast<std::uint8_t*>(AllocateBlock(4 * kMebibyte))};
    EXPECT_FALSE(IsMappedBlock(small.get()));
    EXPECT_FALSE(IsMappedBlock(nullptr));
    EXPECT_EQ(IsMappedBlock(pooled.get()), MapsBlocksApart());
    EXPECT_EQ(IsMappedBlock(large.get()), MapsBlocksApart());
    const bool on_huge_page = reinterpret_cast<std::uintptr_t>(large.get()) % (2 * kMebibyte) == 0;
    EXPECT_TRUE(on_huge_page || !MapsBlocksApart());
}

// What a test leaves in the library's own pages is read from these tables, so each block in use is listed
// once with its room, in a slab of one huge page or of several or mapped alone, and pages are listed as kept
// only while a keeper lives.
TEST(Memory, ListsEachBlockInUseAndEachPieceKept) {
    ASSERT_TRUE(MapsBlocksApart());
    using Room = std::tuple<const void*, std::size_t, bool>;
    const auto listed = [] {
        std::vector<MappedRoom> rooms(64);
        rooms.resize(ListMappedRooms(rooms.data(), rooms.size()));
        std::set<Room> set;
        for (const MappedRoom& room : rooms) {
            set.emplace(room.start, room.length, room.kept);
        }
        return set;
    };
    struct Block {
        std::size_t size;
        std::size_t room;
    };
    // The fourth of 700 KiB lies in the second huge page of its slab.
    constexpr Block kBlocks[] = {{64 * kKibibyte, 64 * kKibibyte},   {64 * kKibibyte, 64 * kKibibyte},
                                 {100 * kKibibyte, 128 * kKibibyte}, {700 * kKibibyte, 768 * kKibibyte},
                                 {700 * kKibibyte, 768 * kKibibyte}, {700 * kKibibyte, 768 * kKibibyte},
                                 {700 * kKibibyte, 768 * kKibibyte}, {3 * kMebibyte, 4 * kMebibyte}};
    ASSERT_EQ(listed(), std::set<Room>{});
    std::vector<BlockPtr> blocks;
    std::set<Room> expected;
    for (const Block& block : kBlocks) {
        blocks.emplace_back(static_cast<std::uint8_t*>(AllocateBlock(block.size)));
        expected.emplace(blocks.back().get(), block.room, false);
    }
    const BlockPtr small{static_cast<std::uint8_t*>(AllocateBlock(kKibibyte))};
    EXPECT_EQ(listed(), expected);
    MappedRoom first[2];
    EXPECT_EQ(ListMappedRooms(first, std::size(first)), std::size(kBlocks));

    const void* const alone = blocks.back().get();
    expected.erase({alone, 4 * kMebibyte, false});
    {
        const PageKeeper keeper;
        blocks.pop_back();
        EXPECT_EQ(listed(), [&] {
            std::set<Room> with_kept = expected;
            with_kept.emplace(alone, 4 * kMebibyte, true);
            return with_kept;
        }());
    }
    EXPECT_EQ(listed(), expected);
    blocks.clear();
    EXPECT_EQ(listed(), std::set<Room>{});
}

}  // namespace
}  // namespace zntkit::platform
