/*
 * Copies rectangles of pixels between views and converts their format where it differs. The region
 * copy clips the rectangle and goes row by row, moving plain bytes between equal formats and
 * calling KFbxConvertPixels for others. That function turns the two run-time encodings into sample
 * types by nesting VisitSampleType, so the inner loop is compiled for each pair of types. Rows are
 * taken to follow each other without padding.
 */
#include "toolkit/geometry/images/pixel_view.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <type_traits>
#include <utility>

#include "toolkit/core/numbers.h"

namespace zntkit {
namespace {

constexpr int kColorChannels = 3;
constexpr int kMaxChannels = 4;

// Calls `visit` with a sample of the encoding's type; not at all for an unknown one.
template <class Visit>
void VisitSampleType(ComponentEncoding encoding, Visit visit) {
    switch (encoding) {
        case ComponentEncoding::k8Bit: return visit(std::uint8_t{});
        case ComponentEncoding::k16Bit: return visit(std::uint16_t{});
        case ComponentEncoding::k32BitFloat: return visit(float{});
    }
}

template <class To, class From>
To ConvertSample(From sample) {
    constexpr auto kFromMax = std::numeric_limits<From>::max();
    constexpr auto kToMax = std::numeric_limits<To>::max();
    if constexpr (std::is_same_v<To, From>) {
        return sample;
    } else if constexpr (std::is_same_v<To, float>) {
        // Integers map onto 0 to 1, so an 8-bit 255 becomes 1.
        return sample * (1.0f / kFromMax);
    } else if constexpr (std::is_same_v<From, float>) {
        // Adding a half rounds to the nearest value: 0.25 gives 63.75 + 0.5, hence 64 in 8 bits.
        // Floats may lie outside 0 to 1, so the cast has to clamp them.
        return SaturatingCast<To>(static_cast<double>(sample) * kToMax + 0.5);
    } else {
        // Multiplying first keeps the precision: 128 becomes 128 * 65535 / 255 = 32896 in 16 bits,
        // and that comes back as 128. The largest product, 65535 * 255, fits 32 bits.
        return static_cast<To>(sample * unsigned{kToMax} / kFromMax);
    }
}

template <class To, class From>
void ConvertRun(std::byte* destination, KFbxImagePixelFormat to, const std::byte* source,
                KFbxImagePixelFormat from, std::int64_t count) {
    const std::size_t source_size = from.GetBytesPerPixel();
    const std::size_t destination_size = to.GetBytesPerPixel();
    const bool swaps = from.IsBlueFirst() != to.IsBlueFirst();
    for (; count > 0; --count, source += source_size, destination += destination_size) {
        // Channels that the source lacks stay zero, so RGB turned into RGBA gets an alpha of 0.
        From read[kMaxChannels] = {};
        // Copied bytewise, since a pixel need not be aligned for its sample type. `From` must
        // match the source format, or the size could exceed the array.
        std::memcpy(read, source, source_size);
        // Red and blue are channels 0 and 2 in either order, so one swap serves both directions.
        if (swaps) std::swap(read[0], read[2]);
        To converted[kMaxChannels];
        std::transform(read, read + kMaxChannels, converted, ConvertSample<To, From>);
        // A destination of three channels takes only the first three, which drops the alpha.
        std::memcpy(destination, converted, destination_size);
    }
}

bool Contains(const KFbxPixelView& view, int x, int y) {
    return view.pixels && IsValidIndex(x, view.width) && IsValidIndex(y, view.height);
}

std::byte* PixelAt(const KFbxPixelView& view, int x, int y) {
    // In a view 10 wide with 4 bytes per pixel, x = 3 and y = 2 give (2 * 10 + 3) * 4 = 92.
    return static_cast<std::byte*>(view.pixels) +
           (std::ptrdiff_t{y} * view.width + x) * view.format.GetBytesPerPixel();
}

}  // namespace

int KFbxImagePixelFormat::GetBytesPerSample() const {
    // Stays 0 for an unknown encoding, for which the visitor isn't called.
    int size = 0;
    VisitSampleType(component, [&](auto sample) { size = sizeof sample; });
    return size;
}

int KFbxImagePixelFormat::GetChannelCount() const {
    if (HasAlpha()) return kMaxChannels;
    return pixel == PixelEncoding::kRgb || pixel == PixelEncoding::kBgr ? kColorChannels : 0;
}

void KFbxConvertPixels(KFbxImagePixelFormat destination_format, const void* source,
                       KFbxImagePixelFormat source_format, int pixel_count, int row_count,
                       void* destination) {
    // The row count is checked by itself because two negative counts would multiply to a positive
    // one.
    if (row_count < 1 || source_format.GetChannelCount() == 0) return;
    VisitSampleType(destination_format.component, [&]<class To>(To) {
        VisitSampleType(source_format.component, [&]<class From>(From) {
            ConvertRun<To, From>(static_cast<std::byte*>(destination), destination_format,
                                 static_cast<const std::byte*>(source), source_format,
                                 std::int64_t{pixel_count} * row_count);
        });
    });
}

bool KFbxCopyPixelRegion(const KFbxPixelView& destination, int destination_x, int destination_y,
                         const KFbxPixelView& source, int source_x, int source_y, int width, int height) {
    // Only the starting corner must lie inside both views; the rest of the rectangle is clipped.
    if (!Contains(destination, destination_x, destination_y) || !Contains(source, source_x, source_y))
        return false;
    // Asking for 5 columns at x = 8 of a destination 10 wide copies at most 2.
    const int columns = std::min({width, destination.width - destination_x, source.width - source_x});
    const int rows = std::min({height, destination.height - destination_y, source.height - source_y});
    // An empty rectangle is a success, and so is one without rows, for which the loop doesn't run.
    if (columns < 1) return true;

    // In overlapping views, no row may be overwritten before it has been copied.
    const bool bottom_up = std::greater()(PixelAt(destination, destination_x, destination_y),
                                          PixelAt(source, source_x, source_y));
    for (int step = 0; step < rows; ++step) {
        // When the destination starts later in memory, the rows are taken from the last to the
        // first: 2, 1, 0 for three.
        const int row = bottom_up ? rows - 1 - step : step;
        std::byte* to = PixelAt(destination, destination_x, destination_y + row);
        const std::byte* from = PixelAt(source, source_x, source_y + row);
        if (destination.format == source.format) {
            // Within one row the two ranges may overlap as well, which memcpy doesn't allow.
            std::memmove(to, from, static_cast<std::size_t>(columns) * source.format.GetBytesPerPixel());
        } else {
            KFbxConvertPixels(destination.format, from, source.format, columns, 1, to);
        }
    }
    return true;
}

}  // namespace zntkit
