#include "tests/threads/system_call_watch.h"

#include <atomic>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "platform/memory.h"

#if ZNT_WATCHES_SYSTEM_CALLS
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#endif

namespace zntkit::test {
namespace {

std::atomic<std::uint64_t> made = 0;
std::atomic<std::uint64_t> under_lock = 0;

std::atomic<bool> failing_moves = false;
std::mutex pages_that_came_in_lock;
std::vector<void*> pages_that_came_in;

[[maybe_unused]] void Note() {
    ++made;
    if (platform::IsBlockLockHeldHere()) ++under_lock;
}

}  // namespace

SystemCalls WatchedSystemCalls() {
    return {made.load(), under_lock.load()};
}

bool WatchesSystemCalls() {
    return ZNT_WATCHES_SYSTEM_CALLS != 0;
}

FailingMoves::FailingMoves() {
    failing_moves = true;
}

void SplitMapping([[maybe_unused]] void* start, [[maybe_unused]] std::size_t length) {
#if ZNT_WATCHES_SYSTEM_CALLS
    madvise(start, length, MADV_NOHUGEPAGE);
#endif
}

std::size_t CountReservedRanges() {
    std::ifstream mappings{"/proc/self/maps"};
    std::size_t reserved = 0;
    for (std::string line; std::getline(mappings, line);) {
        reserved += line.find(" ---p ") != std::string::npos;
    }
    return reserved;
}

// The pages that came in stay until the program ends: where the allocator gave one back, another mapping may
// lie there now.
FailingMoves::~FailingMoves() {
    failing_moves = false;
    pages_that_came_in.clear();
}

std::size_t FailingMoves::CountPagesThatCameIn() const {
    return pages_that_came_in.size();
}

std::size_t FailingMoves::CountPagesStillMapped() const {
    std::size_t mapped = 0;
#if ZNT_WATCHES_SYSTEM_CALLS
    for (void* const page : pages_that_came_in) {
        unsigned char resident = 0;
        mapped += mincore(page, static_cast<std::size_t>(sysconf(_SC_PAGESIZE)), &resident) == 0;
    }
#endif
    return mapped;
}

}  // namespace zntkit::test

#if ZNT_WATCHES_SYSTEM_CALLS
extern "C" {

void* __real_mmap(void* address, std::size_t length, int protection, int flags, int file, off_t offset);
int __real_munmap(void* address, std::size_t length);
void* __real_mremap(void* address, std::size_t length, std::size_t new_length, int flags, ...);
int __real_madvise(void* address, std::size_t length, int advice);

void* __wrap_mmap(void* address, std::size_t length, int protection, int flags, int file, off_t offset) {
    zntkit::test::Note();
    return __real_mmap(address, length, protection, flags, file, offset);
}

int __wrap_munmap(void* address, std::size_t length) {
    zntkit::test::Note();
    return __real_munmap(address, length);
}

void* __wrap_mremap(void* address, std::size_t length, std::size_t new_length, int flags, ...) {
    zntkit::test::Note();
    void* new_address = nullptr;
    if (flags & MREMAP_FIXED) {
        std::va_list rest;
        va_start(rest, flags);
        new_address = va_arg(rest, void*);
        va_end(rest);
    }
    if (!zntkit::test::failing_moves) return __real_mremap(address, length, new_length, flags, new_address);
    if (flags & MREMAP_FIXED) {
        __real_munmap(new_address, new_length);
        const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        void* const came_in = __real_mmap(new_address, page, PROT_READ | PROT_WRITE,
                                          MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
        if (came_in != MAP_FAILED) {
            const std::lock_guard lock{zntkit::test::pages_that_came_in_lock};
            zntkit::test::pages_that_came_in.push_back(came_in);
        }
    }
    errno = ENOMEM;
    return MAP_FAILED;
}

int __wrap_madvise(void* address, std::size_t length, int advice) {
    zntkit::test::Note();
    return __real_madvise(address, length, advice);
}

}  // extern "C"
#endif
