// Combining the animation layers of a channel, and baking them into its base curves.
#pragma once

#include <optional>
#include <span>

#include "toolkit/animation/curve_node.h"

namespace zntkit {

// Applies a layer's values on top of `values`.
void CombineLayerValues(KFCurveNodeLayerType type, KgeRotationOrder order, ChannelValues& values,
                        const ChannelValues& layer);
// The same by the node's layer type, with Euler angles taken in X, Y, Z order whatever the node's own.
void KFCurveNodeCombineLayerValues(const KFCurveNode& node, ChannelValues& values,
                                   const ChannelValues& layer);
// Combines this node's layer and those above it into `values`; with a list of ascending ids, only those
// listed.
void KFCurveNodeAccumulateLayers(KFCurveNode& node, ChannelValues& values, KTime time, int* hint = nullptr,
                                 std::optional<std::span<const int>> layer_ids = {});
// The values that cancel the given ones under the node's layer type.
ChannelValues KFCurveNodeInvertLayerValue(const KFCurveNode& node, const ChannelValues& values);

// True when the tree has keys and all of them have one of the interpolations in the mask.
bool KFCurveNodeKeysHaveInterpolation(const KFCurveNode& node, KeyInterpolation mask, bool with_layers);

// Replaces the channel's curves by samples of all its layers, one each period from `start` up to the first
// time after `stop`, and drops the layers. With `use_time_warp` its own warp is baked and dropped too. False,
// with nothing changed, for an empty span or one of too many samples.
bool KFCurveNodeMergeLayers(KFCurveNode& node, KTime start, KTime stop, KTime period, bool use_time_warp);

// How the readers merge, and how they clean the curves afterwards.

enum class RotationFilterChoice { kGimbleKiller = 1, kUnroll = 2 };

constexpr RotationFilterChoice KFCurveGetRotationFilterChoice() {
    return RotationFilterChoice::kUnroll;
}

constexpr bool KFCurveGetConstantKeyReduction() {
    return true;
}

constexpr double KFCurveGetUnrollDefaultValue() {
    return 0.25;
}

constexpr bool KFCurveGetUnrollDefaultFlag() {
    return false;
}

constexpr KTime KFCurveGetMergePeriod() {
    return KTime(KTime::kTicksPerSecond / 30);
}

}  // namespace zntkit
