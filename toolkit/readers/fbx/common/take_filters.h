// What is done to the curves of a take once they are read.
#pragma once

namespace zntkit {
class KFCurveNode;
class KFbxScene;
class KFbxTakeInfo;
}  // namespace zntkit

namespace zntkit::fbx {

// Moves the keys of the scene's nodes in the take, and its local time span, as its import offset says. Leaves
// the default take current.
void ApplyTakeOffset(KFbxScene& scene, KFbxTakeInfo& take);

// Bakes the layers and time warps of a tree of channels into plain curves. Channels with neither stay as they
// are.
void MergeLayerAndTimeWarp(KFCurveNode& channel, KFCurveNode* inherited_warp = nullptr);

}  // namespace zntkit::fbx
