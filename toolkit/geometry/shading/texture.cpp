/*
 * Declares a texture's properties and translates between the enums that callers use and the
 * differently numbered codes that the properties hold. The mapping type and planar normal live in
 * fields, and their setters write one combined code to CurrentMappingType. The use has no field:
 * kUses translates it on each read and write. Both file name setters leave the work to
 * SharedFileName, which is a friend of the class. IsEquivalent weighs stripped names, files and a
 * tuple of placement and use values.
 */
#include "toolkit/geometry/shading/texture.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string_view>
#include <tuple>

#include "toolkit/core/ascii.h"
#include "toolkit/geometry/shading/shared_file_name.h"
#include "toolkit/object/property/property_setup.h"

namespace zntkit {
namespace {

using MappingType = KFbxTexture::MappingType;
using PlanarNormal = KFbxTexture::PlanarNormal;
using TextureUse = KFbxTexture::TextureUse;

// Indexed by the value of "TextureTypeUse".
constexpr TextureUse kUses[] = {
    TextureUse::kStandard,
    TextureUse::kSphericalReflectionMap,
    TextureUse::kSphereReflectionMap,
    TextureUse::kShadowMap,
    TextureUse::kLightMap,
    TextureUse::kBumpNormalMap,
};

// The values of "CurrentMappingType" that files hold. Each lies one below the label of its name.
enum class StoredMapping {
    kUV,
    kPlanarZ,
    kPlanarX,
    kPlanarY,
    kSpherical,
    kCylindrical,
    kEnvironment,
    // ToStoredMapping never yields this one. It keeps the numbering in step, so that kBox is 8 and
    // kFace is 9.
    kProjection,
    kBox,
    kFace,
    // This is 10, the highest code, and not 0, which is kUV.
    kNone,
};

// Folds type and normal into one code; the normal counts for kPlanar only. Planar with kY gives 3,
// while spherical gives 4 whatever the normal. Empty if a planar texture's normal is none of the
// three axes.
std::optional<StoredMapping> ToStoredMapping(MappingType type, PlanarNormal normal) {
    switch (type) {
        case MappingType::kSpherical: return StoredMapping::kSpherical;
        case MappingType::kCylindrical: return StoredMapping::kCylindrical;
        case MappingType::kBox: return StoredMapping::kBox;
        case MappingType::kFace: return StoredMapping::kFace;
        case MappingType::kUV: return StoredMapping::kUV;
        case MappingType::kEnvironment: return StoredMapping::kEnvironment;
        case MappingType::kPlanar: break;
        default: return StoredMapping::kNone;
    }
    switch (normal) {
        case PlanarNormal::kX: return StoredMapping::kPlanarX;
        case PlanarNormal::kY: return StoredMapping::kPlanarY;
        case PlanarNormal::kZ: return StoredMapping::kPlanarZ;
    }
    return std::nullopt;
}

// The tuple holds copies, so it doesn't depend on the texture afterwards. Translation and scale
// enter without their z, but the rotation enters whole. The default alpha is compared without
// tolerance: 1.0 and 0.999999 keep two textures apart.
auto MergeKey(const KFbxTexture& texture) {
    const KFbxVector4 translation = texture.GetTranslation();
    const KFbxVector4 scale = texture.GetScale();
    return std::tuple(translation.x, translation.y, texture.Rotation.Get(), scale.x, scale.y,
                      texture.GetDefaultAlpha(), texture.GetCropping(), texture.GetAlphaSource(),
                      texture.GetMappingType(), texture.GetPlanarMappingNormal(), texture.UseMaterial.Get(),
                      texture.TextureTypeUse.Get(), texture.GetSwapUV(), texture.GetUVScaling(),
                      texture.GetUVTranslation());
}

}  // namespace

bool KFbxTexture::ConstructProperties(bool force) {
    constexpr PropertyFlags kAnimatable = PropertyFlag::kAnimatableChannel;
    KFbxShadingNode::ConstructProperties(force);
    const PropertySetup setup(*this, force);
    // The labels follow the order of kUses, not that of TextureUse: the light map is 4 here and 2
    // in the enum.
    setup.Declare(TextureTypeUse, "TextureTypeUse", DataType::kEnum, 0)
        .Items({"Color", "Spherical Reflection Map", "Sphere Map", "Shadow Map", "Light Map",
                "Bump Map (NormalMap)"});
    setup.Declare(Alpha, "Texture alpha", DataType::kNumber, 1.0, kAnimatable);
    // The default 0 means kUV in StoredMapping, which agrees with the initial value of
    // mapping_type_.
    setup.Declare(CurrentMappingType, "CurrentMappingType", DataType::kEnum, 0)
        .Items({"None", "UV", "Z", "X", "Y", "Spherical", "Cylindrical", "Environment", "Projection", "Box",
                "Face"});
    setup.Declare(WrapModeU, "WrapModeU", DataType::kEnum, WrapMode::kRepeat).Items({"Repeat", "Clamp"});
    setup.Declare(WrapModeV, "WrapModeV", DataType::kEnum, WrapMode::kRepeat).Items({"Repeat", "Clamp"});
    setup.Declare(UVSwap, "UVSwap", DataType::kBool, false);
    setup.Declare(Translation, "Translation", DataType::kVector, {0, 0, 0}, kAnimatable);
    setup.Declare(Rotation, "Rotation", DataType::kVector, {0, 0, 0}, kAnimatable);
    setup.Declare(Scaling, "Scaling", DataType::kVector, {1, 1, 1}, kAnimatable);
    setup.Declare(TextureRotationPivot, "TextureRotationPivot", DataType::kVector, {0, 0, 0});
    setup.Declare(TextureScalingPivot, "TextureScalingPivot", DataType::kVector, {0, 0, 0});
    setup.Declare(UseMaterial, "UseMaterial", DataType::kBool, false);
    setup.Declare(UseMipMap, "UseMipMap", DataType::kBool, false);
    // These labels must stay in the order of BlendMode, whose values are stored untranslated;
    // kAdditive is 1 and so is "Additive".
    setup.Declare(CurrentTextureBlendMode, "CurrentTextureBlendMode", DataType::kEnum, BlendMode::kAdditive)
        .Items({"Translucent", "Additive", "Modulate", "Modulate2"});
    setup.Declare(UVSet, "UVSet", DataType::kString, "default");
    return true;
}

KFbxObject* KFbxTexture::Clone(KFbxObject* container, CloneType type) const {
    return CloneObject(*this, container, type, [&](KFbxTexture& clone) {
        if (type == CloneType::kCopy) clone.Copy(*this);
    });
}

KFbxTexture& KFbxTexture::Copy(const KFbxTexture& other) {
    if (&other == this) return *this;
    KFbxTakeNodeContainer::Copy(other);
    // Brings CurrentMappingType along with the other values, so the mapping fields below can be
    // assigned directly and still match it.
    CopyPropertiesFrom(other);
    alpha_source_ = other.alpha_source_;
    mapping_type_ = other.mapping_type_;
    planar_normal_ = other.planar_normal_;
    // Assigned directly and not through SetFileName, which would also pass the name on to a
    // connected video.
    file_name_ = other.file_name_;
    relative_file_name_ = other.relative_file_name_;
    media_name_ = other.media_name_;
    uv_scaling_ = other.uv_scaling_;
    uv_translation_ = other.uv_translation_;
    return *this;
}

// Strips digits and white space in any mixture from the end: "Wood 12" gives "Wood", and "Map2 03"
// gives "Map". A name made of digits alone becomes empty. The result is a view that owns no text,
// so don't keep it beyond a change of the name.
std::string_view KFbxTexture::GetNameWithoutRunningNumber() const {
    std::string_view name = GetName();
    while (!name.empty() && (ascii::IsDigit(name.back()) || ascii::IsSpace(name.back())))
        name.remove_suffix(1);
    return name;
}

// The key is built only if the names and files already agree. Names that consist of digits alone,
// such as "1" and "2", count as the same.
bool KFbxTexture::IsEquivalent(const KFbxTexture& other) const {
    return GetNameWithoutRunningNumber() == other.GetNameWithoutRunningNumber() &&
           file_name_ == other.file_name_ && media_name_ == other.media_name_ &&
           MergeKey(*this) == MergeKey(other);
}

bool KFbxTexture::SetFileName(TextView name) {
    return SharedFileName(SharedFileName::Which::kAbsolute, name).SpreadFrom(*this);
}

bool KFbxTexture::SetRelativeFileName(TextView name) {
    return SharedFileName(SharedFileName::Which::kRelative, name).SpreadFrom(*this);
}

// GetMappingType reads the field, so a value written straight to CurrentMappingType doesn't show
// there. When there is no code for the combination, the field changes and the property keeps its
// former value.
void KFbxTexture::SetMappingType(MappingType type) {
    mapping_type_ = type;
    if (const auto stored = ToStoredMapping(type, planar_normal_))
        CurrentMappingType.Set(static_cast<int>(*stored));
}

void KFbxTexture::SetPlanarMappingNormal(PlanarNormal normal) {
    planar_normal_ = normal;
    // The stored code depends on the normal only while the mapping is planar: going from kY to kX
    // turns 3 into 2. Otherwise the normal just waits in its field for a later
    // SetMappingType(kPlanar).
    if (mapping_type_ == MappingType::kPlanar) SetMappingType(mapping_type_);
}

TextureUse KFbxTexture::GetTextureUse() const {
    const int index = TextureTypeUse.Get();
    // The property is a plain integer and may hold anything; -1 or 6 would index outside the table
    // and reads as kStandard.
    return index >= 0 && index < std::ssize(kUses) ? kUses[index] : TextureUse::kStandard;
}

void KFbxTexture::SetTextureUse(TextureUse use) {
    const TextureUse* found = std::find(std::begin(kUses), std::end(kUses), use);
    // The position in the table is the stored value: kShadowMap, 1 in the enum, is found at 3. A
    // use that isn't in the table is stored as 0, the standard one.
    TextureTypeUse.Set(found == std::end(kUses) ? 0 : static_cast<int>(found - kUses));
}

KFbxTexture::MaterialUse KFbxTexture::GetMaterialUse() const {
    return UseMaterial.Get() ? MaterialUse::kModelMaterial : MaterialUse::kDefaultMaterial;
}

void KFbxTexture::SetWrapMode(WrapMode u, WrapMode v) {
    WrapModeU.Set(u);
    WrapModeV.Set(v);
}

}  // namespace zntkit
