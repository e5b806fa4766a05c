// Raw blocks as std::malloc, std::calloc, std::realloc and std::free give them, except that those of 64 KiB
// and more lie in pages that the library maps itself, apart from the C library's heap. Faulting memory in
// page by page can take longer than decoding the file that fills it, so those pages are huge where the system
// grants them: a middling block shares them with others of about its size, and a large one has its own. The
// library lives in its host's process, so nothing here advises, trims or tunes memory that the C library
// owns.
#pragma once

#include <cstddef>

namespace zntkit::platform {

// Each answers null when there is no memory. A block goes back only through ResizeBlock or FreeBlock, never
// to the C library, however small it was when it was made.
void* AllocateBlock(std::size_t size) noexcept;
// Zero-filled; null too when count times item_size overflows.
void* AllocateZeroedBlock(std::size_t count, std::size_t item_size) noexcept;
// As std::realloc: null allocates, and a failure leaves the block as it was. Null for size 0, having freed
// it.
void* ResizeBlock(void* block, std::size_t size) noexcept;
// Accepts null.
void FreeBlock(void* block) noexcept;

// Whether the block lies in pages that the library mapped itself; for tests.
bool IsMappedBlock(const void* block) noexcept;
// Whether this system gives the library pages of its own at all; where it doesn't, every block is the C
// library's.
bool MapsBlocksApart() noexcept;

}  // namespace zntkit::platform
