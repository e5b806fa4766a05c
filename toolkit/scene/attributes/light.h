#pragma once

#include "toolkit/scene/attributes/node_attribute.h"

namespace zntkit {

enum class LightKind { kPoint, kInfinite, kSpot };
enum class LightDecay { kNone, kLinear, kQuadratic, kCubic };

// A light source. Its colour is the attribute's "Color", white by default.
class KFbxLight : public KFbxNodeAttribute {
    ZNT_OBJECT(KFbxLight)

    TypedProperty<LightKind> LightType;
    TypedProperty<bool> CastLightOnObject, DrawVolumetricLight, DrawGroundProjection;
    TypedProperty<bool> DrawFrontFacingVolumetricLight;
    TypedProperty<double> Intensity, HotSpot, ConeAngle, Fog;
    TypedProperty<LightDecay> DecayType;
    TypedProperty<double> DecayStart;
    TypedProperty<KString> FileName;
    TypedProperty<bool> EnableNearAttenuation, EnableFarAttenuation;
    TypedProperty<double> NearAttenuationStart, NearAttenuationEnd, FarAttenuationStart, FarAttenuationEnd;
    TypedProperty<bool> CastShadows;
    TypedProperty<KFbxDouble3> ShadowColor;

    // Every property back to its default.
    void Reset();
    // Copies the names, the takes and all property values.
    KFbxLight& Copy(const KFbxLight& other);
    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;

    AttributeType GetAttributeType() const override { return AttributeType::kLight; }
    KString GetTypeName() const override { return "Light"; }
    KStringList GetTypeFlags() const override { return {"Light"}; }

protected:
    bool ConstructProperties(bool force) override;
};

}  // namespace zntkit
