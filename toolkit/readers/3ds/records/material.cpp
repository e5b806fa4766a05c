/*
 * Turns a material entry's chunks into an FtkMaterial record, mostly by tables that pair a tag
 * with the field it fills. FtkReadMaterial walks the entry's children and hands each to
 * ReadMaterialChunk, which deals with the special cases and passes the rest to ReadListedChunk and
 * then ReadMapChunk. A tag that nobody claims is an error, and a pending error ends the walk, so
 * the record keeps what was read up to then. Texture maps have their own walk, which skips unknown
 * chunks silently.
 */
#include "toolkit/readers/3ds/records/material.h"

namespace zntkit {
namespace {

using enum FtkError;
using enum FtkTag;

// One line of a lookup table. All rows of a table share a field type, which is why colours,
// amounts and flags have a table each: the type decides how the chunk is read.
template <class Record, class Field>
struct Row {
    FtkTag tag;
    Field Record::*field;
};

// The field that the tag fills, or null.
template <class Record, class Field, std::size_t Count>
Field* FindField(const Row<Record, Field> (&rows)[Count], FtkTag tag, Record& record) {
    for (const auto& row : rows) {
        if (row.tag == tag) return &(record.*row.field);
    }
    return nullptr;
}

constexpr Row<FtkMaterial, FtkColor> kColors[] = {
    {MAT_AMBIENT, &FtkMaterial::ambient},
    {MAT_DIFFUSE, &FtkMaterial::diffuse},
    {MAT_SPECULAR, &FtkMaterial::specular},
};

// These holders keep the amount in a child chunk, either as a whole number or as a float;
// FtkReadPercentage accepts both.
constexpr Row<FtkMaterial, float> kPercentages[] = {
    {MAT_SHININESS, &FtkMaterial::shininess},         {MAT_SHIN2PCT, &FtkMaterial::shininess_strength},
    {MAT_REFBLUR, &FtkMaterial::reflection_blur},     {MAT_TRANSPARENCY, &FtkMaterial::transparency},
    {MAT_XPFALL, &FtkMaterial::transparency_falloff}, {MAT_SELF_ILPCT, &FtkMaterial::self_illumination},
};

// The mere presence of one of these chunks sets its flag; nothing ever sets one back to false.
constexpr Row<FtkMaterial, bool> kFlags[] = {
    {MAT_SELF_ILLUM, &FtkMaterial::self_illuminated},
    {MAT_TWO_SIDE, &FtkMaterial::two_sided},
    {MAT_ADDITIVE, &FtkMaterial::additive},
    {MAT_FACEMAP, &FtkMaterial::face_map},
    {MAT_PHONGSOFT, &FtkMaterial::soften},
    {MAT_WIREABS, &FtkMaterial::wire_size_absolute},
    {MAT_USE_XPFALL, &FtkMaterial::use_falloff},
    {MAT_USE_REFBLUR, &FtkMaterial::use_reflection_blur},
};

struct MapRow {
    FtkTextureMap FtkMaterial::*map;
    FtkTag holder;
    // Tag of the chunk with the map's procedural data, which stands beside the holder in the
    // material entry, not inside it. The reflection map has none.
    std::optional<FtkTag> procedural_data;
};

constexpr MapRow kMaps[] = {
    {&FtkMaterial::texture_map, MAT_TEXMAP, MAT_SXP_TEXT_DATA},
    {&FtkMaterial::texture_mask, MAT_TEXMASK, MAT_SXP_TEXT_MASKDATA},
    {&FtkMaterial::texture2_map, MAT_TEX2MAP, MAT_SXP_TEXT2_DATA},
    {&FtkMaterial::texture2_mask, MAT_TEX2MASK, MAT_SXP_TEXT2_MASKDATA},
    {&FtkMaterial::opacity_map, MAT_OPACMAP, MAT_SXP_OPAC_DATA},
    {&FtkMaterial::opacity_mask, MAT_OPACMASK, MAT_SXP_OPAC_MASKDATA},
    {&FtkMaterial::bump_map, MAT_BUMPMAP, MAT_SXP_BUMP_DATA},
    {&FtkMaterial::bump_mask, MAT_BUMPMASK, MAT_SXP_BUMP_MASKDATA},
    {&FtkMaterial::specular_map, MAT_SPECMAP, MAT_SXP_SPEC_DATA},
    {&FtkMaterial::specular_mask, MAT_SPECMASK, MAT_SXP_SPEC_MASKDATA},
    {&FtkMaterial::shininess_map, MAT_SHINMAP, MAT_SXP_SHIN_DATA},
    {&FtkMaterial::shininess_mask, MAT_SHINMASK, MAT_SXP_SHIN_MASKDATA},
    {&FtkMaterial::self_illumination_map, MAT_SELFIMAP, MAT_SXP_SELFI_DATA},
    {&FtkMaterial::self_illumination_mask, MAT_SELFIMASK, MAT_SXP_SELFI_MASKDATA},
    {&FtkMaterial::reflection_map, MAT_REFLMAP, std::nullopt},
    {&FtkMaterial::reflection_mask, MAT_REFLMASK, MAT_SXP_REFL_MASKDATA},
};

// Values that are taken as floats without conversion. The whole-number percentage is missing here
// because it has to be divided by 100 first.
constexpr Row<FtkTextureMap, float> kMapNumbers[] = {
    {FLOAT_PERCENTAGE, &FtkTextureMap::percent}, {MAT_MAP_TEXBLUR, &FtkTextureMap::blur},
    {MAT_MAP_USCALE, &FtkTextureMap::u_scale},   {MAT_MAP_VSCALE, &FtkTextureMap::v_scale},
    {MAT_MAP_UOFFSET, &FtkTextureMap::u_offset}, {MAT_MAP_VOFFSET, &FtkTextureMap::v_offset},
    {MAT_MAP_ANG, &FtkTextureMap::rotation},
};

constexpr Row<FtkTextureMap, FtkColor> kMapTints[] = {
    {MAT_MAP_COL1, &FtkTextureMap::tint_color1}, {MAT_MAP_COL2, &FtkTextureMap::tint_color2},
    {MAT_MAP_RCOL, &FtkTextureMap::red_tint},    {MAT_MAP_GCOL, &FtkTextureMap::green_tint},
    {MAT_MAP_BCOL, &FtkTextureMap::blue_tint},
};

// Bits of the tiling chunk's 16-bit value. Bits that aren't listed, such as 0x004, have no effect.
enum TilingFlag : unsigned {
    kDecal = 0x001,
    kMirror = 0x002,
    kNegative = 0x008,
    kNoTiling = 0x010,
    kSummedArea = 0x020,
    kAlphaSource = 0x040,
    kTinted = 0x080,
    kIgnoreAlpha = 0x100,
    kRgbTinted = 0x200,
};

// The flags that must all be set for each option of an automatic reflection.
constexpr unsigned kReflectionOptionFlags[] = {0x01 | 0x08, 0x01 | 0x10};

// Compares all but the low byte, so every tag in the same block of 256 as XDATA_SECTION counts as
// extended data.
bool IsExtendedData(FtkTag tag) {
    return static_cast<unsigned>(tag) >> 8 == static_cast<unsigned>(XDATA_SECTION) >> 8;
}

// A stored 35 becomes 0.35, in keeping with the records, where amounts are fractions of 1.
float TakeIntPercentage(FtkContext& context, FtkChunk* chunk) {
    return FtkTakeChunkData<std::int16_t>(context, chunk) / 100.0f;
}

FtkTextureMap::Tint GetTint(unsigned flags) {
    using Tint = FtkTextureMap::Tint;
    // kTinted takes precedence over kRgbTinted, and kAlphaSource picks the variant: 0x0C0 gives
    // kAlphaTint, 0x080 kLuminanceTint. With kRgbTinted, as in 0x240, the alpha bit makes no
    // difference.
    if (flags & kTinted) return flags & kAlphaSource ? Tint::kAlphaTint : Tint::kLuminanceTint;
    if (flags & kRgbTinted) return Tint::kRgbTint;
    return flags & kAlphaSource ? Tint::kAlpha : Tint::kNone;
}

void ApplyTilingFlags(unsigned flags, FtkTextureMap& map) {
    using Tiling = FtkTextureMap::Tiling;
    using Filtering = FtkTextureMap::Filtering;
    // kNoTiling is tested first, so 0x011 gives kDecal, while 0x001 alone gives kTileAndDecal and
    // neither bit gives kTile.
    map.tiling = flags & kNoTiling ? Tiling::kDecal : flags & kDecal ? Tiling::kTileAndDecal : Tiling::kTile;
    map.filtering = flags & kSummedArea ? Filtering::kSummedArea : Filtering::kPyramidal;
    map.ignore_alpha = flags & kIgnoreAlpha;
    map.mirror = flags & kMirror;
    map.negative = flags & kNegative;
    map.tint = GetTint(flags);
}

void ReadColor(FtkContext& context, FtkChunk* holder, FtkColor& color) {
    FtkChunk* plain = FtkFindChunk(holder, COLOR_24);
    FtkChunk* linear = FtkFindChunk(holder, LIN_COLOR_24);
    // The plain colour must be there even though the linear one is preferred when both exist.
    // Without it the field keeps its value, and the error stops the reading of the material.
    if (plain) {
        color = FtkToColor(FtkTakeChunkData<FtkColor24>(context, linear ? linear : plain));
    } else {
        FtkPushError(context, ERR_UNFOUND_CHUNK);
    }
}

FtkAutoReflection ReadAutoReflection(FtkContext& context, FtkChunk* chunk) {
    const auto data = FtkTakeChunkData<FtkCubicReflection>(context, chunk);
    // Every bit of the mask has to be set, not just one. Flags of 0x11 contain 0x01 | 0x10 but
    // only half of 0x01 | 0x08, so they turn on the second option alone.
    const auto has = [&](unsigned flags) { return (data.flags & flags) == flags; };
    return {true,
            {has(kReflectionOptionFlags[0]), has(kReflectionOptionFlags[1])},
            data.map_size,
            data.frame_step};
}

// False for a chunk that belongs to no map.
bool ReadMapChunk(FtkContext& context, FtkChunk* chunk, FtkMaterial& material) {
    for (const MapRow& row : kMaps) {
        FtkTextureMap& map = material.*row.map;
        // An empty optional never equals a tag, so the row without procedural data can't match
        // here by accident.
        if (chunk->tag == row.procedural_data) {
            FtkTakeChunkData(context, chunk, map.procedural_data);
            return true;
        }
        if (chunk->tag != row.holder) continue;
        FtkReadTextureMap(context, *chunk, map);
        // Only the bump map has this extra amount. It is read after the map's own chunks so that
        // it replaces any percentage found there.
        if (FtkChunk* amount = chunk->tag == MAT_BUMPMAP ? FtkFindChunk(chunk, MAT_BUMP_PERCENT) : nullptr)
            map.percent = TakeIntPercentage(context, amount);
        return true;
    }
    return false;
}

// False for a chunk that none of the tables has.
bool ReadListedChunk(FtkContext& context, FtkChunk* chunk, FtkMaterial& material) {
    // The tables are tried in turn, and maps come last because a map holder needs a walk of its
    // own. The result tells the caller whether anyone knew the tag.
    if (FtkColor* color = FindField(kColors, chunk->tag, material)) {
        ReadColor(context, chunk, *color);
    } else if (float* amount = FindField(kPercentages, chunk->tag, material)) {
        *amount = FtkReadPercentage(context, *chunk);
    } else if (bool* flag = FindField(kFlags, chunk->tag, material)) {
        *flag = true;
    } else {
        return ReadMapChunk(context, chunk, material);
    }
    return true;
}

void ReadMaterialChunk(FtkContext& context, FtkChunk* chunk, FtkMaterial& material) {
    using Shading = FtkMaterial::Shading;
    switch (chunk->tag) {
        case MAT_NAME: FtkTakeChunkData(context, chunk, material.name); break;
        // The number is used as the enum value directly, so 3 means kPhong. It isn't checked
        // against the list, and code that switches on shading can meet other values.
        case MAT_SHADING: material.shading = Shading{FtkTakeChunkData<std::int16_t>(context, chunk)}; break;
        case MAT_WIRE: material.shading = Shading::kWire; break;
        case MAT_WIRESIZE: FtkTakeChunkData(context, chunk, material.wire_size); break;
        // The sign carries the direction, so a falloff of 0.25 read earlier becomes -0.25. It acts
        // on the value read so far, which makes the order of the chunks matter.
        case MAT_XPFALLIN: material.transparency_falloff = -material.transparency_falloff; break;
        case MAT_ACUBIC: material.auto_reflection = ReadAutoReflection(context, chunk); break;
        // A known tag that has no field. It is listed so that it doesn't end up as an error in the
        // default case.
        case MAT_SHIN3PCT: break;
        default:
            // Extended data is skipped before the tables are searched, so its tags never count as
            // unknown.
            if (!IsExtendedData(chunk->tag) && !ReadListedChunk(context, chunk, material))
                FtkPushError(context, ERR_INVALID_CHUNK);
    }
}

}  // namespace

int FtkGetMaterialCount(FtkDatabase& database) {
    return static_cast<int>(FtkUpdateMaterialList(database).size());
}

std::optional<FtkMaterial> FtkGetMaterialByIndex(FtkDatabase& database, int index) {
    FtkChunk* entry = FtkMaterialChunkByIndex(database, index);
    if (!entry) return std::nullopt;
    return FtkReadMaterial(database.context, *entry);
}

FtkMaterial FtkReadMaterial(FtkContext& context, FtkChunk& entry) {
    // The error also keeps the loop below from starting, so a wrong chunk yields a default
    // material.
    if (entry.tag != MAT_ENTRY) FtkPushError(context, ERR_INVALID_CHUNK);
    FtkMaterial material;
    // The test covers any error pending in the context, including one from before this call; clear
    // such errors first or the material comes back with defaults only.
    for (FtkChunk* chunk = entry.children.get(); chunk && !FtkErrorPending(context);
         chunk = chunk->sibling.get())
        ReadMaterialChunk(context, chunk, material);
    return material;
}

// Fills the map in place: settings without a chunk keep what the map already has, and unknown
// chunks are ignored without an error.
void FtkReadTextureMap(FtkContext& context, FtkChunk& holder, FtkTextureMap& map) {
    for (FtkChunk* chunk = holder.children.get(); chunk; chunk = chunk->sibling.get()) {
        if (chunk->tag == MAT_MAPNAME) {
            FtkTakeChunkData(context, chunk, map.name);
        } else if (chunk->tag == INT_PERCENTAGE) {
            map.percent = TakeIntPercentage(context, chunk);
        } else if (chunk->tag == MAT_MAP_TILING) {
            ApplyTilingFlags(FtkTakeChunkData<std::uint16_t>(context, chunk), map);
        } else if (float* number = FindField(kMapNumbers, chunk->tag, map)) {
            FtkTakeChunkData(context, chunk, *number);
        } else if (FtkColor* tint = FindField(kMapTints, chunk->tag, map)) {
            *tint = FtkToColor(FtkTakeChunkData<FtkColor24>(context, chunk));
        }
    }
}

float FtkReadPercentage(FtkContext& context, FtkChunk& holder) {
    // The whole number wins if both forms are present. It is divided by 100, while the float is
    // taken as it is.
    if (FtkChunk* whole = FtkFindChunk(&holder, INT_PERCENTAGE)) return TakeIntPercentage(context, whole);
    return FtkTakeChunkData<float>(context, FtkFindChunk(&holder, FLOAT_PERCENTAGE));
}

}  // namespace zntkit
