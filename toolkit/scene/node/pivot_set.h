#pragma once

#include "toolkit/core/math/vector.h"

namespace zntkit {

// A node has two pivot sets. Its properties fill the primary one, which is the one normally evaluated; only
// files before version 6 fill the secondary one.
enum class PivotSetId { kPrimary = 0, kSecondary = 1 };

enum class PivotState { kEnabled = 0, kDisabled = 1 };

// The values of "RotationOrder". The axis named first turns first. Any other value evaluates as kEulerXYZ.
enum class NodeRotationOrder {
    kEulerXYZ,
    kEulerXZY,
    kEulerYZX,
    kEulerYXZ,
    kEulerZXY,
    kEulerZYX,
    kSphericXYZ
};

// A node's pivots and offsets. Angles are X, Y, Z Euler angles in degrees, whatever the rotation order.
struct KFbxNodePivotSet {
    KFbxVector4 rotation_offset = kOriginPoint;
    KFbxVector4 rotation_pivot = kOriginPoint;
    KFbxVector4 pre_rotation = kOriginPoint;
    KFbxVector4 post_rotation = kOriginPoint;
    KFbxVector4 scaling_offset = kOriginPoint;
    KFbxVector4 scaling_pivot = kOriginPoint;
    // These three place the node's attribute alone; children and the node's own matrices ignore them.
    KFbxVector4 geometric_translation = kOriginPoint;
    KFbxVector4 geometric_rotation = kOriginPoint;
    KFbxVector4 geometric_scaling = kUnitScaling;
    NodeRotationOrder rotation_order = NodeRotationOrder::kEulerXYZ;
    bool rotation_space_for_limits_only = false;
    bool quaternion_interpolation = false;
};

// What a set without storage of its own reads.
inline constexpr KFbxNodePivotSet kDefaultPivotSet{};

}  // namespace zntkit
