// The properties of a node, in the order in which files list them.
#include "toolkit/object/property/property_setup.h"
#include "toolkit/scene/node/node.h"

namespace zntkit {
namespace {

constexpr KFbxDouble3 kZero{0.0, 0.0, 0.0};
constexpr KFbxDouble3 kOne{1.0, 1.0, 1.0};

struct LimitNames {
    const char* active;
    const char* min;
    const char* max;
    const char* min_active[3];
    const char* max_active[3];
};

constexpr LimitNames kTranslationLimitNames{"TranslationActive",
                                            "TranslationMin",
                                            "TranslationMax",
                                            {"TranslationMinX", "TranslationMinY", "TranslationMinZ"},
                                            {"TranslationMaxX", "TranslationMaxY", "TranslationMaxZ"}};
constexpr LimitNames kRotationLimitNames{"RotationActive",
                                         "RotationMin",
                                         "RotationMax",
                                         {"RotationMinX", "RotationMinY", "RotationMinZ"},
                                         {"RotationMaxX", "RotationMaxY", "RotationMaxZ"}};
constexpr LimitNames kScalingLimitNames{"ScalingActive",
                                        "ScalingMin",
                                        "ScalingMax",
                                        {"ScalingMinX", "ScalingMinY", "ScalingMinZ"},
                                        {"ScalingMaxX", "ScalingMaxY", "ScalingMaxZ"}};

// Settings for inverse-kinematics solvers. Files carry them, but nothing here reads them.
constexpr const char* kStiffnessNames[] = {"RotationStiffnessX", "RotationStiffnessY", "RotationStiffnessZ"};
constexpr const char* kDampingNames[] = {
    "MinDampRangeX",    "MinDampRangeY",    "MinDampRangeZ",    "MaxDampRangeX",    "MaxDampRangeY",
    "MaxDampRangeZ",    "MinDampStrengthX", "MinDampStrengthY", "MinDampStrengthZ", "MaxDampStrengthX",
    "MaxDampStrengthY", "MaxDampStrengthZ", "PreferedAngleX",   "PreferedAngleY",   "PreferedAngleZ",
};

void DeclareLimits(const PropertySetup& setup, KFbxNode::LimitProperties& limits, const LimitNames& names,
                   const KFbxDouble3& default_max) {
    setup.Declare(limits.active, names.active, DataType::kBool, false);
    setup.Declare(limits.min, names.min, DataType::kVector, kZero);
    setup.Declare(limits.max, names.max, DataType::kVector, default_max);
    for (int axis = 0; axis < 3; ++axis) {
        setup.Declare(limits.min_active[axis], names.min_active[axis], DataType::kBool, false);
    }
    for (int axis = 0; axis < 3; ++axis) {
        setup.Declare(limits.max_active[axis], names.max_active[axis], DataType::kBool, false);
    }
}

void DeclareNumbers(const PropertySetup& setup, std::span<const char* const> names) {
    for (const char* name : names) {
        setup.Declare(name, DataType::kNumber).Default(0.0);
    }
}

}  // namespace

bool KFbxNode::ConstructProperties(bool force) {
    KFbxTakeNodeContainer::ConstructProperties(force);
    const PropertySetup setup(*this, force);

    setup.Declare(QuaternionInterpolate, "QuaternionInterpolate", DataType::kBool, false);
    setup.Declare(RotationOffset, "RotationOffset", DataType::kVector, kZero);
    setup.Declare(RotationPivot, "RotationPivot", DataType::kVector, kZero);
    setup.Declare(ScalingOffset, "ScalingOffset", DataType::kVector, kZero);
    setup.Declare(ScalingPivot, "ScalingPivot", DataType::kVector, kZero);
    DeclareLimits(setup, TranslationLimits, kTranslationLimitNames, kZero);

    setup.Declare(RotationOrder, "RotationOrder", DataType::kEnum, NodeRotationOrder::kEulerXYZ)
        .Items({"Euler XYZ", "Euler XZY", "Euler YZX", "Euler YXZ", "Euler ZXY", "Euler ZYX", "Spheric XYZ"});
    setup.Declare(RotationSpaceForLimitOnly, "RotationSpaceForLimitOnly", DataType::kBool, false);
    DeclareNumbers(setup, kStiffnessNames);
    setup.Declare("AxisLen", DataType::kNumber).Default(10.0);
    setup.Declare(PreRotation, "PreRotation", DataType::kVector, kZero);
    setup.Declare(PostRotation, "PostRotation", DataType::kVector, kZero);
    DeclareLimits(setup, RotationLimits, kRotationLimitNames, kZero);

    setup.Declare(InheritType, "InheritType", DataType::kEnum, TransformInheritType::kRrSs)
        .Items({"RrSs", "RSrs", "Rrs"});
    DeclareLimits(setup, ScalingLimits, kScalingLimitNames, kOne);

    setup.Declare(GeometricTranslation, "GeometricTranslation", DataType::kVector, kZero);
    setup.Declare(GeometricRotation, "GeometricRotation", DataType::kVector, kZero);
    setup.Declare(GeometricScaling, "GeometricScaling", DataType::kVector, kOne);
    DeclareNumbers(setup, kDampingNames);

    setup.Declare(LookAtProperty, "LookAtProperty", DataType::kObject);
    setup.Declare(UpVectorProperty, "UpVectorProperty", DataType::kObject);
    setup.Declare(Show, "Show", DataType::kBool, true);
    setup.Declare("NegativePercentShapeSupport", DataType::kBool).Default(true);
    setup.Declare(DefaultAttributeIndex, "DefaultAttributeIndex", DataType::kInteger, -1);

    constexpr PropertyFlags kAnimatable = PropertyFlag::kAnimatableChannel;
    setup.Declare(LclTranslation, "Lcl Translation", DataType::kLclTranslation, kZero, kAnimatable);
    setup.Declare(LclRotation, "Lcl Rotation", DataType::kLclRotation, kZero, kAnimatable);
    setup.Declare(LclScaling, "Lcl Scaling", DataType::kLclScaling, kOne, kAnimatable);
    setup.Declare(Visibility, "Visibility", DataType::kVisibility, 1.0, kAnimatable);
    return true;
}

}  // namespace zntkit
