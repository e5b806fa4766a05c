/*
 * Checks two allowances that grow with the size of the file, at their bounds, between them and at
 * the extremes of the type.
 */
#include "toolkit/core/limits.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>

namespace zntkit {
namespace {

using limits::kMaxRepeatedBytes, limits::kMinRepeatedBytes;

TEST(Limits, RepeatedBytesGrowWithTheFileBetweenTheirBounds) {
    constexpr long long kMiB = 1 << 20;
    // The factor is 1,024, so one MiB allows 1,024 MiB. A negative size gets the lower bound, and
    // the largest size must reach the upper one without overflowing.
    const std::pair<long long, long long> cases[] = {
        {-1, kMinRepeatedBytes},        {0, kMinRepeatedBytes},
        {64 * 1024, kMinRepeatedBytes}, {kMiB, 1024 * kMiB},
        {2 * kMiB, kMaxRepeatedBytes},  {std::numeric_limits<long long>::max(), kMaxRepeatedBytes},
    };
    for (const auto& [file_bytes, allowance] : cases) {
        EXPECT_EQ(limits::MaxRepeatedBytes(file_bytes), allowance) << file_bytes;
    }
}

TEST(Limits, InflatedBytesGrowWithTheFileAboveTheirFloor) {
    constexpr long long kMiB = 1 << 20;
    const long long floor = limits::kMinInflatedBytes;
    // The factor is 64 and there is no fixed ceiling: 2^40 bytes allow 2^46. For the largest size
    // the product would overflow, so the allowance stops at the greatest multiple of 64, which is
    // 2^63 - 64.
    const std::pair<long long, long long> cases[] = {
        {-1, floor},
        {0, floor},
        {floor / 64, floor},
        {kMiB, 64 * kMiB},
        {1LL << 40, 1LL << 46},
        {std::numeric_limits<long long>::max(), std::numeric_limits<long long>::max() / 64 * 64},
    };
    for (const auto& [file_bytes, allowance] : cases) {
        EXPECT_EQ(limits::MaxInflatedBytes(file_bytes), allowance) << file_bytes;
    }
}

}  // namespace
}  // namespace zntkit
