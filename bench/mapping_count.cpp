// The program defines mmap and mremap itself, and exports them, so that the library's calls come here before
// they reach the C library.
#include "bench/mapping_count.h"

#include <dlfcn.h>
#include <sys/mman.h>

#include <atomic>
#include <cstdarg>

namespace zntbench {
namespace {

std::atomic<std::uint64_t> mapped_bytes = 0;

template <typename Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

std::uint64_t MappedBytes() {
    return mapped_bytes.load();
}

}  // namespace zntbench

extern "C" [[gnu::visibility("default")]] void* mmap(void* address, std::size_t length, int protection,
                                                     int flags, int file, off_t offset) {
    using Mmap = void* (*)(void*, std::size_t, int, int, int, off_t);
    static const auto next = zntbench::Next<Mmap>("mmap");
    void* const pages = next(address, length, protection, flags, file, offset);
    if (pages != MAP_FAILED && protection != PROT_NONE) zntbench::mapped_bytes += length;
    return pages;
}

extern "C" [[gnu::visibility("default")]] void* mremap(void* old_address, std::size_t old_length,
                                                       std::size_t new_length, int flags, ...) {
    void* new_address = nullptr;
    if (flags & MREMAP_FIXED) {
        std::va_list rest;
        va_start(rest, flags);
        new_address = va_arg(rest, void*);
        va_end(rest);
    }
    using Mremap = void* (*)(void*, std::size_t, std::size_t, int, ...);
    static const auto next = zntbench::Next<Mremap>("mremap");
    void* const pages = next(old_address, old_length, new_length, flags, new_address);
    if (pages != MAP_FAILED && new_length > old_length) zntbench::mapped_bytes += new_length - old_length;
    return pages;
}
