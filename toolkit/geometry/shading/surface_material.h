/*
 * Declares the material classes and the table that leads from a texture channel to a material
 * property. Each class keeps typed handles to its properties, which ConstructProperties fills and
 * the getters hand out. Clone goes through CloneMaterial, which calls Copy for a copy and leaves
 * an instance alone. ConnectTextureForHosts searches the table by channel and then looks the
 * property up by its name.
 */
#pragma once

#include <array>

#include "toolkit/geometry/layers/element_kind.h"
#include "toolkit/geometry/shading/shading_object.h"

namespace zntkit {

// A material's whole state is its properties; textures are sources of the properties that they colour.
class KFbxSurfaceMaterial : public KFbxShadingObject {
    ZNT_OBJECT(KFbxSurfaceMaterial)

    static constexpr char kShadingModel[] = "ShadingModel";
    static constexpr char kMultiLayer[] = "MultiLayer";
    // KFbxSurfaceMaterial itself declares properties only for the two names above. Those from here
    // to TransparencyFactor are added by Lambert, and the rest by Phong.
    static constexpr char kEmissiveColor[] = "EmissiveColor";
    static constexpr char kEmissiveFactor[] = "EmissiveFactor";
    static constexpr char kAmbientColor[] = "AmbientColor";
    static constexpr char kAmbientFactor[] = "AmbientFactor";
    static constexpr char kDiffuseColor[] = "DiffuseColor";
    static constexpr char kDiffuseFactor[] = "DiffuseFactor";
    // This name and the next have no typed handle or getter in any of the classes; the channel
    // table refers to them by name.
    static constexpr char kBump[] = "Bump";
    static constexpr char kNormalMap[] = "NormalMap";
    static constexpr char kTransparentColor[] = "TransparentColor";
    static constexpr char kTransparencyFactor[] = "TransparencyFactor";
    static constexpr char kSpecularColor[] = "SpecularColor";
    static constexpr char kSpecularFactor[] = "SpecularFactor";
    static constexpr char kShininessExponent[] = "ShininessExponent";
    static constexpr char kReflectionColor[] = "ReflectionColor";
    static constexpr char kReflectionFactor[] = "ReflectionFactor";

    KString GetTypeName() const override { return ""; }
    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;
    // Takes over the base data and the properties. Subclasses that add a plain member need a Copy
    // of their own, or CloneMaterial will leave that member at its default.
    KFbxSurfaceMaterial& Copy(const KFbxSurfaceMaterial& other);
    // Whether the other has each of this material's properties, with the same type and value. It may have
    // more.
    bool IsEquivalent(const KFbxObject& other) const;

    // The handle comes back by value but still refers to the material's own property: Phong sets
    // its shading model by calling Set on the result.
    TypedProperty<KString> GetShadingModel() const { return shading_model_; }
    TypedProperty<bool> GetMultiLayer() const { return multi_layer_; }

protected:
    // An override has to call its base class first, since subclasses build on what is declared
    // there: ShadingModel starts as "Unknown", gets the default "Lambert" and is at last set to
    // "Phong".
    bool ConstructProperties(bool force) override;

    // Material is deduced from the object passed in, so the callback receives the clone as the
    // class whose Clone is running. That is why each subclass overrides Clone with the same single
    // line. Copy is called for kCopy only; for other clone types the callback does nothing.
    template <class Material>
    static KFbxObject* CloneMaterial(const Material& original, KFbxObject* container, CloneType type) {
        return CloneObject(original, container, type, [&](Material& clone) {
            if (type == CloneType::kCopy) clone.Copy(original);
        });
    }

private:
    // Tied to their properties in ConstructProperties, and of no use before it has run.
    TypedProperty<KString> shading_model_;
    TypedProperty<bool> multi_layer_;
};

// Adds emissive, ambient, diffuse and transparency settings, each as a colour and a separate
// factor. By default the diffuse colour is 0.8 and the ambient colour 0.2 in each component, with
// factors of 1, while the transparency factor is 0.
class KFbxSurfaceLambert : public KFbxSurfaceMaterial {
    ZNT_OBJECT(KFbxSurfaceLambert)

    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;

