#include "toolkit/core/arena.h"

#include <bit>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <utility>

#include "toolkit/core/memory.h"

#if defined(__SANITIZE_ADDRESS__)
#define ZNT_ARENA_POISONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZNT_ARENA_POISONS 1
#endif
#endif

#ifdef ZNT_ARENA_POISONS
#include <sanitizer/asan_interface.h>
#endif

namespace zntkit {
namespace {

// The address sanitizer knows nothing of what is carved from a page, so it is told: room that is free or
// given back may not be touched, and a stale pointer into it is caught as if it were freed memory.
void MarkUnusable([[maybe_unused]] void* start, [[maybe_unused]] std::size_t bytes) noexcept {
#ifdef ZNT_ARENA_POISONS
    ASAN_POISON_MEMORY_REGION(start, bytes);
#endif
}

void MarkUsable([[maybe_unused]] void* start, [[maybe_unused]] std::size_t bytes) noexcept {
#ifdef ZNT_ARENA_POISONS
    ASAN_UNPOISON_MEMORY_REGION(start, bytes);
#endif
}

bool IsLarge(std::size_t bytes, std::size_t alignment) {
    return bytes > Arena::kLargestCarved || alignment > Arena::kLargestCarved;
}

}  // namespace

struct Arena::Page {
    Page* previous;
};

// Where the block of a large request starts, which is before its room when the request was aligned strictly.
struct Arena::LargeBlock {
    void* room;  // null in an empty slot
    void* start;
    std::size_t length;
};

namespace {

// Fibonacci hashing, whose high bits depend on every bit of the address: large blocks of the library's pool
// start on boundaries of 64 KiB.
std::size_t HomeOf(const void* room, std::size_t capacity) {
    constexpr std::uint64_t kGoldenRatio = 0x9E3779B97F4A7C15u;
    const std::uint64_t product = std::uint64_t{reinterpret_cast<std::uintptr_t>(room)} * kGoldenRatio;
    return static_cast<std::size_t>(product >> (64 - std::countr_zero(capacity)));
}

}  // namespace

void* Arena::do_allocate(std::size_t bytes, std::size_t alignment) {
    return IsLarge(bytes, alignment) ? AllocateLarge(bytes, alignment) : Carve(bytes, alignment);
}

void Arena::do_deallocate(void* block, std::size_t bytes, std::size_t alignment) {
    if (IsLarge(bytes, alignment)) {
        FreeLarge(block);
    } else {
        MarkUnusable(block, bytes);
    }
}

void* Arena::Carve(std::size_t bytes, std::size_t alignment) {
    void* start = free_;
    if (!std::align(alignment, bytes, start, free_bytes_)) {
        AddPage();
        start = free_;
        // A fresh page holds any carved request, however it is aligned.
        std::align(alignment, bytes, start, free_bytes_);
    }
    free_ = static_cast<std::byte*>(start) + bytes;
    free_bytes_ -= bytes;
    MarkUsable(start, bytes);
    return start;
}

void Arena::AddPage() {
    void* const block = KMallocHook(kPageSize);
    if (!block) throw std::bad_alloc();
    held_bytes_ += kPageSize;
    pages_ = new (block) Page{pages_};
    free_ = static_cast<std::byte*>(block) + sizeof(Page);
    free_bytes_ = kPageSize - sizeof(Page);
    MarkUnusable(free_, free_bytes_);
}

void* Arena::AllocateLarge(std::size_t bytes, std::size_t alignment) {
    // A block is aligned for any object; a stricter request needs room to move its start.
    const std::size_t slack = alignment > alignof(std::max_align_t) ? alignment : 0;
    if (bytes > std::numeric_limits<std::size_t>::max() - slack) throw std::bad_alloc();
    MakeRoomForLarge();
    const std::size_t length = bytes + slack;
    void* const start = KMallocHook(length);
    if (!start) throw std::bad_alloc();

    void* room = start;
    std::size_t room_bytes = length;
    std::align(alignment, bytes, room, room_bytes);
    large_blocks_[FindLarge(room)] = {room, start, length};
    ++large_count_;
    held_bytes_ += length;
    return room;
}

// The slot that holds the room, or the empty one where its run ends.
std::size_t Arena::FindLarge(const void* room) const noexcept {
    std::size_t slot = HomeOf(room, large_capacity_);
    while (large_blocks_[slot].room && large_blocks_[slot].room != room) {
        slot = (slot + 1) & (large_capacity_ - 1);
    }
    return slot;
}

// Keeps the table at most half full.
void Arena::MakeRoomForLarge() {
    if (2 * (large_count_ + 1) <= large_capacity_) return;
    const std::size_t capacity = large_capacity_ == 0 ? 16 : 2 * large_capacity_;
    auto* const table = static_cast<LargeBlock*>(KCallocHook(capacity, sizeof(LargeBlock)));
    if (!table) throw std::bad_alloc();
    LargeBlock* const old_table = std::exchange(large_blocks_, table);
    const std::size_t old_capacity = std::exchange(large_capacity_, capacity);
    for (std::size_t slot = 0; slot < old_capacity; ++slot) {
        if (old_table[slot].room) large_blocks_[FindLarge(old_table[slot].room)] = old_table[slot];
    }
    KFreeHook(old_table);
    held_bytes_ += (capacity - old_capacity) * sizeof(LargeBlock);
}

void Arena::FreeLarge(void* block) noexcept {
    std::size_t hole = FindLarge(block);
    const LargeBlock taken = large_blocks_[hole];
    // A removal moves the rest of its run back rather than leaving a mark.
    const std::size_t mask = large_capacity_ - 1;
    for (std::size_t next = (hole + 1) & mask; large_blocks_[next].room; next = (next + 1) & mask) {
        const std::size_t home = HomeOf(large_blocks_[next].room, large_capacity_);
        // An entry may fill the hole unless its run starts after the hole.
        if (((next - home) & mask) >= ((next - hole) & mask)) {
            large_blocks_[hole] = large_blocks_[next];
            hole = next;
        }
    }
    large_blocks_[hole] = {};
    --large_count_;
    held_bytes_ -= taken.length;
    KFreeHook(taken.start);
    if (large_count_ == 0) {
        held_bytes_ -= large_capacity_ * sizeof(LargeBlock);
        KFreeHook(std::exchange(large_blocks_, nullptr));
        large_capacity_ = 0;
    }
}

void Arena::Release() noexcept {
    for (std::size_t slot = 0; slot < large_capacity_; ++slot) {
        if (large_blocks_[slot].room) KFreeHook(large_blocks_[slot].start);
    }
    KFreeHook(std::exchange(large_blocks_, nullptr));
    large_capacity_ = 0;
    large_count_ = 0;
    while (pages_) {
        Page* const previous = pages_->previous;
        // The page may serve another part of the library next, which knows nothing of the marks.
        MarkUsable(pages_, kPageSize);
        KFreeHook(pages_);
        pages_ = previous;
    }
    free_ = nullptr;
    free_bytes_ = 0;
    held_bytes_ = 0;
}

}  // namespace zntkit
