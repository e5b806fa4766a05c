// What is done to the curves of a take once they are read.
#pragma once

#include "toolkit/core/allowance.h"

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
// `baked_samples` is what may still be generated for the file; a channel that would pass it stays unbaked.
void MergeLayerAndTimeWarp(KFCurveNode& channel, Allowance& baked_samples);

}  // namespace zntkit::fbx
