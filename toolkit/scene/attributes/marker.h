#pragma once

#include "toolkit/scene/attributes/node_attribute.h"

namespace zntkit {

enum class MarkerType { kStandard, kOptical, kFKEffector, kIKEffector };
enum class MarkerLook { kCube, kHardCross, kLightCross, kSphere };

// A marker of motion capture or of a kinematics set-up, red by default.
class KFbxMarker : public KFbxNodeAttribute {
    ZNT_OBJECT(KFbxMarker)

    TypedProperty<MarkerLook> Look;
    TypedProperty<double> Size;
    TypedProperty<bool> ShowLabel;
    TypedProperty<KFbxDouble3> IKPivot;

    // Swaps the properties that go with the type: "Occlusion" for an optical marker, "IK Reach Translation"
    // and "IK Reach Rotation" for an IK effector.
    void SetType(MarkerType type);
    MarkerType GetType() const { return type_; }

    // Only an IK effector has these; for any other marker they answer 0 and set nothing.
    double GetDefaultIKReachTranslation() const;
    double GetDefaultIKReachRotation() const;
    void SetDefaultIKReachTranslation(double reach);
    void SetDefaultIKReachRotation(double reach);

    // Copies the type without the properties that go with it, and all else but the IK pivot.
    KFbxMarker& Copy(const KFbxMarker& other);
    // A copy has no name.
    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;

    AttributeType GetAttributeType() const override { return AttributeType::kMarker; }
    KString GetTypeName() const override;
    KStringList GetTypeFlags() const override { return {"Marker"}; }

protected:
    void Construct(const KFbxObject* source) override;
    bool ConstructProperties(bool force) override;

private:
    TypedProperty<double> FindIKProperty(const char* name) const;

    MarkerType type_ = MarkerType::kStandard;
};

}  // namespace zntkit
