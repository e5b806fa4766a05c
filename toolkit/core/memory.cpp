#include "toolkit/core/memory.h"

#include <atomic>

#include "platform/memory.h"
#include "toolkit/core/exhaustion.h"
#include "toolkit/core/lasting.h"

namespace zntkit {
namespace {

// Neither has state or a destructor, so strings and arrays work before and after every other static.
constinit KMemoryAllocator default_allocator;
constinit KMemoryAllocator string_allocator;
constinit std::atomic<bool> string_allocator_started = false;

// The hooks give what the C library's heap aligns to, and pages beyond.
class HookResource final : public std::pmr::memory_resource {
    void* do_allocate(std::size_t bytes, std::size_t alignment) override {
        if (alignment > alignof(std::max_align_t)) throw std::bad_alloc();
        void* const block = KMallocHook(bytes);
        if (!block) throw std::bad_alloc();
        return block;
    }
    void do_deallocate(void* block, std::size_t, std::size_t) override { KFreeHook(block); }
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
        return this == &other;
    }
};

constinit Lasting<HookResource> hook_resource;

}  // namespace

void* KMallocHook(std::size_t size) noexcept {
    return NoteIfNull(platform::AllocateBlock(size));
}
void* KCallocHook(std::size_t count, std::size_t item_size) noexcept {
    return NoteIfNull(platform::AllocateZeroedBlock(count, item_size));
}
void* KReallocHook(void* block, std::size_t old_size, std::size_t size) noexcept {
    if (!block) return KMallocHook(size);
    // Shrinking to nothing answers null without having failed.
    void* const moved = platform::ResizeBlock(block, old_size, size);
    return size == 0 ? moved : NoteIfNull(moved);
}
void KFreeHook(void* block) noexcept {
    platform::FreeBlock(block);
}

std::pmr::memory_resource& KHookResource() noexcept {
    return *hook_resource;
}

void* KMemoryAllocator::Malloc(std::size_t size) noexcept {
    return KMallocHook(size);
}
void* KMemoryAllocator::Calloc(std::size_t count, std::size_t item_size) noexcept {
    return KCallocHook(count, item_size);
}
void* KMemoryAllocator::Realloc(void* block, std::size_t old_size, std::size_t size) noexcept {
    return KReallocHook(block, old_size, size);
}
void KMemoryAllocator::Free(void* block) noexcept {
    KFreeHook(block);
}

void* KRealloc(void* block, std::size_t old_size, std::size_t size) noexcept {
    return default_allocator.Realloc(block, old_size, size);
}
void KFree(void* block) noexcept {
    default_allocator.Free(block);
}

KMemoryAllocator& KGetStringAllocator() noexcept {
    if (!string_allocator_started.load(std::memory_order_relaxed)) string_allocator_started = true;
    return string_allocator;
}

void KReleaseStringAllocator() noexcept {
    if (string_allocator_started.exchange(false)) string_allocator.Shutdown();
}

}  // namespace zntkit
