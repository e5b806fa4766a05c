#include "tests/exhaustion/failing_allocator.h"

#include <libxml/xmlmemory.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

namespace zntkit::test {
namespace {

FailingAllocator* active = nullptr;

// Sets errno as the C library does, for those that learn of exhaustion only that way.
bool Refused() {
    if (!active || !active->Refuses()) return false;
    errno = ENOMEM;
    return true;
}

char* Duplicate(const char* text) {
    return Refused() ? nullptr : strdup(text);
}

}  // namespace

// The linker sends this program's calls of the C allocator here.
extern "C" {

void* __real_malloc(std::size_t size);
void* __real_calloc(std::size_t count, std::size_t size);
void* __real_realloc(void* block, std::size_t size);

void* __wrap_malloc(std::size_t size) {
    return Refused() ? nullptr : __real_malloc(size);
}
void* __wrap_calloc(std::size_t count, std::size_t size) {
    return Refused() ? nullptr : __real_calloc(count, size);
}
void* __wrap_realloc(void* block, std::size_t size) {
    return Refused() ? nullptr : __real_realloc(block, size);
}

// The pages that the library maps for its own blocks; a mapped file is no allocation.
#ifdef _WIN32
extern decltype(&VirtualAlloc) __real___imp_VirtualAlloc;

namespace {

LPVOID WINAPI FailingVirtualAlloc(LPVOID address, SIZE_T length, DWORD type, DWORD protection) {
    if (!Refused()) return __real___imp_VirtualAlloc(address, length, type, protection);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
}

}  // namespace

// The calls go through a pointer of the import table, which is wrapped in its place.
decltype(&VirtualAlloc) __wrap___imp_VirtualAlloc = FailingVirtualAlloc;
#else
void* __real_mmap(void* address, std::size_t length, int protection, int flags, int file, off_t offset);

void* __wrap_mmap(void* address, std::size_t length, int protection, int flags, int file, off_t offset) {
    if ((flags & MAP_ANONYMOUS) && Refused()) return MAP_FAILED;
    return __real_mmap(address, length, protection, flags, file, offset);
}
#endif
}

FailingAllocator::FailingAllocator(std::int64_t first, std::int64_t last) : first_{first}, last_{last} {
    xmlMemSetup(std::free, __wrap_malloc, __wrap_realloc, Duplicate);
}

FailingAllocator::Activation::Activation(FailingAllocator* allocator) {
    active = allocator;
}

FailingAllocator::Activation::~Activation() {
    active = nullptr;
}

}  // namespace zntkit::test

#if defined(__SANITIZE_ADDRESS__)
// libtiff loses its table of tags when it can't grow it, and so can't free it. Without frame pointers in
// libtiff, the stack of the table ends in the two functions that check sizes for it; a handle that was never
// closed still shows, through the allocation of the handle itself.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:_TIFFCheckMalloc\nleak:_TIFFCheckRealloc\n";
}
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_options() {
    return "print_suppressions=0";
}
#endif

// The sanitizer has its own version of each form, so none can be left to forward to another.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return zntkit::test::__wrap_malloc(size);
}
void* operator new(std::size_t size) {
    if (void* block = operator new(size, std::nothrow)) return block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return operator new(size, std::nothrow);
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
