#pragma once

#include <optional>

#include "toolkit/readers/3ds/chunks/database.h"

namespace zntkit {

struct FtkTextureMap {
    enum class Tiling { kTile = 1, kDecal = 2, kTileAndDecal = 3 };
    enum class Filtering { kPyramidal, kSummedArea };
    enum class Tint { kNone, kAlpha, kLuminanceTint, kAlphaTint, kRgbTint };

    std::string name;   // of the bitmap file
    float percent = 0;  // a fraction of 1
    Tiling tiling = Tiling::kTile;
    Filtering filtering = Filtering::kPyramidal;
    bool ignore_alpha = false;
    bool mirror = false;
    bool negative = false;
    float blur = 0;
    float u_scale = 1, v_scale = 1;
    float u_offset = 0, v_offset = 0;
    float rotation = 0;  // in degrees
    Tint tint = Tint::kNone;
    FtkColor tint_color1{0, 0, 0}, tint_color2{1, 1, 1};
    FtkColor red_tint{1, 0, 0}, green_tint{0, 1, 0}, blue_tint{0, 0, 1};
    FtkBytes procedural_data;
};

struct FtkAutoReflection {
    bool in_use = false;
    std::array<bool, 2> options{};
    std::uint32_t map_size = 100;
    std::uint32_t frame_step = 1;
};

// Amounts are fractions of 1.
struct FtkMaterial {
    enum class Shading { kWire, kFlat, kGouraud, kPhong, kMetal };

    std::string name;
    FtkColor ambient{}, diffuse{}, specular{};
    float shininess = 0;
    float shininess_strength = 0;
    float reflection_blur = 0;
    float transparency = 0;
    float transparency_falloff = 0;  // inwards when negative
    float self_illumination = 0;
    float wire_size = 1;
    Shading shading = Shading::kPhong;

    bool use_reflection_blur = false;
    bool use_falloff = false;
    bool two_sided = false;
    bool self_illuminated = false;
    bool additive = false;
    bool wire_size_absolute = false;
    bool face_map = false;
    bool soften = false;

    FtkTextureMap texture_map, texture_mask;
    FtkTextureMap texture2_map, texture2_mask;
    FtkTextureMap opacity_map, opacity_mask;
    FtkTextureMap bump_map, bump_mask;
    FtkTextureMap specular_map, specular_mask;
    FtkTextureMap shininess_map, shininess_mask;
    FtkTextureMap self_illumination_map, self_illumination_mask;
    FtkTextureMap reflection_map, reflection_mask;
    FtkAutoReflection auto_reflection;
};

int FtkGetMaterialCount(FtkDatabase& database);
// Empty past the last material.
std::optional<FtkMaterial> FtkGetMaterialByIndex(FtkDatabase& database, int index);
// An unknown chunk, or a colour that isn't given in bytes, is an error; the record has what came before it.
FtkMaterial FtkReadMaterial(FtkContext& context, FtkChunk& entry);
void FtkReadTextureMap(FtkContext& context, FtkChunk& holder, FtkTextureMap& map);
// As a fraction of 1; 0 when the holder has none.
float FtkReadPercentage(FtkContext& context, FtkChunk& holder);

}  // namespace zntkit
