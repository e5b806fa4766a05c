#include "tests/threads/system_call_watch.h"

#include <atomic>

#include "platform/memory.h"

#if ZNT_WATCHES_SYSTEM_CALLS
#include <sys/mman.h>

#include <cstdarg>
#endif

namespace zntkit::test {
namespace {

std::atomic<std::uint64_t> made = 0;
std::atomic<std::uint64_t> under_lock = 0;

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
    return __real_mremap(address, length, new_length, flags, new_address);
}

int __wrap_madvise(void* address, std::size_t length, int advice) {
    zntkit::test::Note();
    return __real_madvise(address, length, advice);
}

}  // extern "C"
#endif
