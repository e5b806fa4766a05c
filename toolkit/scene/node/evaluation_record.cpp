/*
 * Computes the pieces of a node's transform: its rotation, its limited angles, the shift that
 * pivots cause and the scaling passed down from the parent. LoadPivotSet prepares a record, whose
 * flags then decide which pivot terms take part. KgeComputeGlobalScaling gives a scaling in the
 * child's own axes, and KgeComposeTransformByMode joins it to a rotation and must be given the
 * same inherit type. In the matrix products the right-hand factor acts first, and the translation
 * sits in row 3.
 */
#include "toolkit/scene/node/evaluation_record.h"

namespace zntkit {
namespace {

bool IsNonZero(const KFbxVector4& v) {
    return !KFbxVector4EqualXYZ(v, kZeroVector);
}

KgeRotationOrder ToEulerOrder(NodeRotationOrder order) {
    if (order < NodeRotationOrder::kEulerXYZ || order > NodeRotationOrder::kSphericXYZ)
        return KgeRotationOrder::kXYZ;
    // Relies on KgeRotationOrder placing the matching orders at even values: the order with value
    // 2 becomes 4.
    return static_cast<KgeRotationOrder>(2 * static_cast<int>(order));
}

KFbxAffineMatrix RotationXYZ(const KFbxVector4& angles) {
    KFbxAffineMatrix rotation;
    KFbxGeneralMatrixSetEulerXYZ(rotation, angles.x, angles.y, angles.z);
    return rotation;
}

KFbxVector4 AnglesXYZ(const KFbxAffineMatrix& rotation) {
    KFbxVector4 angles;
    return KFbxGeneralMatrixGetEulerXYZ(angles, rotation);
}

// The scaling by `factors`, then `m`.
KFbxAffineMatrix ScaleRows(KFbxAffineMatrix m, const KFbxVector4& factors) {
    // Row r is the image of axis r, so scaling it acts before m; the translation row stays as it
    // is.
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            m[r][c] *= factors[r];
        }
    }
    return m;
}

// A collapsed axis can't be divided out again.
double ReciprocalOrOne(double scale) {
    return scale == 0.0 ? 1.0 : 1.0 / scale;
}

bool KeepsShear(TransformInheritType type) {
    return type == TransformInheritType::kRSrs || type == TransformInheritType::kRrs;
}

}  // namespace

bool KFbxLimitValues::AnyLimitActive() const {
    return min_active[0] || min_active[1] || min_active[2] || max_active[0] || max_active[1] || max_active[2];
}

KFbxVector4 KFbxLimitValues::Clamp(KFbxVector4 value) const {
    for (int axis = 0; axis < 3; ++axis) {
        if (min_active[axis] && min[axis] > value[axis]) value[axis] = min[axis];
        // Tested after the minimum, on the updated value: with minimum 10 and maximum 5, a value
        // of 7 goes to 10 and then to 5.
        if (max_active[axis] && value[axis] > max[axis]) value[axis] = max[axis];
    }
    return value;
}

KFbxAffineMatrix KFbxRotationSpace::ToMatrix(const KFbxVector4& angles) const {
    KFbxAffineMatrix rotation;
    KgeEulerToMatrixWithOrder(order, rotation, angles);
    if (has_pre_rotation) KgeAffineMultiply3x3(rotation, pre_rotation, rotation);
    if (has_post_rotation) KgeAffineMultiply3x3(rotation, rotation, post_rotation.Transpose());
    return rotation;
}

KFbxVector4 KFbxRotationSpace::ToEuler(KFbxAffineMatrix rotation) const {
    // Undoes ToMatrix from the outside in: the inverse of the pre-rotation cancels the last step,
    // and the post-rotation cancels the first.
    if (has_pre_rotation) KgeAffineMultiply3x3Transposed(rotation, pre_rotation, rotation);
    if (has_post_rotation) KgeAffineMultiply3x3(rotation, rotation, post_rotation);
    KFbxVector4 angles;
    return KgeMatrixToEulerWithOrder(order, angles, rotation);
}

void KFbxTransformEvaluationRecord::LoadPivotSet(const KFbxNodePivotSet& pivots) {
    rotation_offset = pivots.rotation_offset;
    rotation_pivot = pivots.rotation_pivot;
    scaling_offset = pivots.scaling_offset;
    scaling_pivot = pivots.scaling_pivot;
    // The offset computation tests these flags and not the vectors, so a vector changed later
    // needs its flag changed too.
    has_rotation_offset = IsNonZero(rotation_offset);
    has_rotation_pivot = IsNonZero(rotation_pivot);
    has_scaling_offset = IsNonZero(scaling_offset);
    has_scaling_pivot = IsNonZero(scaling_pivot);
    rotation_space_for_limits_only = pivots.rotation_space_for_limits_only;

    KFbxRotationSpace& space = rotation_space;
    space.order = ToEulerOrder(pivots.rotation_order);
    space.has_pre_rotation = IsNonZero(pivots.pre_rotation);
    space.has_post_rotation = IsNonZero(pivots.post_rotation);
    space.pre_rotation = space.has_pre_rotation ? RotationXYZ(pivots.pre_rotation) : kIdentityMatrix;
    space.post_rotation = space.has_post_rotation ? RotationXYZ(pivots.post_rotation) : kIdentityMatrix;
}

