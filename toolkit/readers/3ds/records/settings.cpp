/*
 * Reads the scene-wide settings and the background of a 3DS file from its MDATA section into plain
 * records. Both readers start from the defaults in the record and let the chunks they find
 * overwrite them. Where a colour can be stored plain or linear, the plain form is read first so
 * that a linear one, if present, wins.
 */
#include "toolkit/readers/3ds/records/settings.h"

namespace zntkit {
namespace {

using enum FtkTag;

// Unlike every other colour's, the ambient light's bytes have always been 256ths.
constexpr float kAmbientByteRange = 256;

// Floats win over bytes, and a holder with neither leaves the colour as it was, which lets the
// caller run this twice on one colour. A byte of 128 becomes 128 / 256 = 0.5, and 255 becomes
// about 0.996.
void ReadAmbientColor(FtkContext& context, FtkChunk* holder, FtkTag floats_tag, FtkTag bytes_tag,
                      FtkColor& color) {
    if (FtkChunk* floats = FtkFindChunk(holder, floats_tag)) {
        FtkTakeChunkData(context, floats, color);
    } else if (FtkChunk* bytes = FtkFindChunk(holder, bytes_tag)) {
        color = FtkToColor(FtkTakeChunkData<FtkColor24>(context, bytes), kAmbientByteRange);
    }
}

// The linear colours, where the holder has them, replace the plain ones.
void ReadColors(FtkContext& context, FtkChunk* holder, std::span<FtkColor> colors) {
    for (const FtkTag tag : {COLOR_F, LIN_COLOR_F}) {
        FtkChunk* chunk = FtkFindChunk(holder, tag);
        // Stops at the shorter of the two: surplus chunks are ignored, and colours without a chunk
        // keep their value. Two linear chunks thus replace just the first two of three gradient
        // colours.
        for (std::size_t i = 0; chunk && i < colors.size(); ++i, chunk = FtkFindNextAlike(*chunk))
            FtkTakeChunkData(context, chunk, colors[i]);
    }
}

// The order of the tests decides when several of these chunks are present: bitmap, then solid,
// then gradient.
FtkBackground::Kind FindBackgroundKind(FtkChunk* section) {
    using Kind = FtkBackground::Kind;
    if (FtkFindChunk(section, USE_BIT_MAP)) return Kind::kBitmap;
    if (FtkFindChunk(section, USE_SOLID_BGND)) return Kind::kSolid;
    return FtkFindChunk(section, USE_V_GRADIENT) ? Kind::kGradient : Kind::kNone;
}

}  // namespace

std::optional<FtkMeshSet> FtkGetMeshSet(FtkDatabase& database) {
    FtkContext& context = database.context;
    const FtkChunk* section = FtkFindChunk(database.top.get(), MDATA);
    if (!section) return std::nullopt;

    FtkMeshSet settings;
    FtkTakeChunkData(context, FtkFindChild(section, MASTER_SCALE), settings.master_scale);
    FtkTakeChunkData(context, FtkFindChild(section, LO_SHADOW_BIAS), settings.shadows.bias);
    FtkTakeChunkData(context, FtkFindChild(section, SHADOW_MAP_SIZE), settings.shadows.map_size);
    FtkTakeChunkData(context, FtkFindChild(section, SHADOW_FILTER), settings.shadows.filter);
    FtkTakeChunkData(context, FtkFindChild(section, RAY_BIAS), settings.ray_bias);
    FtkTakeChunkData(context, FtkFindChild(section, O_CONSTS), settings.object_constants);
    FtkChunk* ambient = FtkFindChild(section, AMBIENT_LIGHT);
    ReadAmbientColor(context, ambient, COLOR_F, COLOR_24, settings.ambient_light);
    // Must follow the plain pair, since the last colour read is the one that stays.
    ReadAmbientColor(context, ambient, LIN_COLOR_F, LIN_COLOR_24, settings.ambient_light);
    return settings;
}

FtkBackground FtkGetBackground(FtkDatabase& database) {
    FtkContext& context = database.context;
    FtkChunk* section = FtkFindChunk(database.top.get(), MDATA);

    FtkBackground background;
    // The kind rests on the USE_ chunks alone. The data below is read whatever the kind, so a
    // solid background can still carry a bitmap name.
    background.kind = FindBackgroundKind(section);
    // The name is created only if the chunk exists, so callers can tell a missing bitmap from one
    // with an empty name.
    if (FtkChunk* bitmap = FtkFindChunk(section, BIT_MAP))
        FtkTakeChunkData(context, bitmap, background.bitmap_name.emplace());
    ReadColors(context, FtkFindChunk(section, SOLID_BGND), {&background.solid_color, 1});
    FtkChunk* gradient = FtkFindChunk(section, V_GRADIENT);
    FtkTakeChunkData(context, gradient, background.gradient_midpoint);
    ReadColors(context, gradient, background.gradient_colors);
    return background;
}

}  // namespace zntkit
