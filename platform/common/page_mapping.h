// What each system gives the block allocator of memory.h: whole pages of its own, apart from any heap, and
// the lock of its tables. The allocator calls the others without holding that lock.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zntkit::platform::pages {

// Mappings start on this boundary, which is a huge page where the system has them.
constexpr std::size_t kAlignment = std::size_t{2} << 20;

// The length to map for a block of so many bytes, at least the size; 0 when the system maps nothing apart.
std::size_t MappedLength(std::size_t size) noexcept;

// Zero-filled pages, aligned to kAlignment, that prefer huge pages; null when there are none.
void* Map(std::size_t length) noexcept;

void Unmap(void* base, std::size_t length) noexcept;

// Moves the pages of a mapping into a longer one without copying them, in place where the pages after it are
// free; null when the system can't, and the mapping then stands as it was. Only the pages added are new.
void* Extend(void* base, std::size_t length, std::size_t new_length) noexcept;

// The one lock of the allocator's tables, the system's own: it needs no construction at run time, so that it
// serves from the library's first call to its last, and a thread that waits for it wakes once it is let go.
// The C++ library's atomic waits, where the system has no futex, compare and then sleep on a condition of
// their own that a wake can pass by between the two, on a pool of waiters made on first use.
void LockTables() noexcept;
void UnlockTables() noexcept;

// A number of the calling thread that no other thread has while it runs, never 0. It takes no memory, since
// the allocator asks for it while it serves a thread's first requests, which the runtime's threads make for
// their own records of the thread.
std::size_t CurrentThread() noexcept;

// While one lives, what the system keeps for the calling thread and a host may read after any call, as the
// last error on Windows, stands as it was when it was made, whatever the calls between set.
class ThreadErrorKept {
public:
    ThreadErrorKept() noexcept;
    ThreadErrorKept(const ThreadErrorKept&) = delete;
    ThreadErrorKept& operator=(const ThreadErrorKept&) = delete;
    ~ThreadErrorKept();

private:
    [[maybe_unused]] std::uint32_t error_ = 0;
};

}  // namespace zntkit::platform::pages
