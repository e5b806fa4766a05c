// The constraints that tie a node to other nodes.
#pragma once

#include <array>

#include "toolkit/scene/constraints/constraint.h"

namespace zntkit {

// One switch each for X, Y and Z.
using AxisSwitches = std::array<TypedProperty<bool>, 3>;

// What the constraints on a single channel of a node's transform have in common.
class ChannelConstraint : public KFbxConstraint {
public:
    TypedProperty<bool> Active, Lock;
    KFbxPropertyHandle ConstrainedObject, Source;
    AxisSwitches Affect;
    // Named after the channel: "Translation", "Rotation" or "Scaling".
    TypedProperty<KFbxDouble3> Offset;
    TypedProperty<double> Weight;

    void SetOffset(const KFbxVector4& offset) override { Offset.Set(offset.ToDouble3()); }

protected:
    bool DeclareProperties(const char* offset_name, bool force);
};

// Makes a node follow the positions of its sources.
class KFbxConstraintPosition : public ChannelConstraint {
    ZNT_OBJECT(KFbxConstraintPosition)

    ConstraintType GetConstraintType() const override { return ConstraintType::kPosition; }
    KString GetTypeName() const override { return "Position From Positions"; }
    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;

protected:
    bool ConstructProperties(bool force) override { return DeclareProperties("Translation", force); }
};

// Makes a node follow the rotations of its sources.
class KFbxConstraintRotation : public ChannelConstraint {
    ZNT_OBJECT(KFbxConstraintRotation)

    ConstraintType GetConstraintType() const override { return ConstraintType::kRotation; }
    KString GetTypeName() const override { return "Rotation From Rotations"; }
    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;

protected:
    bool ConstructProperties(bool force) override { return DeclareProperties("Rotation", force); }
};

// Makes a node follow the scales of its sources.
class KFbxConstraintScale : public ChannelConstraint {
    ZNT_OBJECT(KFbxConstraintScale)

    ConstraintType GetConstraintType() const override { return ConstraintType::kScale; }
    KString GetTypeName() const override { return "Scale From Scales"; }
    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;

protected:
    bool ConstructProperties(bool force) override { return DeclareProperties("Scaling", force); }
};

// Makes a node behave as a child of its sources.
class KFbxConstraintParent : public KFbxConstraint {
    ZNT_OBJECT(KFbxConstraintParent)

    // Files add two properties for each source, named after it and ending in these.
    static constexpr char kTranslationOffsetSuffix[] = ".Offset T";
    static constexpr char kRotationOffsetSuffix[] = ".Offset R";

    TypedProperty<bool> Active, Lock;
    KFbxPropertyHandle ConstrainedObject, Source;
    AxisSwitches AffectTranslation, AffectRotation, AffectScaling;
    TypedProperty<double> Weight;

    // Does nothing unless the source's rotation offset property exists already.
    void SetRotationOffset(const KFbxObject* source, const KFbxVector4& offset);

    ConstraintType GetConstraintType() const override { return ConstraintType::kParent; }
    KString GetTypeName() const override { return "Parent-Child"; }
    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;

protected:
    bool ConstructProperties(bool force) override;
};

// A chain from a first to an end joint that reaches for an effector.
class KFbxConstraintSingleChainIK : public KFbxConstraint {
    ZNT_OBJECT(KFbxConstraintSingleChainIK)

    TypedProperty<bool> Active, Lock;
    KFbxPropertyHandle FirstJoint, EndJoint, Effector, PoleVectorObject;
    // Enumerations without items: they keep the file's number.
    KFbxPropertyHandle SolverType, PoleVectorType, EvaluateTSAnim;
    TypedProperty<KFbxDouble3> PoleVector;
    TypedProperty<double> Twist, Weight;

    ConstraintType GetConstraintType() const override { return ConstraintType::kSingleChainIK; }
    KString GetTypeName() const override { return "Single Chain IK"; }
    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;

protected:
    bool ConstructProperties(bool force) override;
};

// Points a node at a target.
class KFbxConstraintAim : public KFbxConstraint {
    ZNT_OBJECT(KFbxConstraintAim)

    KFbxPropertyHandle ConstrainedObject, AimAtObject, WorldUpObject;
    // An enumeration without items: it keeps the file's number.
    KFbxPropertyHandle WorldUpType;
    TypedProperty<bool> Active, Lock;
    TypedProperty<double> Weight;
    TypedProperty<KFbxDouble3> RotationOffset, WorldUpVector, UpVector, AimVector;
    AxisSwitches Affect;

    void SetOffset(const KFbxVector4& offset) override { RotationOffset.Set(offset.ToDouble3()); }

    ConstraintType GetConstraintType() const override { return ConstraintType::kAim; }
    KString GetTypeName() const override { return "Aim"; }
    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;

protected:
    bool ConstructProperties(bool force) override;
};

}  // namespace zntkit
