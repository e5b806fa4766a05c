#include "tests/heap/library_requests.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace zntkit::test {
namespace {

// Nothing here may allocate: it runs inside the allocator.
constexpr std::size_t kMostKept = 256;
std::array<std::size_t, kMostKept> kept_sizes;
std::atomic<std::size_t> kept_count = 0;
std::atomic<const char*> library_name = nullptr;
std::size_t least_size = 0;

// The C++ library's own code may stand between the library and operator new, as a monotonic resource's
// upstream does, so the callers of the caller count as well.
constexpr int kCallersLookedAt = 4;

bool IsInLibrary(const void* address, const char* name) {
    Dl_info module{};
    return dladdr(address, &module) && module.dli_fname && std::strstr(module.dli_fname, name);
}

bool IsFromLibrary(const void* caller) {
    const char* const name = library_name.load();
    if (!name) return false;
    if (IsInLibrary(caller, name)) return true;
    void* frames[kCallersLookedAt + 2];
    const int count = backtrace(frames, kCallersLookedAt + 2);
    for (int i = 0; i < count; ++i) {
        if (IsInLibrary(frames[i], name)) return true;
    }
    return false;
}

void Note(std::size_t size, const void* caller) {
    if (size < least_size || !library_name.load() || !IsFromLibrary(caller)) return;
    const std::size_t slot = kept_count++;
    if (slot < kMostKept) kept_sizes[slot] = size;
}

void* NewBlock(std::size_t size, const void* caller) {
    Note(size, caller);
    return std::malloc(size ? size : 1);
}

void* NewAlignedBlock(std::size_t size, std::align_val_t alignment, const void* caller) {
    Note(size, caller);
    const auto align = static_cast<std::size_t>(alignment);
    return std::aligned_alloc(align, (size + align - 1) / align * align);
}

}  // namespace

LibraryRequests::LibraryRequests(const std::string& library_path, std::size_t least) {
    least_size = least;
    kept_count = 0;
    // Its first call loads the unwinder, which must not happen inside operator new.
    void* frame = nullptr;
    backtrace(&frame, 1);
    const std::size_t slash = library_path.find_last_of('/');
    library_name = strdup(library_path.c_str() + (slash == std::string::npos ? 0 : slash + 1));
}

LibraryRequests::~LibraryRequests() {
    std::free(const_cast<char*>(library_name.exchange(nullptr)));
}

std::vector<std::size_t> LibraryRequests::TakeSizes() {
    const std::size_t count = std::min(kept_count.exchange(0), kMostKept);
    return {kept_sizes.begin(), kept_sizes.begin() + count};
}

}  // namespace zntkit::test

using zntkit::test::NewAlignedBlock;
using zntkit::test::NewBlock;

// The sanitizer has its own version of each form, so each is defined here, and its frees go to free.
[[gnu::visibility("default")]] void* operator new(std::size_t size) {
    if (void* block = NewBlock(size, __builtin_return_address(0))) return block;
    throw std::bad_alloc();
}
[[gnu::visibility("default")]] void* operator new[](std::size_t size) {
    if (void* block = NewBlock(size, __builtin_return_address(0))) return block;
    throw std::bad_alloc();
}
[[gnu::visibility("default")]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return NewBlock(size, __builtin_return_address(0));
}
[[gnu::visibility("default")]] void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return NewBlock(size, __builtin_return_address(0));
}
[[gnu::visibility("default")]] void* operator new(std::size_t size, std::align_val_t alignment) {
    if (void* block = NewAlignedBlock(size, alignment, __builtin_return_address(0))) return block;
    throw std::bad_alloc();
}
[[gnu::visibility("default")]] void* operator new[](std::size_t size, std::align_val_t alignment) {
    if (void* block = NewAlignedBlock(size, alignment, __builtin_return_address(0))) return block;
    throw std::bad_alloc();
}
[[gnu::visibility("default")]] void operator delete(void* block) noexcept {
    std::free(block);
}
[[gnu::visibility("default")]] void operator delete[](void* block) noexcept {
    std::free(block);
}
[[gnu::visibility("default")]] void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
[[gnu::visibility("default")]] void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}
[[gnu::visibility("default")]] void operator delete(void* block, std::align_val_t) noexcept {
    std::free(block);
}
[[gnu::visibility("default")]] void operator delete[](void* block, std::align_val_t) noexcept {
    std::free(block);
}
[[gnu::visibility("default")]] void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
    std::free(block);
}
[[gnu::visibility("default")]] void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
    std::free(block);
}
