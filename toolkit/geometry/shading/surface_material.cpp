/*
 * Declares the properties of the material classes with their defaults, and copies, clones and
 * compares materials through them. ConstructProperties runs from the base class down, each level
 * adding its own properties and adjusting the shading model. All the classes here share one Copy,
 * because their state lies in the properties.
 */
#include "toolkit/geometry/shading/surface_material.h"

#include "toolkit/object/property/property_setup.h"

namespace zntkit {

bool KFbxSurfaceMaterial::ConstructProperties(bool force) {
    KFbxShadingObject::ConstructProperties(force);
    const PropertySetup setup(*this, force);
    // Declare ties the member to the named property, which is how the getters reach it later.
    setup.Declare(shading_model_, kShadingModel, DataType::kString, "Unknown");
    setup.Declare(multi_layer_, kMultiLayer, DataType::kBool, false);
    return true;
}

KFbxObject* KFbxSurfaceMaterial::Clone(KFbxObject* container, CloneType type) const {
    return CloneMaterial(*this, container, type);
}

// Also serves Lambert and Phong, which define no Copy of their own. Copying a material onto itself
// changes nothing.
KFbxSurfaceMaterial& KFbxSurfaceMaterial::Copy(const KFbxSurfaceMaterial& other) {
    if (&other == this) return *this;
    KFbxTakeNodeContainer::Copy(other);
    CopyPropertiesFrom(other);
    return *this;
}

// The test runs one way only, over this material's properties. A default Lambert does not match a
// default Phong although Phong has all its properties: ShadingModel is "Lambert" in one and
// "Phong" in the other.
bool KFbxSurfaceMaterial::IsEquivalent(const KFbxObject& other) const {
    for (KFbxPropertyHandle property = RootProperty.GetFirstDescendant(); property.IsValid();
         property = RootProperty.GetNextDescendant(property)) {
        const KFbxPropertyHandle twin =
            other.RootProperty.FindChildOfDataType(property.GetName(), property.GetDataType());
        if (!twin.IsValid() || !property.CompareValue(twin)) return false;
    }
    return true;
}

bool KFbxSurfaceLambert::ConstructProperties(bool force) {
    KFbxSurfaceMaterial::ConstructProperties(force);
    const PropertySetup setup(*this, force);
    setup.Declare(emissive_color_, kEmissiveColor, DataType::kColor, {0, 0, 0});
    setup.Declare(emissive_factor_, kEmissiveFactor, DataType::kNumber, 1.0);
    setup.Declare(ambient_color_, kAmbientColor, DataType::kColor, {0.2, 0.2, 0.2});
    setup.Declare(ambient_factor_, kAmbientFactor, DataType::kNumber, 1.0);
    setup.Declare(diffuse_color_, kDiffuseColor, DataType::kColor, {0.8, 0.8, 0.8});
    setup.Declare(diffuse_factor_, kDiffuseFactor, DataType::kNumber, 1.0);
    // Bump and NormalMap are declared without a member, so they are reached by name alone.
    setup.Declare(kBump, DataType::kVector).Default(KFbxDouble3{0, 0, 0});
    setup.Declare(kNormalMap, DataType::kVector).Default(KFbxDouble3{0, 0, 0});
    setup.Declare(transparent_color_, kTransparentColor, DataType::kColor, {0, 0, 0});
    setup.Declare(transparency_factor_, kTransparencyFactor, DataType::kNumber, 0.0);
    // The base class has already tied shading_model_ to this property; this only replaces its
    // default, "Unknown".
    setup.Declare(kShadingModel, DataType::kString).Default("Lambert");
    return true;
}

KFbxObject* KFbxSurfaceLambert::Clone(KFbxObject* container, CloneType type) const {
    return CloneMaterial(*this, container, type);
}

bool KFbxSurfacePhong::ConstructProperties(bool force) {
    // Has to come first: the Lambert step gives ShadingModel its own default, and the value set at
    // the end must have the last word.
    KFbxSurfaceLambert::ConstructProperties(force);
    const PropertySetup setup(*this, force);
    setup.Declare(specular_color_, kSpecularColor, DataType::kColor, {0.2, 0.2, 0.2});
    setup.Declare(specular_factor_, kSpecularFactor, DataType::kNumber, 1.0);
    setup.Declare(shininess_exponent_, kShininessExponent, DataType::kNumber, 20.0);
    setup.Declare(reflection_color_, kReflectionColor, DataType::kColor, {0, 0, 0});
    setup.Declare(reflection_factor_, kReflectionFactor, DataType::kNumber, 1.0);
    // Set rather than declared: it also holds for an instance of a material that says otherwise.
    GetShadingModel().Set("Phong");
    return true;
}

KFbxObject* KFbxSurfacePhong::Clone(KFbxObject* container, CloneType type) const {
    return CloneMaterial(*this, container, type);
}

}  // namespace zntkit
