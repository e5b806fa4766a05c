#pragma once

#include "toolkit/core/math/matrix.h"
#include "toolkit/core/time.h"

namespace zntkit {
class KFbxNode;
class KFbxPose;
}  // namespace zntkit

namespace zntkit::loader {

// The node's global transform or, given a parent matrix, its plain local transform placed under that.
KFbxAffineMatrix ComputeNodeGlobalMatrix(KFbxNode& node, KTime time,
                                         const KFbxAffineMatrix* parent = nullptr);

// The same, except that a node with an entry in the pose stands where the pose says.
KFbxAffineMatrix ComputeNodeGlobalMatrixFromParents(KFbxNode& node, KTime time, const KFbxPose* pose,
                                                    const KFbxAffineMatrix* parent = nullptr);

KFbxAffineMatrix GetPoseMatrix(const KFbxPose& pose, int index);

// The offset of a node's geometry, which its children don't inherit.
KFbxAffineMatrix ComputeNodeGeometricMatrix(const KFbxNode& node);

}  // namespace zntkit::loader
