#pragma once

#include "toolkit/scene/attributes/node_attribute.h"

namespace zntkit {

enum class SkeletonType { kRoot, kLimb, kLimbNode, kEffector };

// A bone. Only limbs and limb nodes have a colour.
class KFbxSkeleton : public KFbxNodeAttribute {
    ZNT_OBJECT(KFbxSkeleton)

    TypedProperty<double> Size, LimbLength;

    static constexpr double GetSizeDefaultValue() { return 100.0; }
    static constexpr double GetLimbLengthDefaultValue() { return 1.0; }
    static constexpr KFbxColor GetLimbNodeColorDefaultValue() { return KFbxColor(kDefaultColor); }

    void SetSkeletonType(SkeletonType type);
    SkeletonType GetSkeletonType() const { return type_; }
    // False for a type without a colour.
    bool SetLimbNodeColor(const KFbxColor& color);

    // Back to a root with the default values.
    void Reset();
    // Copies the type and the values that matter to it.
    KFbxSkeleton& Copy(const KFbxSkeleton& other);
    // A clone has no name.
    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;

    AttributeType GetAttributeType() const override { return AttributeType::kSkeleton; }
    KString GetTypeName() const override;
    KStringList GetTypeFlags() const override;

protected:
    void Construct(const KFbxObject* source) override;
    bool ConstructProperties(bool force) override;

private:
    bool HasColor() const { return type_ == SkeletonType::kLimb || type_ == SkeletonType::kLimbNode; }

    SkeletonType type_ = SkeletonType::kRoot;
};

}  // namespace zntkit
