// Large pages need a privilege that hosts don't hold.
#include "platform/memory.h"

#include <cstdlib>

namespace zntkit::platform {

void* AllocateBlock(std::size_t size) noexcept {
    return std::malloc(size);
}

HeapForecast::HeapForecast(std::uint64_t) noexcept {}

HeapForecast::~HeapForecast() = default;

void SettleHeap(std::uint64_t) noexcept {}

}  // namespace zntkit::platform
