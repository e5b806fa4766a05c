// Raw blocks as std::malloc, std::calloc, std::realloc and std::free give them, except that those of 64 KiB
// and more lie in pages that the library maps itself, apart from the C library's heap, which hands a large
// block back to the system when it is freed and takes fresh pages, cleared anew, for the next. Faulting
// memory in page by page can take longer than decoding the file that fills it, so those pages are huge where
// the system grants them to any process: a middling block shares them with others of about its size, and a
// large one has its own. The pages that a freed block leaves are kept for the next while a PageKeeper lives,
// and all go back to the system when the last keeper goes. The library lives in its host's process, so
// nothing here advises, trims or tunes memory that the C library owns, nor asks it what it knows of a block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

namespace zntkit::platform {

// Each answers null when there is no memory. A block goes back only through ResizeBlock or FreeBlock, never
// to the C library, however small it was when it was made.
void* AllocateBlock(std::size_t size) noexcept;
// Zero-filled; null too when count times item_size overflows.
void* AllocateZeroedBlock(std::size_t count, std::size_t item_size) noexcept;
// As std::realloc, given the size that the block was last allocated or resized to (anything for null): null
// allocates, and a failure leaves the block as it was. Null for size 0, having freed it.
void* ResizeBlock(void* block, std::size_t old_size, std::size_t size) noexcept;
// Accepts null.
void FreeBlock(void* block) noexcept;

// The C library's functions of the heap, over the blocks above, for a link that sends every call of them
// here, the C++ library's own among them (loader/module_heap.cpp). Such a block knows its own size and
// alignment, as the C library's do, and counts as one in use. A block that the C library made itself and
// handed over, as strdup or realpath do, may come back to these too: it goes back to the C library, and was
// never counted. Where there is no memory, each answers as the C library does, with errno set to ENOMEM.
void* AllocateCBlock(std::size_t size) noexcept;
void* AllocateZeroedCBlock(std::size_t count, std::size_t item_size) noexcept;
// The alignment is a power of two.
void* AllocateAlignedCBlock(std::size_t alignment, std::size_t size) noexcept;
// As std::realloc: null allocates, size 0 frees the block and answers null, and a failure leaves the block as
// it was.
void* ResizeCBlock(void* block, std::size_t size) noexcept;
// Accepts null.
void FreeCBlock(void* block) noexcept;

// Lets a standard container draw on the blocks of a source, a type with static Allocate and Free of the
// forms above, and fail as the standard's containers do: it throws std::bad_alloc.
template <class T, class Source>
struct SourceAllocator {
    using value_type = T;

    SourceAllocator() = default;
    template <class Other>
    constexpr SourceAllocator(const SourceAllocator<Other, Source>&) noexcept {}

    T* allocate(std::size_t count) {
        if (count > SIZE_MAX / sizeof(T)) throw std::bad_array_new_length();
        void* block = Source::Allocate(count * sizeof(T));
        if (!block) throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* block, std::size_t) noexcept { Source::Free(block); }
    bool operator==(const SourceAllocator&) const = default;
};

struct BlockSource {
    static void* Allocate(std::size_t size) noexcept { return AllocateBlock(size); }
    static void Free(void* block) noexcept { FreeBlock(block); }
};

// The blocks above, as the toolkit's containers draw on its hooks.
template <class T>
using BlockAllocator = SourceAllocator<T, BlockSource>;

// While one lives, such as for each loader, the pages of freed blocks stay mapped for the next blocks, as
// many as a bound allows; when the last one goes, every page that no block holds goes back to the system, and
// later ones at once.
class PageKeeper {
public:
    PageKeeper() noexcept;
    PageKeeper(const PageKeeper&) = delete;
    PageKeeper& operator=(const PageKeeper&) = delete;
    ~PageKeeper();
};

// Whether the block lies in pages that the library mapped itself; for tests.
bool IsMappedBlock(const void* block) noexcept;
// A block in use that lies in the library's own pages, or a piece of them kept for the next.
struct MappedRoom {
    const void* start = nullptr;
    std::size_t length = 0;  // of a pooled block, its class
    bool kept = false;
};
// What the tables of this copy of the library hold, every block in use and every piece kept: as many as
// there is room for are written, and the count of all is answered. For tests, which check that nothing the
// library mapped stays once the last keeper has gone and every block is freed.
std::size_t ListMappedRooms(MappedRoom* rooms, std::size_t capacity) noexcept;
// How far the pages mapped for the blocks in use rose, at their highest since the last call, above what they
// were then. For tests, which hold what a read takes at its peak to what it reads.
std::size_t TakeMappedPeakRise() noexcept;
// How many blocks of every size are in use, the C library's as well as those in the library's own pages: a
// block counts from its allocation to its free. For tests, which check that a test leaves no block behind.
std::size_t CountBlocksInUse() noexcept;
// Whether this system gives the library pages of its own at all; where it doesn't, every block is the C
// library's.
bool MapsBlocksApart() noexcept;
// Whether this thread holds the lock that guards the library's pages; for tests, which watch that no call to
// the system is made under it.
bool IsBlockLockHeldHere() noexcept;
// The steps that the tables of the library's pages have taken so far, each a slot or a record looked at or
// moved as mappings are found, added and removed and as the tables move to larger room; for tests, which
// check that the work for a block stays the same however many are in use.
std::uint64_t CountTableSteps() noexcept;

}  // namespace zntkit::platform
