#include "platform/memory.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace zntkit::platform {
namespace {

constexpr std::size_t kHugePageSize = 2 << 20;

// Just below the largest block that the C library ever takes from its heap, rather than mapping it apart.
constexpr std::size_t kStretchSize = 31 << 20;
constexpr std::size_t kMaxStretches = 32;

// Only for the huge pages that lie wholly inside the block: its neighbours may be the host's.
void Advise(void* block, std::size_t size, int advice) {
    if (block && std::align(kHugePageSize, kHugePageSize, block, size))
        madvise(block, size - size % kHugePageSize, advice);
}

// Answers the block, which may be null.
void* PreferHugePages(void* block, [[maybe_unused]] std::size_t size) {
#ifdef MADV_HUGEPAGE
    Advise(block, size, MADV_HUGEPAGE);
#endif
    return block;
}

void* AllocateStretch() {
    return PreferHugePages(std::malloc(kStretchSize), kStretchSize);
}

}  // namespace

void* AllocateBlock(std::size_t size) noexcept {
    if (size < kHugePageSize || size > PTRDIFF_MAX) return std::malloc(size);

    // The end takes a huge page of its own if it fills half of one.
    size = std::max(size, (size + kHugePageSize / 2) / kHugePageSize * kHugePageSize);
    void* block = nullptr;
    return posix_memalign(&block, kHugePageSize, size) == 0 ? PreferHugePages(block, size) : nullptr;
}

// Small blocks can only share a huge page. So stretches of the heap are marked and freed again untouched, for
// the allocator to carve the coming blocks from. With an allocator that works otherwise this does nothing.
HeapForecast::HeapForecast(std::uint64_t bytes) noexcept {
    if (bytes < 2 * kHugePageSize) return;
    // The C library maps blocks of this size apart until it has seen one freed.
    std::free(AllocateStretch());

    void* stretches[kMaxStretches] = {};
    const std::size_t count = std::min<std::uint64_t>(bytes / kStretchSize + 1, kMaxStretches);
    std::generate_n(stretches, count, AllocateStretch);
    // Keeps the others from being handed back to the system at once.
    fence_ = AllocateStretch();
    std::ranges::for_each(stretches, std::free);

    // Where two stretches met, the allocator's own notes have left a small page in the way of a huge one.
    void* const joined = PreferHugePages(std::malloc(count * kStretchSize), count * kStretchSize);
    Advise(joined, count * kStretchSize, MADV_DONTNEED);
    std::free(joined);
}

HeapForecast::~HeapForecast() {
    std::free(fence_);
}

// This visits all of the host's heap, so it isn't done for as little as the C library would keep anyway.
void SettleHeap([[maybe_unused]] std::uint64_t forecast_bytes) noexcept {
#ifdef __GLIBC__
    if (forecast_bytes > 2 * kStretchSize) malloc_trim(0);
#endif
}

}  // namespace zntkit::platform
