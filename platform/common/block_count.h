// The count of blocks in use of memory.h, for the blocks that come to the C library's functions of the heap
// by other ways than through AllocateBlock.
#pragma once

#include <cstddef>

namespace zntkit::platform {

void CountBlocks(std::ptrdiff_t change) noexcept;

}  // namespace zntkit::platform
