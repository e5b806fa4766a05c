#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "toolkit/core/limits.h"
#include "toolkit/core/numbers.h"

namespace zntkit {

// The form of one direction of a NURBS surface. Any other value counts as open.
enum class KFbxNurbType { kPeriodic = 0, kClosed = 1, kOpen = 2 };

constexpr bool WrapsAround(KFbxNurbType type) {
    return type == KFbxNurbType::kPeriodic || type == KFbxNurbType::kClosed;
}

constexpr int CountKnots(int point_count, int order, KFbxNurbType type) {
    const std::int64_t open_count = std::int64_t{point_count} + order;
    if (type == KFbxNurbType::kPeriodic) return SaturatingCast<int>(open_count + order - 1);
    return SaturatingCast<int>(type == KFbxNurbType::kClosed ? open_count + 1 : open_count);
}

// That many zeros; nothing for a count or an order that no sound file has.
inline std::optional<std::vector<double>> MakeKnotVector(int point_count, int order, KFbxNurbType type) {
    const int count = CountKnots(point_count, order, type);
    if (point_count < 0 || point_count > limits::kMaxGridControlPoints || order > limits::kMaxNurbsOrder ||
        count < 0) {
        return std::nullopt;
    }
    return std::vector<double>(static_cast<std::size_t>(count));
}

}  // namespace zntkit
