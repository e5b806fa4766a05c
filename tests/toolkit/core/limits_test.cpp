#include "toolkit/core/limits.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>

namespace zntkit {
namespace {

using limits::kMaxRepeatedBytes, limits::kMinRepeatedBytes;

TEST(Limits, RepeatedBytesGrowWithTheFileBetweenTheirBounds) {
    constexpr long long kMiB = 1 << 20;
    const std::pair<long long, long long> cases[] = {
        {-1, kMinRepeatedBytes},        {0, kMinRepeatedBytes},
        {64 * 1024, kMinRepeatedBytes}, {kMiB, 1024 * kMiB},
        {2 * kMiB, kMaxRepeatedBytes},  {std::numeric_limits<long long>::max(), kMaxRepeatedBytes},
    };
    for (const auto& [file_bytes, allowance] : cases) {
        EXPECT_EQ(limits::MaxRepeatedBytes(file_bytes), allowance) << file_bytes;
    }
}

}  // namespace
}  // namespace zntkit
