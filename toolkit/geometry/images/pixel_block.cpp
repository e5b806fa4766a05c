/*
 * Allocates zeroed pixel memory and keeps `size_` at 0 whenever there is no block.
 */
#include "toolkit/geometry/images/pixel_block.h"

#include "toolkit/core/limits.h"
#include "toolkit/core/numbers.h"

namespace zntkit {

void PixelBlock::Resize(int width, int height, int bytes_per_pixel) {
    if (width < 1 || height < 1 || bytes_per_pixel < 1) return Free();
    // Saturating keeps a huge product from wrapping round to a small size that would pass the
    // limit below.
    const auto size =
        static_cast<std::size_t>(SaturatingMultiply(std::int64_t{width} * height, bytes_per_pixel));
    if (size == size_) return;
    // Freed first, so the old and the new block never exist together.
    Free();
    if (size > limits::kMaxImageBytes) return;
    bytes_.reset(static_cast<std::uint8_t*>(KCallocHook(size, 1)));
    if (bytes_) size_ = size;
}

void PixelBlock::Free() {
    bytes_.reset();
    size_ = 0;
}

}  // namespace zntkit
