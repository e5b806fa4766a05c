// The module's own operator new and delete, in every form. The module carries its own copy of the C++ library
// and shows the host nothing but its two exports, so these serve every request of its code, the standard
// containers' and the C++ library's own code's alike, and never the host's, whose operators stay its own. So
// every block of the library comes from its allocator, and one of 64 KiB or more from the pages that it maps
// itself, whatever container asked. Only the module compiles this: test programs keep their own operators.
//
// A failure is thrown, or answered as null by the forms that don't throw, as the standard says, and not noted
// as exhaustion: a caller that catches it, as the C++ library's temporary buffers do, has lost nothing.
#include <cstddef>
#include <cstdint>
#include <new>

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
// The C++ library keeps a reserve for the exceptions thrown when no memory is left, taken from the C
// library's heap as the module loads and never given back by itself, so a host that unloads the module lost
// it each time. It goes back once the module's last static is destroyed, the first one made, when nothing
// throws any more: unless a loader is still to be released, at the end of a process.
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
