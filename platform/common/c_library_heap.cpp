// Alone in its object, so that a link that defines these itself never takes this one from the library.
#include "platform/common/c_library_heap.h"

#include <cstdlib>

namespace zntkit::platform::c_library {

void* Allocate(std::size_t size) noexcept {
    return std::malloc(size);
}

void* AllocateZeroed(std::size_t count, std::size_t item_size) noexcept {
    return std::calloc(count, item_size);
}

void* Resize(void* block, std::size_t size) noexcept {
    return std::realloc(block, size);
}

void Free(void* block) noexcept {
    std::free(block);
}

}  // namespace zntkit::platform::c_library
