#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/common/page_mapping.h"

namespace zntkit::platform::pages {
namespace {

constinit pthread_mutex_t tables_lock = PTHREAD_MUTEX_INITIALIZER;

std::size_t PageSize() {
    static const auto size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return size;
}

std::size_t RoundUp(std::size_t size, std::size_t unit) {
    return (size + unit - 1) / unit * unit;
}

bool IsAligned(const void* pages) {
    return reinterpret_cast<std::uintptr_t>(pages) % kAlignment == 0;
}

void* MapAnonymous(void* address, std::size_t length, int protection, int flags) {
    void* const pages = mmap(address, length, protection, MAP_PRIVATE | MAP_ANONYMOUS | flags, -1, 0);
    return pages == MAP_FAILED ? nullptr : pages;
}

// Address space on the boundary that no page backs yet: an alignment's worth more is reserved, and what lies
// before and after the aligned start goes back.
void* Reserve(std::size_t length) {
    const std::size_t span = length + kAlignment;
    auto* const first = static_cast<std::byte*>(MapAnonymous(nullptr, span, PROT_NONE, MAP_NORESERVE));
    if (!first) return nullptr;
    auto* const base =
        first + (kAlignment - reinterpret_cast<std::uintptr_t>(first) % kAlignment) % kAlignment;
    if (base > first) munmap(first, base - first);
    if (base + length < first + span) munmap(base + length, first + span - (base + length));
    return base;
}

// The system grows a mapping in place only from within one mapping; a growth that it grants is taken back
// at once, and leaves the whole range as one mapping, as it was.
[[maybe_unused]] bool IsOneMapping(void* start, std::size_t length) {
#ifdef MREMAP_FIXED
    const std::size_t page = PageSize();
    void* const grown = mremap(start, length, length + page, 0);
    if (grown == MAP_FAILED) return errno != EFAULT;
    munmap(static_cast<std::byte*>(start) + length, page);
#endif
    return true;
}

// The system places a mapping of whole huge pages on their boundary by itself, so that is tried first; else
// the pages go into a reservation.
void* MapAligned(std::size_t length) {
    if (length % kAlignment == 0) {
        void* const pages = MapAnonymous(nullptr, length, PROT_READ | PROT_WRITE, 0);
        if (!pages || IsAligned(pages)) return pages;
        munmap(pages, length);
    }
    void* const base = Reserve(length);
    if (!base) return nullptr;
    void* const pages = MapAnonymous(base, length, PROT_READ | PROT_WRITE, MAP_FIXED);
    if (!pages) munmap(base, length);
    return pages;
}

}  // namespace

// The end takes a huge page of its own if it fills half of one; a shorter end stays in small pages.
std::size_t MappedLength(std::size_t size) noexcept {
    if (size == 0 || size > PTRDIFF_MAX / 2) return 0;
    const std::size_t end = size % kAlignment;
    return end >= kAlignment / 2 ? RoundUp(size, kAlignment) : RoundUp(size, PageSize());
}

void* Map(std::size_t length) noexcept {
    void* const base = MapAligned(length);
#ifdef MADV_HUGEPAGE
    if (base) madvise(base, length, MADV_HUGEPAGE);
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
    // Pages that the system holds as two mappings, such as pieces kept side by side, move in no one call.
    if (errno == EFAULT) return nullptr;
    // The place is reserved a page longer than the move takes. Some moves the system refuses before it
    // unmaps the place, as one that would take the process near its limit of mappings, and the reservation
    // would stay for good; others fail after it, as when the system can't charge the longer mapping, and
    // another thread's mapping may lie there by now, which isn't the library's to give back, however much of
    // the place it fills. The move never unmaps the page past the place, so the place goes back only where it
    // is still one mapping with that page, which a place unmapped and filled since is not, short of a
    // reservation just like it.
    const std::size_t page = PageSize();
    auto* const target = static_cast<std::byte*>(Reserve(new_length + page));
    if (!target) return nullptr;
    void* const moved = mremap(base, length, new_length, MREMAP_MAYMOVE | MREMAP_FIXED, target);
    if (moved == MAP_FAILED && IsOneMapping(target, new_length + page)) {
        munmap(target, new_length + page);
        return nullptr;
    }
    munmap(target + new_length, page);
    if (moved != MAP_FAILED) return moved;
#endif
    return nullptr;
}

std::size_t CurrentThread() noexcept {
    return static_cast<std::size_t>(pthread_self());
}

void LockTables() noexcept {
    pthread_mutex_lock(&tables_lock);
}

void UnlockTables() noexcept {
    pthread_mutex_unlock(&tables_lock);
}

// errno tells a caller nothing after a call that succeeded, so nothing is kept here.
ThreadErrorKept::ThreadErrorKept() noexcept = default;

ThreadErrorKept::~ThreadErrorKept() = default;

}  // namespace zntkit::platform::pages
