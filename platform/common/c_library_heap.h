// The C library's own heap, which serves the allocator's blocks below the sizes that it maps itself. Where a
// link sends every call of the C allocator that its objects make to the allocator, as the module's does, the
// allocator's own calls of it must pass by: that link carries its own definitions of these, which call the C
// library under the names that the link keeps for it (loader/module_heap.cpp). Any other program takes the
// ones of this layer, which call it by its usual names, so that a program's own stand-ins for it, as those of
// the test of exhaustion, stand behind the allocator too.
#pragma once

#include <cstddef>

namespace zntkit::platform::c_library {

void* Allocate(std::size_t size) noexcept;
void* AllocateZeroed(std::size_t count, std::size_t item_size) noexcept;
void* Resize(void* block, std::size_t size) noexcept;
void Free(void* block) noexcept;

}  // namespace zntkit::platform::c_library
