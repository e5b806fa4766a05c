/*
 * Gives each kind of node constraint its properties, binding the public members to property names,
 * data types and starting values. Every ConstructProperties passes its force flag to a
 * PropertySetup, through which the shared helpers also declare. The Clone overrides hand over to
 * CloneConstraint, which takes the concrete class from the argument and yields null for anything
 * but a copy.
 */
#include "toolkit/scene/constraints/node_constraints.h"

#include <string>

#include "toolkit/object/property/property_setup.h"

namespace zntkit {
namespace {

constexpr PropertyFlags kAnimatable = PropertyFlag::kAnimatableChannel;

void DeclareActiveAndLock(const PropertySetup& setup, TypedProperty<bool>& active,
                          TypedProperty<bool>& lock) {
    setup.Declare(active, "Active", DataType::kBool, true);
    setup.Declare(lock, "Lock", DataType::kBool, false);
}

void DeclareWeight(const PropertySetup& setup, TypedProperty<double>& weight) {
    setup.Declare(weight, "Weight", DataType::kWeight, 100.0, kAnimatable);
}

// Appends the axis letter to the stem, so "AffectRotation" yields "AffectRotationX",
// "AffectRotationY" and "AffectRotationZ". The array order X, Y, Z must match these names. Each
// joined string lives only until its Declare call ends.
void DeclareSwitches(const PropertySetup& setup, AxisSwitches& switches, const std::string& stem, bool on) {
    setup.Declare(switches[0], (stem + 'X').c_str(), DataType::kBool, on);
    setup.Declare(switches[1], (stem + 'Y').c_str(), DataType::kBool, on);
    setup.Declare(switches[2], (stem + 'Z').c_str(), DataType::kBool, on);
}

}  // namespace

// The position, rotation and scale constraints differ only in offset_name; the same Offset member
// is bound to "Translation", "Rotation" or "Scaling".
bool ChannelConstraint::DeclareProperties(const char* offset_name, bool force) {
    const PropertySetup setup(*this, force);
    DeclareActiveAndLock(setup, Active, Lock);
    setup.Declare(ConstrainedObject, "Constrained Object", DataType::kObject);
    setup.Declare(Source, "Source", DataType::kObject);
    DeclareSwitches(setup, Affect, "Affect", true);
    setup.Declare(Offset, offset_name, DataType::kVector, {0, 0, 0}, kAnimatable);
    DeclareWeight(setup, Weight);
    return true;
}

KFbxObject* KFbxConstraintPosition::Clone(KFbxObject* container, CloneType type) const {
    return CloneConstraint(*this, container, type);
}

KFbxObject* KFbxConstraintRotation::Clone(KFbxObject* container, CloneType type) const {
    return CloneConstraint(*this, container, type);
}

KFbxObject* KFbxConstraintScale::Clone(KFbxObject* container, CloneType type) const {
    return CloneConstraint(*this, container, type);
}

// The two object properties have other names here than in the channel constraints, down to the
// small "o" in "object", so a lookup by name must use the exact text for this class.
bool KFbxConstraintParent::ConstructProperties(bool force) {
    const PropertySetup setup(*this, force);
    DeclareActiveAndLock(setup, Active, Lock);
    setup.Declare(ConstrainedObject, "Constrained object (Child)", DataType::kObject);
    setup.Declare(Source, "Source (Parent)", DataType::kObject);
    DeclareSwitches(setup, AffectTranslation, "AffectTranslation", true);
    DeclareSwitches(setup, AffectRotation, "AffectRotation", true);
    // Scaling starts switched off, while translation and rotation start on.
    DeclareSwitches(setup, AffectScaling, "AffectScaling", false);
    DeclareWeight(setup, Weight);
    return true;
}

void KFbxConstraintParent::SetRotationOffset(const KFbxObject* source, const KFbxVector4& offset) {
    if (!source) return;
    // A source named "Hips" leads to the property "Hips.Offset R". The name is read at each call,
    // so it must match the one under which the property was added.
    const KString name = source->GetNameString() + kRotationOffsetSuffix;
    RootProperty.FindChild(name.CStr()).Set(offset.ToDouble4());
}

KFbxObject* KFbxConstraintParent::Clone(KFbxObject* container, CloneType type) const {
    return CloneConstraint(*this, container, type);
}

bool KFbxConstraintSingleChainIK::ConstructProperties(bool force) {
    const PropertySetup setup(*this, force);
    DeclareActiveAndLock(setup, Active, Lock);
    setup.Declare(FirstJoint, "First Joint", DataType::kObject);
    setup.Declare(EndJoint, "End Joint", DataType::kObject);
    setup.Declare(Effector, "Effector", DataType::kObject);
    setup.Declare(PoleVectorObject, "Pole Vector Object", DataType::kObject);
    setup.Declare(SolverType, "SolverType", DataType::kEnum);
    setup.Declare(PoleVectorType, "PoleVectorType", DataType::kEnum);
    setup.Declare(EvaluateTSAnim, "EvaluateTSAnim", DataType::kEnum);
    // The pole vector starts along Y and can be animated, as can the twist and the weight; the
    // solver settings above are declared without that flag.
    setup.Declare(PoleVector, "PoleVector", DataType::kVector, {0, 1, 0}, kAnimatable);
    setup.Declare(Twist, "Twist", DataType::kNumber, 0.0, kAnimatable);
    DeclareWeight(setup, Weight);
    return true;
}

KFbxObject* KFbxConstraintSingleChainIK::Clone(KFbxObject* container, CloneType type) const {
    return CloneConstraint(*this, container, type);
}

// Starts with the aim vector along X and both up vectors along Y, so the aim and up directions are
// perpendicular by default.
bool KFbxConstraintAim::ConstructProperties(bool force) {
    const PropertySetup setup(*this, force);
    setup.Declare(ConstrainedObject, "Constrained Object", DataType::kObject);
    setup.Declare(AimAtObject, "Aim At Object", DataType::kObject);
    setup.Declare(WorldUpObject, "World Up Object", DataType::kObject);
    setup.Declare(WorldUpType, "WorldUpType", DataType::kEnum);
    DeclareActiveAndLock(setup, Active, Lock);
    DeclareWeight(setup, Weight);
    // This is the property that SetOffset writes for an aim constraint.
    setup.Declare(RotationOffset, "RotationOffset", DataType::kVector, {0, 0, 0}, kAnimatable);
    setup.Declare(WorldUpVector, "WorldUpVector", DataType::kVector, {0, 1, 0}, kAnimatable);
    setup.Declare(UpVector, "UpVector", DataType::kVector, {0, 1, 0}, kAnimatable);
    setup.Declare(AimVector, "AimVector", DataType::kVector, {1, 0, 0}, kAnimatable);
    DeclareSwitches(setup, Affect, "Affect", true);
    return true;
}

KFbxObject* KFbxConstraintAim::Clone(KFbxObject* container, CloneType type) const {
    return CloneConstraint(*this, container, type);
}

}  // namespace zntkit