KFbxLimitValues& KFbxTransformEvaluationRecord::Limits(TransformChannel channel) {
    switch (channel) {
        case TransformChannel::kRotation: return rotation_space.limits;
        case TransformChannel::kScaling: return scaling_limits;
        default: return translation_limits;
    }
}

KFbxAffineMatrix KFbxTransformEvaluationRecord::LocalRotation(const KFbxVector4& angles) const {
    const bool in_space = rotation_space.limits.active && !rotation_space_for_limits_only;
    return in_space ? rotation_space.ToMatrix(angles) : RotationXYZ(angles);
}

KFbxVector4 KFbxTransformEvaluationRecord::ClampInRotationSpace(const KFbxVector4& angles) const {
    const KFbxRotationSpace& space = rotation_space;
    const KFbxAffineMatrix rotation = LocalRotation(angles);
    // Going through a matrix drops whole turns, so a turn plus 10 degrees about x is clamped as
    // 10.
    if (!space.limits.active) return AnglesXYZ(RotationXYZ(space.limits.Clamp(AnglesXYZ(rotation))));

    // The limits are meant for angles in the rotation space, so the rotation is expressed there,
    // clamped and turned back into a matrix.
    const KFbxAffineMatrix clamped = space.ToMatrix(space.limits.Clamp(space.ToEuler(rotation)));
    // LocalRotation reads angles in this same form, so the result can stand in for the input.
    return rotation_space_for_limits_only ? AnglesXYZ(clamped) : space.ToEuler(clamped);
}

KFbxVector4 KgeComputePivotOffset(const KFbxTransformEvaluationRecord& record,
                                  const KFbxAffineMatrix& rotation, const KFbxVector4& scaling) {
    KFbxVector4 offset;
    if (record.has_scaling_pivot) {
        const KFbxVector4& pivot = record.scaling_pivot;
        // Keeps the scaling pivot in place: at x = 10, a scale of 2 would move it to 20, so the
        // offset is -10.
        offset = {(1.0 - scaling.x) * pivot.x, (1.0 - scaling.y) * pivot.y, (1.0 - scaling.z) * pivot.z};
    }
    if (record.has_scaling_offset) offset += record.scaling_offset;
    if (record.has_rotation_pivot) {
        // Turns about the rotation pivot: for a pivot at x = 1, half a turn about z takes a zero
        // offset to x = 2.
        offset = rotation.MultT(offset - record.rotation_pivot) + record.rotation_pivot;
    } else if (record.has_scaling_offset || record.has_scaling_pivot) {
        offset = rotation.MultT(offset);
    }
    if (record.has_rotation_offset) offset += record.rotation_offset;
    offset.w = 0.0;
    return offset;
}

KFbxAffineMatrix KgeComputeGlobalScaling(TransformInheritType type, const KFbxVector4& local_scaling,
                                         const KFbxAffineMatrix& local_rotation,
                                         const KFbxAffineMatrix& parent_global_scaling,
                                         const KFbxVector4& parent_local_scaling) {
    KFbxAffineMatrix scaling;
    if (!KeepsShear(type)) {
        for (int axis = 0; axis < 3; ++axis) {
            // Entries off the diagonal of the parent's scaling are ignored here; 2 in the parent
            // and 3 in the child give 6.
            scaling[axis][axis] = parent_global_scaling[axis][axis] * local_scaling[axis];
        }
        return scaling;
    }

    KFbxAffineMatrix inherited = parent_global_scaling;
    if (type == TransformInheritType::kRrs) {
        const KFbxVector4& own = parent_local_scaling;
        // Divides out the parent's own scaling, which acts first within its global scaling: 6 with
        // an own scale of 2 leaves 3.
        inherited =
            ScaleRows(inherited, {ReciprocalOrOne(own.x), ReciprocalOrOne(own.y), ReciprocalOrOne(own.z)});
    }
    KgeAffineMultiply3x3(scaling, inherited, ScaleRows(local_rotation, local_scaling));
    // The product above contains the local rotation. It is taken out here because composing
    // multiplies a rotation in again.
    KgeAffineMultiply3x3Transposed(scaling, local_rotation, scaling);
    return scaling;
}

KFbxAffineMatrix KgeComposeTransformByMode(TransformInheritType type, const KFbxVector4& translation,
                                           const KFbxAffineMatrix& rotation,
                                           const KFbxAffineMatrix& scaling) {
    KFbxAffineMatrix transform;
    if (KeepsShear(type)) {
        KgeAffineMultiply3x3(transform, rotation, scaling);
    } else {
        transform = ScaleRows(rotation, {scaling[0][0], scaling[1][1], scaling[2][2]});
    }
    transform[3] = {translation.x, translation.y, translation.z, 1.0};
    return transform;
}

}  // namespace zntkit
