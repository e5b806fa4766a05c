#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include "platform/common/page_mapping.h"

namespace zntkit::platform::pages {
namespace {

std::size_t PageSize() {
    static const auto size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return size;
}

std::size_t RoundUp(std::size_t size, std::size_t unit) {
    return (size + unit - 1) / unit * unit;
}

}  // namespace

// The end takes a huge page of its own if it fills half of one; a shorter end stays in small pages.
std::size_t MappedLength(std::size_t size) noexcept {
    if (size == 0 || size > PTRDIFF_MAX / 2) return 0;
    const std::size_t end = size % kAlignment;
    return end >= kAlignment / 2 ? RoundUp(size, kAlignment) : RoundUp(size, PageSize());
}

// Maps an alignment's worth more, and hands back what lies before and after the aligned start.
void* Map(std::size_t length) noexcept {
    const std::size_t span = length + kAlignment;
    void* const pages = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) return nullptr;
    auto* const first = static_cast<std::byte*>(pages);
    auto* const base =
        first + (kAlignment - reinterpret_cast<std::uintptr_t>(first) % kAlignment) % kAlignment;
    if (base > first) munmap(first, base - first);
    if (base + length < first + span) munmap(base + length, first + span - (base + length));
#ifdef MADV_HUGEPAGE
    madvise(base, length, MADV_HUGEPAGE);
#endif
    return base;
}

void Unmap(void* base, std::size_t length) noexcept {
    munmap(base, length);
}

void* Extend([[maybe_unused]] void* base, [[maybe_unused]] std::size_t length,
             [[maybe_unused]] std::size_t new_length) noexcept {
#ifdef MREMAP_FIXED
    // Where the pages after the mapping are free, it just grows; its advice goes with it either way.
    if (void* const grown = mremap(base, length, new_length, 0); grown != MAP_FAILED) return grown;
    void* const target = Map(new_length);
    if (!target) return nullptr;
    void* const moved = mremap(base, length, new_length, MREMAP_MAYMOVE | MREMAP_FIXED, target);
    if (moved != MAP_FAILED) return moved;
    Unmap(target, new_length);
#endif
    return nullptr;
}

std::size_t HeapBlockSize(void* block) noexcept {
    return malloc_usable_size(block);
}

}  // namespace zntkit::platform::pages
