// What evaluating a node's transform needs besides its animatable properties, and the mathematics on it.
#pragma once

#include <array>

#include "toolkit/core/math/rotation.h"
#include "toolkit/scene/node/pivot_set.h"

namespace zntkit {

// The values of "InheritType". Any other value evaluates as kRrSs.
enum class TransformInheritType {
    kRrSs,  // the parent's scaling acts along the child's own axes, so it never shears
    kRSrs,  // the plain product of the parent's matrix and the child's
    kRrs,   // as kRSrs without the parent's own local scaling
};

enum class TransformChannel { kTranslation = 0, kRotation = 1, kScaling = 2 };

// The range of one channel, axis by axis.
struct KFbxLimitValues {
    // Clamping ignores this. On the rotation channel it switches the rotation space on.
    bool active = false;
    std::array<bool, 3> min_active{};
    std::array<bool, 3> max_active{};
    KFbxDouble3 min{};
    KFbxDouble3 max{};

    bool AnyLimitActive() const;
    // Where a minimum lies above its maximum, the maximum wins. Leaves w alone.
    KFbxVector4 Clamp(KFbxVector4 value) const;
};

// The frame in which a node's angles are meant while its rotation limits are active.
struct KFbxRotationSpace {
    bool has_pre_rotation = false;
    bool has_post_rotation = false;
    KgeRotationOrder order = KgeRotationOrder::kXYZ;
    KFbxLimitValues limits;
    KFbxAffineMatrix pre_rotation;
    KFbxAffineMatrix post_rotation;

    // Applies the inverse of the post-rotation, then the angles in their order, then the pre-rotation.
    KFbxAffineMatrix ToMatrix(const KFbxVector4& angles) const;
    KFbxVector4 ToEuler(KFbxAffineMatrix rotation) const;
};

// One pivot set made ready for evaluation, with the node's inherit type and limits.
struct KFbxTransformEvaluationRecord {
    bool has_rotation_offset = false;
    bool has_rotation_pivot = false;
    bool has_scaling_offset = false;
    bool has_scaling_pivot = false;
    bool rotation_space_for_limits_only = false;
    TransformInheritType inherit_type = TransformInheritType::kRrSs;
    KFbxLimitValues translation_limits;
    KFbxLimitValues scaling_limits{.min = {1.0, 1.0, 1.0}, .max = {1.0, 1.0, 1.0}};
    KFbxRotationSpace rotation_space;
    KFbxVector4 rotation_offset = kOriginPoint;
    KFbxVector4 rotation_pivot = kOriginPoint;
    KFbxVector4 scaling_offset = kOriginPoint;
    KFbxVector4 scaling_pivot = kOriginPoint;

    // Leaves the inherit type and the limits alone.
    void LoadPivotSet(const KFbxNodePivotSet& pivots);

    KFbxLimitValues& Limits(TransformChannel channel);
    const KFbxLimitValues& Limits(TransformChannel channel) const {
        return const_cast<KFbxTransformEvaluationRecord&>(*this).Limits(channel);
    }

    // The rotation that a node's angles stand for. Order, pre- and post-rotation count only while the
    // rotation limits are active and the rotation space isn't reserved for them.
    KFbxAffineMatrix LocalRotation(const KFbxVector4& angles) const;
    // Clamps the angles as they read in the rotation space, and answers them in the form they came in.
    KFbxVector4 ClampInRotationSpace(const KFbxVector4& angles) const;
};

// How far the pivots and offsets move a node with this local rotation and scaling.
KFbxVector4 KgeComputePivotOffset(const KFbxTransformEvaluationRecord& record,
                                  const KFbxAffineMatrix& rotation, const KFbxVector4& scaling);

// The scaling of a child in its own axes, which may carry shear.
KFbxAffineMatrix KgeComputeGlobalScaling(TransformInheritType type, const KFbxVector4& local_scaling,
                                         const KFbxAffineMatrix& local_rotation,
                                         const KFbxAffineMatrix& parent_global_scaling,
                                         const KFbxVector4& parent_local_scaling);

// Scaling, then rotation, then translation.
KFbxAffineMatrix KgeComposeTransformByMode(TransformInheritType type, const KFbxVector4& translation,
                                           const KFbxAffineMatrix& rotation, const KFbxAffineMatrix& scaling);

}  // namespace zntkit
