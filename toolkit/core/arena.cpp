#include "toolkit/core/arena.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <new>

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

// Heads the block of a large request, just before the room that it hands out.
struct Arena::LargeBlock {
    LargeBlock* previous;
    LargeBlock* next;
    void* start;  // of the block, which may lie before this record when the request was aligned strictly
    std::size_t length;
};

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
    const std::size_t overhead = sizeof(LargeBlock) + slack;
    if (bytes > std::numeric_limits<std::size_t>::max() - overhead) throw std::bad_alloc();
    const std::size_t length = bytes + overhead;
    void* const start = KMallocHook(length);
    if (!start) throw std::bad_alloc();

    void* room = static_cast<std::byte*>(start) + sizeof(LargeBlock);
    std::size_t room_bytes = length - sizeof(LargeBlock);
    std::align(alignment, bytes, room, room_bytes);
    auto* const record = new (static_cast<std::byte*>(room) - sizeof(LargeBlock))
        LargeBlock{nullptr, large_blocks_, start, length};
    if (large_blocks_) large_blocks_->previous = record;
    large_blocks_ = record;
    held_bytes_ += length;
    return room;
}

void Arena::FreeLarge(void* block) noexcept {
    LargeBlock* const record =
        std::launder(reinterpret_cast<LargeBlock*>(static_cast<std::byte*>(block) - sizeof(LargeBlock)));
    (record->previous ? record->previous->next : large_blocks_) = record->next;
    if (record->next) record->next->previous = record->previous;
    held_bytes_ -= record->length;
    KFreeHook(record->start);
}

void Arena::Release() noexcept {
    while (large_blocks_) {
        FreeLarge(reinterpret_cast<std::byte*>(large_blocks_) + sizeof(LargeBlock));
    }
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
