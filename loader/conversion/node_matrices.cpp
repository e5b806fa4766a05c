/*
 * Places nodes in the world, from their own transforms, a given parent matrix or the entries of a
 * pose. Products have the parent on the left, so the pose walk puts each step towards the root in
 * front of what it has gathered.
 */
#include "loader/conversion/node_matrices.h"

#include "toolkit/scene/node/node.h"
#include "toolkit/scene/node/pose.h"

namespace zntkit::loader {

KFbxAffineMatrix ComputeNodeGlobalMatrix(KFbxNode& node, KTime time, const KFbxAffineMatrix* parent) {
    if (!parent) return node.EvaluateGlobalTransform(time);
    const KFbxVector4 translation = node.EvaluateLocalTranslation(time);
    const KFbxVector4 rotation = node.EvaluateLocalRotation(time);
    return *parent * KFbxAffineMatrix{translation, rotation, node.EvaluateLocalScaling(time)};
}

KFbxAffineMatrix ComputeNodeGlobalMatrixFromParents(KFbxNode& node, KTime time, const KFbxPose* pose,
                                                    const KFbxAffineMatrix* parent) {
    // Local entries pile up towards the root until something gives a global matrix.
    KFbxAffineMatrix below;
    for (KFbxNode* current = &node; current; current = current->GetParent()) {
        const int entry = pose ? pose->Find(current) : -1;
        // If the node has a local entry L and its parent has no entry, this returns the parent's
        // global matrix times L.
        if (entry < 0) return ComputeNodeGlobalMatrix(*current, time, parent) * below;
        below = GetPoseMatrix(*pose, entry) * below;
        if (pose->IsBindPose() || !pose->IsLocalMatrix(entry)) break;
        // A given parent matrix belongs to the node itself: with one, the loop ends in its first
        // pass, so it is never applied to an ancestor.
        if (parent) return *parent * below;
    }
    return below;
}

KFbxAffineMatrix GetPoseMatrix(const KFbxPose& pose, int index) {
    return KFbxAffineMatrix{pose.GetMatrix(index)};
}

KFbxAffineMatrix ComputeNodeGeometricMatrix(const KFbxNode& node) {
    return {node.GetGeometricTranslation(PivotSetId::kPrimary),
            node.GetGeometricRotation(PivotSetId::kPrimary), node.GetGeometricScaling(PivotSetId::kPrimary)};
}

}  // namespace zntkit::loader
