/*
 * Tests two functions on raw pixel memory: one converts between component sizes and channel
 * orders, the other copies a rectangle within or between views. Both tests run tables of cases and
 * compare whole buffers as strings, so stray writes inside a buffer show up too.
 */
#include "toolkit/geometry/images/pixel_view.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace zntkit {
namespace {

using enum ComponentEncoding;
using enum PixelEncoding;

// Gives the samples' bytes in the host's order, which is how the converter reads and writes them.
template <class Sample>
std::string Bytes(const std::vector<Sample>& samples) {
    return {reinterpret_cast<const char*>(samples.data()), samples.size() * sizeof(Sample)};
}

TEST(Pixels, ConvertBetweenFormats) {
    const auto u8 = Bytes<std::uint8_t>;
    const auto u16 = Bytes<std::uint16_t>;
    const auto f32 = Bytes<float>;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Going from 8 to 16 bits multiplies by 257, so 128 becomes 32896; going back divides and
    // rounds down, so 256 gives 0 and 65534 gives 254. Floats are clamped and rounded for integer
    // targets, with 0.5 becoming 128 and NaN 0, but pass unclamped to float. An alpha that the
    // source lacks becomes 0.
    const struct {
        KFbxImagePixelFormat from;
        std::string source;
        KFbxImagePixelFormat to;
        std::string expected;
    } cases[] = {
        {{k8Bit, kRgb}, u8({10, 20, 30, 1, 2, 3}), {k8Bit, kBgra}, u8({30, 20, 10, 0, 3, 2, 1, 0})},
        {{k8Bit, kBgra}, u8({1, 2, 3, 4, 5, 6, 7, 8}), {k8Bit, kBgr}, u8({1, 2, 3, 5, 6, 7})},
        {{k8Bit, kRgba}, u8({0, 1, 128, 255}), {k16Bit, kRgba}, u16({0, 257, 32896, 65535})},
        {{k8Bit, kRgb}, u8({0, 1, 255}), {k32BitFloat, kRgba}, f32({0, 0.003921569f, 1, 0})},
        {{k16Bit, kRgba}, u16({256, 257, 65534, 65535}), {k8Bit, kRgba}, u8({0, 1, 254, 255})},
        {{k16Bit, kBgr}, u16({1, 2, 3}), {k16Bit, kRgb}, u16({3, 2, 1})},
        {{k16Bit, kRgb}, u16({0, 1, 65535}), {k32BitFloat, kRgb}, f32({0, 1.5259022e-05f, 1})},
        {{k32BitFloat, kRgba}, f32({0.5f, -0.1f, 1.5f, nan}), {k8Bit, kRgba}, u8({128, 0, 255, 0})},
        {{k32BitFloat, kRgb}, f32({0.5f, 0, 1}), {k16Bit, kRgb}, u16({32768, 0, 65535})},
        {{k32BitFloat, kRgb}, f32({-1, 0, 2}), {k32BitFloat, kBgr}, f32({2, 0, -1})},
        {{k8Bit, kRgb}, u8({1, 2, 3}), {ComponentEncoding{3}, kRgb}, "???"},
    };
    for (const auto& test : cases) {
        // The filler reveals output that was never written, as the case with an unknown component
        // encoding expects.
        std::string converted(test.expected.size(), '?');
        const int count = static_cast<int>(test.source.size()) / test.from.GetBytesPerPixel();
        KFbxConvertPixels(test.to, test.source.data(), test.from, 1, count, converted.data());
        EXPECT_EQ(converted, test.expected) << "case " << &test - cases;
    }
}

TEST(Pixels, RegionIsClippedAndMayOverlapItself) {
    const struct {
        int to_x, to_y, from_x, from_y, width;
        bool succeeds;
        const char* expected;
    } cases[] = {
        {0, 1, 0, 0, 9, true, "aaabbbaaabbbcccddd"},  {0, 0, 0, 1, 9, true, "cccdddeeefffeeefff"},
        {0, 0, 1, 0, 9, true, "bbbbbbddddddffffff"},  {0, 0, 1, 0, 0, true, "aaabbbcccdddeeefff"},
        {2, 0, 0, 0, 1, false, "aaabbbcccdddeeefff"}, {0, 0, 0, -1, 1, false, "aaabbbcccdddeeefff"},
    };
    for (const auto& test : cases) {
        // The view has 2 by 3 pixels, and the excessive sizes of 9 are cut to fit. In the first
        // case rows 0 and 1 move down onto rows 1 and 2, which works only if row 1 is read before
        // it is overwritten. A width of 0 succeeds without a change, but a start outside the view
        // fails.
        std::string pixels = "aaabbbcccdddeeefff";
        const KFbxPixelView view{pixels.data(), {k8Bit, kRgb}, 2, 3};
        EXPECT_EQ(
            KFbxCopyPixelRegion(view, test.to_x, test.to_y, view, test.from_x, test.from_y, test.width, 9),
            test.succeeds);
        EXPECT_EQ(pixels, test.expected);
    }
}

}  // namespace
}  // namespace zntkit