    TypedProperty<KFbxDouble3> GetEmissiveColor() const { return emissive_color_; }
    TypedProperty<double> GetEmissiveFactor() const { return emissive_factor_; }
    TypedProperty<KFbxDouble3> GetAmbientColor() const { return ambient_color_; }
    TypedProperty<double> GetAmbientFactor() const { return ambient_factor_; }
    TypedProperty<KFbxDouble3> GetDiffuseColor() const { return diffuse_color_; }
    TypedProperty<double> GetDiffuseFactor() const { return diffuse_factor_; }
    TypedProperty<KFbxDouble3> GetTransparentColor() const { return transparent_color_; }
    TypedProperty<double> GetTransparencyFactor() const { return transparency_factor_; }

protected:
    bool ConstructProperties(bool force) override;

private:
    // Handles to properties and not the values themselves, so there is nothing to copy here beyond
    // what CopyPropertiesFrom does.
    TypedProperty<KFbxDouble3> emissive_color_;
    TypedProperty<double> emissive_factor_;
    TypedProperty<KFbxDouble3> ambient_color_;
    TypedProperty<double> ambient_factor_;
    TypedProperty<KFbxDouble3> diffuse_color_;
    TypedProperty<double> diffuse_factor_;
    TypedProperty<KFbxDouble3> transparent_color_;
    TypedProperty<double> transparency_factor_;
};

// Registered beside KFbxSurfaceLambert rather than below it, so KFbxObjectCast<KFbxSurfaceLambert> answers
// null for a Phong material. The loader tells the two apart that way.
class KFbxSurfacePhong : public KFbxSurfaceLambert {
    ZNT_OBJECT(KFbxSurfacePhong)

    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;

    // These exist on Phong alone. Code that holds a Lambert pointer has to look the properties up
    // by name, for example with kSpecularColor.
    TypedProperty<KFbxDouble3> GetSpecularColor() const { return specular_color_; }
    TypedProperty<double> GetSpecularFactor() const { return specular_factor_; }
    TypedProperty<double> GetShininessExponent() const { return shininess_exponent_; }
    TypedProperty<KFbxDouble3> GetReflectionColor() const { return reflection_color_; }
    TypedProperty<double> GetReflectionFactor() const { return reflection_factor_; }

protected:
    // Runs the Lambert step first, so a Phong material has all the Lambert properties as well.
    bool ConstructProperties(bool force) override;

private:
    TypedProperty<KFbxDouble3> specular_color_;
    TypedProperty<double> specular_factor_;
    TypedProperty<double> shininess_exponent_;
    TypedProperty<KFbxDouble3> reflection_color_;
    TypedProperty<double> reflection_factor_;
};

// The material property that receives the textures of a channel.
struct MaterialChannel {
    // Points to one of the static name constants of KFbxSurfaceMaterial, so nobody has to free it.
    const char* property_name;
    KFbxLayerElementKind channel;
};

// The size follows kTextureChannels, so a surplus entry does not compile, but a missing one does
// and leaves a null name at the end. A new channel therefore needs an entry here too. The
// specular, shininess and reflection entries name properties that Phong declares; the others are
// declared by Lambert. The search takes the first match, so a channel should appear once.
inline constexpr std::array<MaterialChannel, kTextureChannels.size()> KFbxMaterialChannelNames = {{
    {KFbxSurfaceMaterial::kDiffuseColor, KFbxLayerElementKind::kDiffuseTextures},
    {KFbxSurfaceMaterial::kEmissiveColor, KFbxLayerElementKind::kEmissiveTextures},
    {KFbxSurfaceMaterial::kEmissiveFactor, KFbxLayerElementKind::kEmissiveFactorTextures},
    {KFbxSurfaceMaterial::kAmbientColor, KFbxLayerElementKind::kAmbientTextures},
    {KFbxSurfaceMaterial::kAmbientFactor, KFbxLayerElementKind::kAmbientFactorTextures},
    {KFbxSurfaceMaterial::kDiffuseFactor, KFbxLayerElementKind::kDiffuseFactorTextures},
    {KFbxSurfaceMaterial::kSpecularColor, KFbxLayerElementKind::kSpecularTextures},
    {KFbxSurfaceMaterial::kSpecularFactor, KFbxLayerElementKind::kSpecularFactorTextures},
    {KFbxSurfaceMaterial::kShininessExponent, KFbxLayerElementKind::kShininessTextures},
    {KFbxSurfaceMaterial::kBump, KFbxLayerElementKind::kBumpTextures},
    {KFbxSurfaceMaterial::kTransparentColor, KFbxLayerElementKind::kTransparentTextures},
    {KFbxSurfaceMaterial::kTransparencyFactor, KFbxLayerElementKind::kTransparencyFactorTextures},
    {KFbxSurfaceMaterial::kReflectionColor, KFbxLayerElementKind::kReflectionTextures},
    {KFbxSurfaceMaterial::kReflectionFactor, KFbxLayerElementKind::kReflectionFactorTextures},
    {KFbxSurfaceMaterial::kNormalMap, KFbxLayerElementKind::kNormalMapTextures},
}};

}  // namespace zntkit
