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

void Keep(std::size_t size) {
    const std::size_t slot = kept_count++;
    if (slot < kMostKept) kept_sizes[slot] = size;
}

void Note(std::size_t size, const void* caller) {
    if (size < least_size || !library_name.load() || !IsFromLibrary(caller)) return;
    Keep(size);
}

[[gnu::noinline]] void NoteLibraryCall(std::size_t size, const void* caller) {
    const char* const name = library_name.load();
    if (name && IsInLibrary(caller, name)) Keep(size);
}

// The C allocator is called before the sanitizer has started, as by the dynamic loader, so what its stand-ins
// run before a watch begins is neither instrumented nor calls what is; no size reaches the least before then.
constexpr std::size_t kNoWatch = SIZE_MAX;
std::size_t least_call_size = kNoWatch;

// A request of the C allocator counts where the library's own code makes it, and not where libxml2, libtiff
// or zlib do, which keep the C library's heap, even while the library calls them.
[[gnu::no_sanitize("address", "undefined")]] void NoteCall(std::size_t size, const void* caller) {
    if (size >= __atomic_load_n(&least_call_size, __ATOMIC_ACQUIRE)) NoteLibraryCall(size, caller);
}

// The functions that this program stands in front of, as the next module defines them: the C library's, or
// the sanitizer's. Each is looked up on its first call.
template <class Function>
[[gnu::no_sanitize("address", "undefined")]] Function* Next(Function*& next, const char* name) {
    Function* function = __atomic_load_n(&next, __ATOMIC_ACQUIRE);
    if (!function) {
        function = reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
        if (!function) __builtin_trap();
        __atomic_store_n(&next, function, __ATOMIC_RELEASE);
    }
    return function;
}

void* (*next_malloc)(std::size_t) = nullptr;
void* (*next_calloc)(std::size_t, std::size_t) = nullptr;
void* (*next_realloc)(void*, std::size_t) = nullptr;
void* (*next_aligned_alloc)(std::size_t, std::size_t) = nullptr;
int (*next_posix_memalign)(void**, std::size_t, std::size_t) = nullptr;
void* (*next_memalign)(std::size_t, std::size_t) = nullptr;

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
    __atomic_store_n(&least_call_size, least, __ATOMIC_RELEASE);
}

LibraryRequests::~LibraryRequests() {
    __atomic_store_n(&least_call_size, kNoWatch, __ATOMIC_RELEASE);
    std::free(const_cast<char*>(library_name.exchange(nullptr)));
}

std::vector<std::size_t> LibraryRequests::TakeSizes() {
    const std::size_t count = std::min(kept_count.exchange(0), kMostKept);
    return {kept_sizes.begin(), kept_sizes.begin() + count};
}

}  // namespace zntkit::test

using zntkit::test::NewAlignedBlock;
using zntkit::test::NewBlock;
using zntkit::test::Next;
using zntkit::test::NoteCall;

// Each passes the request on to the allocator that it stands in front of, so that every block goes back to it
// through free as it would have. The product of calloc's operands may overflow, which the allocator refuses.
extern "C" {
[[gnu::visibility("default"), gnu::no_sanitize("address", "undefined")]] void* malloc(
    std::size_t size) noexcept {
    NoteCall(size, __builtin_return_address(0));
    return Next(zntkit::test::next_malloc, "malloc")(size);
}
[[gnu::visibility("default"), gnu::no_sanitize("address", "undefined")]] void* calloc(
    std::size_t count, std::size_t item_size) noexcept {
    if (item_size == 0 || count <= SIZE_MAX / item_size)
        NoteCall(count * item_size, __builtin_return_address(0));
    return Next(zntkit::test::next_calloc, "calloc")(count, item_size);
}
[[gnu::visibility("default"), gnu::no_sanitize("address", "undefined")]] void* realloc(
    void* block, std::size_t size) noexcept {
    NoteCall(size, __builtin_return_address(0));
    return Next(zntkit::test::next_realloc, "realloc")(block, size);
}
[[gnu::visibility("default"), gnu::no_sanitize("address", "undefined")]] void* aligned_alloc(
    std::size_t alignment, std::size_t size) noexcept {
    NoteCall(size, __builtin_return_address(0));
    return Next(zntkit::test::next_aligned_alloc, "aligned_alloc")(alignment, size);
}
[[gnu::visibility("default"), gnu::no_sanitize("address", "undefined")]] int posix_memalign(
    void** block, std::size_t alignment, std::size_t size) noexcept {
    NoteCall(size, __builtin_return_address(0));
    return Next(zntkit::test::next_posix_memalign, "posix_memalign")(block, alignment, size);
}
[[gnu::visibility("default"), gnu::no_sanitize("address", "undefined")]] void* memalign(
    std::size_t alignment, std::size_t size) noexcept {
    NoteCall(size, __builtin_return_address(0));
    return Next(zntkit::test::next_memalign, "memalign")(alignment, size);
}
}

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

// The leak checker takes the blocks that the dynamic loader asked for as reachable, by the caller that it
// sees, which is this program's malloc now; they are the loader's all the same.
extern "C" [[gnu::visibility("default")]] const char* __lsan_default_suppressions() {
    return "leak:ld-linux-x86-64.so.2\n";
}
