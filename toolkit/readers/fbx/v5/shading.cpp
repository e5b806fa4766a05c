/*
 * Turns the material and texture descriptions of old files into scene objects. Material objects
 * from 5.8 on give a few fields and then their properties, while legacy models nest whole
 * materials and textures, which one shared loop creates and fills through a reader function.
 * Legacy values are converted on the way, as older files scale shininess differently and store
 * opacity in place of transparency. The textures come back in file order, because texture layers
 * refer to them by position.
 */
#include "toolkit/readers/fbx/v5/shading.h"

#include <algorithm>

#include "toolkit/geometry/geometry.h"
#include "toolkit/readers/fbx/common/shading.h"
#include "toolkit/readers/fbx/common/values.h"

namespace zntkit::fbx5 {
namespace {

using Material = KFbxSurfaceMaterial;
using MappingType = KFbxTexture::MappingType;
using PlanarNormal = KFbxTexture::PlanarNormal;
using TextureUse = KFbxTexture::TextureUse;

// Before this version, shininess ran to 128 rather than to 100.
constexpr int kFirstVersionWithPercentShininess = 3000;
// A stored 64 becomes 64 / 1.28 = 50, and the old maximum of 128 becomes 100.
constexpr double kOldShininessScale = 1.28;
constexpr KFbxDouble3 kWhite{1.0, 1.0, 1.0};

constexpr fbx::Word<MappingType> kMappingTypes[] = {
    {"Planar", MappingType::kPlanar},
    {"Spherical", MappingType::kSpherical},
    {"Cylindrical", MappingType::kCylindrical},
    {"Box", MappingType::kBox},
    {"Face", MappingType::kFace},
    {"UV", MappingType::kUV},
    {"Environment", MappingType::kEnvironment},
};

constexpr fbx::Word<PlanarNormal> kPlanarNormals[] = {{"Y", PlanarNormal::kY}, {"Z", PlanarNormal::kZ}};

// The words have to match the file letter for letter, including the spelling "Reflexion", or they
// fall back to the first value of the enumeration.
constexpr fbx::Word<TextureUse> kTextureUses[] = {
    {"ShadowMap", TextureUse::kShadowMap},
    {"LightMap", TextureUse::kLightMap},
    {"SphericalReflexionMap", TextureUse::kSphericalReflectionMap},
    {"SphereReflexionMap", TextureUse::kSphereReflectionMap},
    {"BumpNormalMap", TextureUse::kBumpNormalMap},
};

// The name is stored in lower case, so "Phong" and "phong" give the same model. Without the field
// it is "phong".
void ReadShadingModel(KFbx& file, Material& material) {
    material.GetShadingModel().Set(KString(file.FieldReadNamedString("ShadingModel", "phong")).Lower());
}

// The field holds a colour and no weight, so the factor becomes 1 and the colour counts in full.
// When the field is absent, both properties keep what they had.
void ReadColor(KFbx& file, std::string_view name, const KFbxPropertyHandle& color,
               const KFbxPropertyHandle& factor) {
    const FieldScope field{file, name};
    if (!field) return;
    color.Set(fbx::ReadDouble3(file));
    factor.Set(1.0);
}

void ReadLegacyMaterial(KFbx& file, KFbxSurfacePhong& material) {
    ReadShadingModel(file, material);
    ReadColor(file, "Ambient", material.GetAmbientColor(), material.GetAmbientFactor());
    ReadColor(file, "Diffuse", material.GetDiffuseColor(), material.GetDiffuseFactor());
    ReadColor(file, "Specular", material.GetSpecularColor(), material.GetSpecularFactor());
    ReadColor(file, "Emissive", material.GetEmissiveColor(), material.GetEmissiveFactor());
    if (const FieldScope field{file, "Shininess"}) {
        // The scale depends on the version of the section being read, not on a field of the
        // material.
        const bool old = file.ProjectGetSectionVersion(file.ProjectGetCurrentSection()) <
                         kFirstVersionWithPercentShininess;
        material.GetShininessExponent().Set(file.FieldReadDouble() / (old ? kOldShininessScale : 1.0));
    }
    // The file gives one number here, but the material has a factor and a colour. White lets the
    // factor alone set the strength, and the same goes for transparency below.
    if (const FieldScope field{file, "Reflectivity"}) {
        material.GetReflectionFactor().Set(file.FieldReadDouble());
        material.GetReflectionColor().Set(kWhite);
    }
    if (const FieldScope field{file, "Alpha"}) {
        // The file states opacity and the material wants transparency: an alpha of 0.25 gives a
        // factor of 0.75.
        material.GetTransparencyFactor().Set(1.0 - file.FieldReadDouble());
        material.GetTransparentColor().Set(kWhite);
    }
}

// Any other word stands for the enumeration's first value. Nothing when the field is absent.
template <class Enum, std::size_t kCount>
std::optional<Enum> ReadNamedWord(KFbx& file, std::string_view name, const fbx::Word<Enum> (&words)[kCount]) {
    // The null default tells an absent field from an unknown word. Callers then leave the
    // texture's setting alone in the first case, and set the enumeration's first value in the
    // second.
    const char* const text = file.FieldReadNamedString(name, nullptr);
    return text ? std::optional(fbx::FindWord(words, text).value_or(Enum{})) : std::nullopt;
}

void ReadLegacyTexture(KFbx& file, KFbxTexture& texture) {
    texture.SetMediaName(KFbxRemoveNameSpacePrefix(file.FieldReadNamedString("Media")));
    KFbxDouble2 uv;
    // The pair is passed on only when the field was read, so the texture otherwise keeps its own
    // translation and scaling.
    if (file.FieldReadNamedDoubles("Translation", uv)) texture.SetTranslation(uv[0], uv[1]);
    if (file.FieldReadNamedDoubles("Scaling", uv)) texture.SetScale(uv[0], uv[1]);
    fbx::ReadNamedDouble3Into(file, "Rotation", texture.Rotation);
    // Values outside 0 to 1 are pulled to the nearer end, so 1.5 is stored as 1.
    if (const FieldScope alpha{file, "TextureAlpha"})
        texture.SetDefaultAlpha(std::clamp(file.FieldReadDouble(), 0.0, 1.0));
    fbx::ReadTexturePlacement(file, texture);

    if (const auto type = ReadNamedWord(file, "Texture_Mapping_Type", kMappingTypes))
        texture.SetMappingType(*type);
    if (const auto normal = ReadNamedWord(file, "Texture_Planar_Mapping_Normal", kPlanarNormals))
        texture.SetPlanarMappingNormal(*normal);
    if (const auto use = ReadNamedWord(file, "TextureUse", kTextureUses)) texture.SetTextureUse(*use);
    texture.SetSwapUV(fbx::ReadNamedBool(file, "SwapUV"));
    texture.SetMaterialUse(static_cast<KFbxTexture::MaterialUse>(file.FieldReadNamedInt("MaterialMode")));
    texture.SetWrapMode(static_cast<KFbxTexture::WrapMode>(file.FieldReadNamedInt("WrapU")),
                        static_cast<KFbxTexture::WrapMode>(file.FieldReadNamedInt("WrapV")));
    texture.SetBlendMode(static_cast<KFbxTexture::BlendMode>(file.FieldReadNamedInt("BlendMode")));
}

// An object for each field of the name, which its value names and its block fills.
template <class Object>
std::vector<Object*> ReadNestedObjects(fbx::ReadContext& context, std::string_view field_name,
                                       void (*read)(KFbx&, Object&)) {
    KFbx& file = context.file;
    std::vector<Object*> objects;
    while (const FieldScope field{file, field_name}) {
        // Names aren't compared, so two fields with the same name give two objects.
        Object* const object = Object::Create(&context.manager, fbx::ReadName(file).CStr());
        if (!object) continue;
        // The object joins the list before its block is looked at. A field without a block still
        // yields an object with default values, which keeps the positions of the later ones in
        // step with the ids that texture layers use.
        objects.push_back(object);
        if (const BlockScope block{file}) read(file, *object);
    }
    return objects;
}

}  // namespace

void ReadMaterial(fbx::ReadContext& context, KFbxSurfacePhong& material) {
    ReadShadingModel(context.file, material);
    material.GetMultiLayer().Set(fbx::ReadNamedBool(context.file, "MultiLayer"));
    // The properties come after the two fields, so a value that both of them set ends up as the
    // property has it.
    context.ReadProperties(material);
}

void ReadModelMaterials(fbx::ReadContext& context, KFbxGeometry& geometry) {
    if (!context.IsOn(fbx_option::kMaterial)) return;
    // The materials are added in the order of their fields in the file.
    for (KFbxSurfacePhong* material : ReadNestedObjects(context, "Material", ReadLegacyMaterial)) {
        geometry.AddMaterialToNode(material);
    }
}

std::vector<KFbxTexture*> ReadModelTextures(fbx::ReadContext& context) {
    // An empty list also tells the texture layer functions that there is nothing to assign.
    if (!context.IsOn(fbx_option::kTexture)) return {};
    return ReadNestedObjects(context, "Texture", ReadLegacyTexture);
}

}  // namespace zntkit::fbx5
