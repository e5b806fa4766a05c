// What is done to the curves of a take once they are read.
#pragma once

#include <cstdint>

namespace zntkit {
class KFCurveNode;
class KFbxScene;
class KFbxTakeInfo;
}  // namespace zntkit

namespace zntkit::fbx {

// Moves the scene's keys in the take, and the take's local time span, as its import offset says.
void ApplyTakeOffset(KFbxScene& scene, KFbxTakeInfo& take);

// Bakes the layers and time warps of a tree of channels into plain curves. Channels with neither stay as they
// are.
// `baked_samples` counts what is generated over one file; a channel that would pass the limit stays unbaked.
void MergeLayerAndTimeWarp(KFCurveNode& channel, std::int64_t& baked_samples);

}  // namespace zntkit::fbx
