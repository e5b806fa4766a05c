#pragma once

#include <cstddef>
#include <cstdint>

#include "toolkit/core/memory.h"

namespace zntkit {

// The memory behind an image.
class PixelBlock {
public:
    // A new size gives a block of zeros; the same size keeps the bytes. There is no block when a factor isn't
    // positive, their product is excessive, or memory is short.
    void Resize(int width, int height, int bytes_per_pixel);
    void Free();

    std::uint8_t* GetData() const { return bytes_.get(); }
    std::size_t GetSize() const { return size_; }

private:
    HookPtr<std::uint8_t> bytes_;
    std::size_t size_ = 0;
};

}  // namespace zntkit
