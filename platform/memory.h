// Raw blocks as std::malloc, std::calloc, std::realloc and std::free give them, except that large ones are
// mapped from the system apart from the C library's heap. Faulting memory in page by page can take longer than
// decoding the file that fills it, so those mappings ask for huge pages where the system grants them. The
// library lives in its host's process, so nothing here advises, trims or tunes memory that the C library owns.
#pragma once

#include <cstddef>

namespace zntkit::platform {

// Each answers null when there is no memory. A block goes back only through ResizeBlock or FreeBlock, never
// to the C library, however small it was when it was made.
void* AllocateBlock(std::size_t size) noexcept;
// Zero-filled; null too when count times item_size overflows.
void* AllocateZeroedBlock(std::size_t count, std::size_t item_size) noexcept;
// As std::realloc: null allocates, and a failure leaves the block as it was. Null for size 0, having freed it.
void* ResizeBlock(void* block, std::size_t size) noexcept;
// Accepts null.
void FreeBlock(void* block) noexcept;

// Whether the block is one that the library mapped itself; for tests.
bool IsMappedBlock(const void* block) noexcept;

}  // namespace zntkit::platform
