/*
 * Manages a skeleton's type together with its size, limb length and colour. The type decides which
 * of these count: the limb length is copied only for a limb, and the colour can be set only if
 * HasColor agrees. Changes of type should go through SetSkeletonType, which also updates whether
 * the colour is saved.
 */
#include "toolkit/scene/attributes/skeleton.h"

#include "toolkit/object/property/property_setup.h"

namespace zntkit {

bool KFbxSkeleton::ConstructProperties(bool force) {
    KFbxNodeAttribute::ConstructProperties(force);
    const PropertySetup setup(*this, force);
    setup.Declare(Size, "Size", DataType::kNumber, GetSizeDefaultValue());
    setup.Declare(LimbLength, "LimbLength", DataType::kNumber, GetLimbLengthDefaultValue());
    LimbLength.ModifyFlag(PropertyFlag::kHidden, true);
    return true;
}

void KFbxSkeleton::Construct(const KFbxObject* source) {
    KFbxNodeAttribute::Construct(source);
    if (!source) Reset();
}

void KFbxSkeleton::SetSkeletonType(SkeletonType type) {
    type_ = type;
    Color.ModifyFlag(PropertyFlag::kNotSavable, !HasColor());
}

bool KFbxSkeleton::SetLimbNodeColor(const KFbxColor& color) {
    // The refusal leaves the old colour in place.
    if (!HasColor()) return false;
    Color.Set(color.ToDouble3());
    return true;
}

void KFbxSkeleton::Reset() {
    SetSkeletonType(SkeletonType::kRoot);
    Color.Set(GetLimbNodeColorDefaultValue().ToDouble3());
    Size.Set(GetSizeDefaultValue());
    LimbLength.Set(GetLimbLengthDefaultValue());
}

KFbxSkeleton& KFbxSkeleton::Copy(const KFbxSkeleton& other) {
    if (&other == this) return *this;
    // What the steps below skip is thus left at its default: a copied kLimbNode, for example, gets
    // the default LimbLength whatever the source holds.
    Reset();
    // Has to come before the test of type_ below.
    SetSkeletonType(other.type_);
    Size.Set(other.Size.Get());
    if (type_ == SkeletonType::kLimb) LimbLength.Set(other.LimbLength.Get());
    // GetColor clamps, so a component of 1.5 arrives as 1.0.
    SetLimbNodeColor(other.GetColor());
    return *this;
}

KFbxObject* KFbxSkeleton::Clone(KFbxObject* container, CloneType type) const {
    return CloneObject(*this, "", container, type, [&](KFbxSkeleton& clone) {
        clone.type_ = type_;
        if (type == CloneType::kCopy) clone.Copy(*this);
    });
}

// An effector shares its name with a root, so the name alone can't tell the two apart.
KString KFbxSkeleton::GetTypeName() const {
    switch (type_) {
        case SkeletonType::kRoot:
        case SkeletonType::kEffector: return "Root";
        case SkeletonType::kLimb: return "Limb";
        case SkeletonType::kLimbNode: return "LimbNode";
    }
    // Reached only if type_ holds a value outside the enum.
    return "";
}

KStringList KFbxSkeleton::GetTypeFlags() const {
    switch (type_) {
        case SkeletonType::kRoot:
        case SkeletonType::kEffector: return {"Null", "Skeleton", "Root"};
        case SkeletonType::kLimb:
        case SkeletonType::kLimbNode: return {"Skeleton"};
    }
    return {};
}

}  // namespace zntkit
