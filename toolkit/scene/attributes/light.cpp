/*
 * Sets up, resets and copies the properties of a light. One list of declarations serves two ends:
 * run with a PropertySetup it declares the properties, and run with a DefaultRestorer it only sets
 * their values. A default changed in that list therefore changes for new lights and for Reset
 * alike.
 */
#include "toolkit/scene/attributes/light.h"

#include "toolkit/object/property/property_setup.h"

namespace zntkit {
namespace {

// Takes the place of a PropertySetup to store just the defaults, as any caller would set them.
struct DefaultRestorer {
    // The parameters have to accept the same calls as PropertySetup's Declare, since one template
    // makes both. Name, type and flags are ignored because the property has them already.
    template <class T>
    const DefaultRestorer& Declare(TypedProperty<T>& member, const char* /*name*/, DataType /*type*/,
                                   const PropertySetup::DefaultOf<T>& value,
                                   PropertyFlags /*flags*/ = 0) const {
        member.Set(value);
        return *this;
    }
    // Does nothing, as a reset leaves the enum's labels alone; it is here so that the chained
    // calls compile.
    void Items(std::initializer_list<const char*> /*items*/) const {}
};

// Setup needs a Declare whose result has Items. A property left out of this list is neither
// declared by ConstructProperties nor put back by Reset.
template <class Setup>
void DeclareProperties(const Setup& setup, KFbxLight& l) {
    constexpr PropertyFlags kAnimatable = PropertyFlag::kAnimatableChannel;
    // The labels follow the order of LightKind: kSpot has the value 2 and so goes with "Spot
    // Light".
    setup.Declare(l.LightType, "LightType", DataType::kEnum, LightKind::kPoint)
        .Items({"Point Light", "Infinite Light", "Spot Light"});
    setup.Declare(l.CastLightOnObject, "CastLightOnObject", DataType::kBool, true);
    setup.Declare(l.DrawVolumetricLight, "DrawVolumetricLight", DataType::kBool, true);
    setup.Declare(l.DrawGroundProjection, "DrawGroundProjection", DataType::kBool, true);
    setup.Declare(l.DrawFrontFacingVolumetricLight, "DrawFrontFacingVolumetricLight", DataType::kBool, false);
    // Color belongs to the base class, which declares it first with a grey of 0.8; this call comes
    // later and makes it white.
    setup.Declare(l.Color, "Color", DataType::kColor, {1.0, 1.0, 1.0}, kAnimatable);
    setup.Declare(l.Intensity, "Intensity", DataType::kNumber, 100.0, kAnimatable);
    setup.Declare(l.HotSpot, "HotSpot", DataType::kNumber, 0.0, kAnimatable);
    setup.Declare(l.ConeAngle, "Cone angle", DataType::kNumber, 45.0, kAnimatable);
    setup.Declare(l.Fog, "Fog", DataType::kNumber, 50.0, kAnimatable);
    setup.Declare(l.DecayType, "DecayType", DataType::kEnum, LightDecay::kNone)
        .Items({"None", "Linear", "Quadratic", "Cubic"});
    setup.Declare(l.DecayStart, "DecayStart", DataType::kNumber, 0.0, kAnimatable);
    setup.Declare(l.FileName, "FileName", DataType::kString, "");
    setup.Declare(l.EnableNearAttenuation, "EnableNearAttenuation", DataType::kBool, false);
    setup.Declare(l.NearAttenuationStart, "NearAttenuationStart", DataType::kNumber, 0.0, kAnimatable);
    setup.Declare(l.NearAttenuationEnd, "NearAttenuationEnd", DataType::kNumber, 0.0, kAnimatable);
    setup.Declare(l.EnableFarAttenuation, "EnableFarAttenuation", DataType::kBool, false);
    setup.Declare(l.FarAttenuationStart, "FarAttenuationStart", DataType::kNumber, 0.0, kAnimatable);
    setup.Declare(l.FarAttenuationEnd, "FarAttenuationEnd", DataType::kNumber, 0.0, kAnimatable);
    setup.Declare(l.CastShadows, "CastShadows", DataType::kBool, false);
    setup.Declare(l.ShadowColor, "ShadowColor", DataType::kColor, {0.0, 0.0, 0.0}, kAnimatable);
}

}  // namespace

bool KFbxLight::ConstructProperties(bool force) {
    KFbxNodeAttribute::ConstructProperties(force);
    DeclareProperties(PropertySetup(*this, force), *this);
    return true;
}

void KFbxLight::Reset() {
    DeclareProperties(DefaultRestorer(), *this);
}

KFbxLight& KFbxLight::Copy(const KFbxLight& other) {
    if (&other != this) {
        KFbxNodeAttribute::Copy(other);
        // Works on the properties as a whole, so a property added to the light needs no line of
        // its own here.
        CopyPropertiesFrom(other);
    }
    return *this;
}

KFbxObject* KFbxLight::Clone(KFbxObject* container, CloneType type) const {
    return CloneObject(*this, container, type, [&](KFbxLight& clone) {
        // Only a copy takes over the values here; for an instance nothing is added to what
        // CloneObject does.
        if (type == CloneType::kCopy) clone.Copy(*this);
    });
}

}  // namespace zntkit
