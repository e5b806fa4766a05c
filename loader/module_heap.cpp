// The module's own operator new and delete, in every form, and the C library's functions of the heap. The
// module carries its own copy of the C++ library and shows the host nothing but its two exports, so these
// serve every request of its code, the standard containers' and the C++ library's own code's alike, and never
// the host's, whose operators stay its own. The module is linked so that every call of malloc, calloc,
// realloc, free, aligned_alloc and posix_memalign that an object of its link makes, the C++ library's and the
// compiler's support library's among them, comes to the functions named __wrap_ here, and the name __real_
// reaches the C library. So every block of the library comes from its allocator, and one of 64 KiB or more
// from the pages that it maps itself, whatever container or library asked, from the first request as the C++
// library starts to the last as the module unloads. Test programs link this too, so that every block that a
// test leaves in use is counted.
//
// A failure is thrown, or answered as null by the forms that don't throw, as the standard says, and not noted
// as exhaustion: a caller that catches it, as the C++ library's temporary buffers do, has lost nothing.
#include <bit>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <new>

#include "platform/common/c_library_heap.h"
#include "platform/memory.h"
#include "toolkit/core/lasting.h"

#ifdef __GLIBCXX__
// The C++ library's own, which gives back what it holds for good; for tools that look for leaks.
namespace __gnu_cxx {
void __freeres() noexcept;
}
#endif

namespace {

using zntkit::platform::AllocateBlock;
using zntkit::platform::FreeBlock;

// Every request gets a block of its own, as the standard asks, even one of no bytes.
void* Block(std::size_t size) noexcept {
    return AllocateBlock(size == 0 ? 1 : size);
}

// A block aligned beyond what the allocator gives (which is the C library's alignment, or a page's) is carved
// from a longer one, whose start is kept in the word before the aligned start for its delete.
void* AlignedBlock(std::size_t size, std::align_val_t alignment) noexcept {
    const auto align = static_cast<std::size_t>(alignment);
    if (align <= __STDCPP_DEFAULT_NEW_ALIGNMENT__) return Block(size);
    // The allocator's start is aligned to the default, so the first aligned start past its first word lies
    // at most `align` bytes in.
    if (size > SIZE_MAX - align) return nullptr;
    void* const start = AllocateBlock(size + align);
    if (!start) return nullptr;
    const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(start) + sizeof(void*);
    void** const aligned = reinterpret_cast<void**>((first + align - 1) / align * align);
    aligned[-1] = start;
    return aligned;
}

void FreeAligned(void* block, std::align_val_t alignment) noexcept {
    if (!block) return;
    if (static_cast<std::size_t>(alignment) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
        FreeBlock(block);
    } else {
        FreeBlock(static_cast<void**>(block)[-1]);
    }
}

void* Thrown(void* block) {
    if (!block) throw std::bad_alloc();
    return block;
}

#ifdef __GLIBCXX__
// The C++ library keeps a reserve for the exceptions thrown when no memory is left, taken as the module loads
// and never given back by itself, so a host that unloads the module lost it each time. It goes back once the
// module's last static is destroyed, the first one made, when nothing throws any more: unless a loader is
// still to be released, at the end of a process.
struct ExceptionReserveReturned {
    ~ExceptionReserveReturned() {
        if (zntkit::EndLibraryIfUnused()) __gnu_cxx::__freeres();
    }
};
[[gnu::init_priority(101)]] ExceptionReserveReturned exception_reserve_returned;
#endif

}  // namespace

void* operator new(std::size_t size) {
    return Thrown(Block(size));
}
void* operator new[](std::size_t size) {
    return Thrown(Block(size));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Block(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Block(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return Thrown(AlignedBlock(size, alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return Thrown(AlignedBlock(size, alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AlignedBlock(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AlignedBlock(size, alignment);
}

void operator delete(void* block) noexcept {
    FreeBlock(block);
}
void operator delete[](void* block) noexcept {
    FreeBlock(block);
}
void operator delete(void* block, std::size_t) noexcept {
    FreeBlock(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    FreeBlock(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    FreeBlock(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    FreeBlock(block);
}
void operator delete(void* block, std::align_val_t alignment) noexcept {
    FreeAligned(block, alignment);
}
void operator delete[](void* block, std::align_val_t alignment) noexcept {
    FreeAligned(block, alignment);
}
void operator delete(void* block, std::size_t, std::align_val_t alignment) noexcept {
    FreeAligned(block, alignment);
}
void operator delete[](void* block, std::size_t, std::align_val_t alignment) noexcept {
    FreeAligned(block, alignment);
}
void operator delete(void* block, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    FreeAligned(block, alignment);
}
void operator delete[](void* block, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    FreeAligned(block, alignment);
}

// Where the link sends the calls of the C allocator. Each accepts what the C library's accepts, and refuses
// as it does.
extern "C" {

void* __real_malloc(std::size_t size);
void* __real_calloc(std::size_t count, std::size_t item_size);
void* __real_realloc(void* block, std::size_t size);
void __real_free(void* block);

void* __wrap_malloc(std::size_t size) {
    return zntkit::platform::AllocateCBlock(size);
}

void* __wrap_calloc(std::size_t count, std::size_t item_size) {
    return zntkit::platform::AllocateZeroedCBlock(count, item_size);
}

void* __wrap_realloc(void* block, std::size_t size) {
    return zntkit::platform::ResizeCBlock(block, size);
}

void __wrap_free(void* block) {
    zntkit::platform::FreeCBlock(block);
}

void* __wrap_aligned_alloc(std::size_t alignment, std::size_t size) {
    if (!std::has_single_bit(alignment)) {
        errno = EINVAL;
        return nullptr;
    }
    return zntkit::platform::AllocateAlignedCBlock(alignment, size);
}

int __wrap_posix_memalign(void** block, std::size_t alignment, std::size_t size) {
    if (!std::has_single_bit(alignment) || alignment % sizeof(void*) != 0) return EINVAL;
    // It leaves errno alone.
    const int error = errno;
    void* const aligned = zntkit::platform::AllocateAlignedCBlock(alignment, size);
    errno = error;
    if (!aligned) return ENOMEM;
    *block = aligned;
    return 0;
}
}

// The allocator's own blocks below its pages' sizes pass the wraps by.
namespace zntkit::platform::c_library {

void* Allocate(std::size_t size) noexcept {
    return __real_malloc(size);
}

void* AllocateZeroed(std::size_t count, std::size_t item_size) noexcept {
    return __real_calloc(count, item_size);
}

void* Resize(void* block, std::size_t size) noexcept {
    return __real_realloc(block, size);
}

void Free(void* block) noexcept {
    __real_free(block);
}

}  // namespace zntkit::platform::c_library
