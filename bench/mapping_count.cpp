// The program defines mmap and mremap itself, and exports them, so that the calls of every module come here
// before they reach the C library. The C library's heap maps its large blocks with calls of its own, which no
// definition can reach: the program defines the heap's entry points too, and sees which large block the heap
// mapped for itself.
#include "bench/mapping_count.h"

#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstring>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
}

namespace zntbench {
namespace {

std::atomic<std::uint64_t> mapped_bytes = 0;
std::atomic<std::uint64_t> mapped_for_xml_bytes = 0;

// The heap maps no block below its threshold, which starts at 128 KiB and only rises.
constexpr std::size_t kLeastMappedRequest = 124 * 1024;

template <typename Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

bool IsFromXmlLibrary(const void* caller) {
    Dl_info module{};
    return dladdr(caller, &module) && module.dli_fname && std::strstr(module.dli_fname, "libxml2");
}

// The length of the pages that the C library's heap mapped for a block of its own, or 0 for a block within
// its arenas. The heap marks such a block in the size that it keeps just before it; asking it for its totals
// instead would walk its lists at every request.
std::size_t MappedLength(const void* block) {
    constexpr std::size_t kMappedBit = 2;
    constexpr std::size_t kFlagBits = 7;
    if (!block) return 0;
    const std::size_t size = static_cast<const std::size_t*>(block)[-1];
    return size & kMappedBit ? size & ~kFlagBits : 0;
}

void Count(std::uint64_t bytes, const void* caller) {
    mapped_bytes += bytes;
    if (IsFromXmlLibrary(caller)) mapped_for_xml_bytes += bytes;
}

std::uintptr_t ProgramBreak() {
    return reinterpret_cast<std::uintptr_t>(sbrk(0));
}

// Runs the heap's request, and counts what the heap mapped anew for it: a block of its own, or the growth of
// its arena at the end of the program's data.
template <class Request>
void* CountHeapMapping(std::size_t size, const void* old_block, const void* caller, Request request) {
    const std::uintptr_t old_break = ProgramBreak();
    if (size < kLeastMappedRequest) {
        void* const block = request();
        if (const std::uintptr_t end = ProgramBreak(); end > old_break) Count(end - old_break, caller);
        return block;
    }
    const std::size_t old_length = MappedLength(old_block);
    void* const block = request();
    const std::size_t length = MappedLength(block);
    if (length > old_length) Count(length - old_length, caller);
    if (const std::uintptr_t end = ProgramBreak(); end > old_break) Count(end - old_break, caller);
    return block;
}

}  // namespace

std::uint64_t MappedBytes() {
    return mapped_bytes.load();
}

std::uint64_t MappedForXmlBytes() {
    return mapped_for_xml_bytes.load();
}

}  // namespace zntbench

extern "C" [[gnu::visibility("default")]] void* mmap(void* address, std::size_t length, int protection,
                                                     int flags, int file, off_t offset) {
    using Mmap = void* (*)(void*, std::size_t, int, int, int, off_t);
    static const auto next = zntbench::Next<Mmap>("mmap");
    void* const pages = next(address, length, protection, flags, file, offset);
    if (pages != MAP_FAILED && protection != PROT_NONE && (flags & MAP_ANONYMOUS))
        zntbench::mapped_bytes += length;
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

extern "C" [[gnu::visibility("default")]] void* malloc(std::size_t size) {
    return zntbench::CountHeapMapping(size, nullptr, __builtin_return_address(0),
                                      [=] { return __libc_malloc(size); });
}

extern "C" [[gnu::visibility("default")]] void* calloc(std::size_t count, std::size_t size) {
    const std::size_t bytes = size && count <= SIZE_MAX / size ? count * size : SIZE_MAX;
    return zntbench::CountHeapMapping(bytes, nullptr, __builtin_return_address(0),
                                      [=] { return __libc_calloc(count, size); });
}

extern "C" [[gnu::visibility("default")]] void* realloc(void* block, std::size_t size) {
    return zntbench::CountHeapMapping(size, block, __builtin_return_address(0),
                                      [=] { return __libc_realloc(block, size); });
}
