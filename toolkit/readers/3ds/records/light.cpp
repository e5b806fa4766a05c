/*
 * Turns the chunk tree of an omni or spot light into an FtkLight record. The two kinds have
 * separate lists in the database but share one path: GetLight picks the named object from the
 * given list and FtkReadLight reads it. Common settings come from the children of the light chunk,
 * and a spotlight chunk, if there is one, fills the optional spot part. Settings without a chunk
 * keep the defaults of the records.
 */
#include "toolkit/readers/3ds/records/light.h"

namespace zntkit {
namespace {

using enum FtkTag;

// Runs once for each child in file order, so if both colour forms occur the later one stays.
void ReadLightChunk(FtkContext& context, FtkChunk* chunk, FtkLight& light) {
    switch (chunk->tag) {
        case COLOR_F: FtkTakeChunkData(context, chunk, light.color); break;
        case COLOR_24: light.color = FtkToColor(FtkTakeChunkData<FtkColor24>(context, chunk)); break;
        case DL_OFF: light.off = true; break;
        case DL_ATTENUATE: light.attenuate = true; break;
        // Each chunk names one excluded object, so the list grows by one entry per chunk.
        case DL_EXCLUDE: FtkTakeChunkData(context, chunk, light.exclusions.emplace_back()); break;
        case DL_INNER_RANGE: FtkTakeChunkData(context, chunk, light.inner_range); break;
        case DL_OUTER_RANGE: FtkTakeChunkData(context, chunk, light.outer_range); break;
        case DL_MULTIPLIER: FtkTakeChunkData(context, chunk, light.multiplier); break;
        // Other tags are passed over without an error. The spotlight chunk is among them, as
        // FtkReadLight handles it separately.
        default: break;
    }
}

void ReadSpotChunk(FtkContext& context, FtkChunk* chunk, FtkSpot& spot) {
    switch (chunk->tag) {
        case DL_RAYSHAD: spot.ray_traced_shadows = true; break;
        case DL_SHADOWED:
        // Either tag alone turns shadows on.
        case DL_LOCAL_SHADOW: spot.cast_shadows = true; break;
        case DL_LOCAL_SHADOW2:
            // Marks that the light brings its own shadow settings; without this chunk, shadows
            // holds just defaults. It leaves cast_shadows as it is.
            spot.has_local_shadows = true;
            FtkTakeChunkData(context, chunk, spot.shadows);
            break;
        case DL_SEE_CONE: spot.show_cone = true; break;
        case DL_SPOT_RECTANGULAR: spot.shape = FtkSpot::Shape::kRectangle; break;
        case DL_SPOT_OVERSHOOT: spot.overshoot = true; break;
        // The string is created first so that there is something to read into. Without this chunk
        // the optional stays empty, which tells "no projector" from a projector with an empty
        // name.
        case DL_SPOT_PROJECTOR: FtkTakeChunkData(context, chunk, spot.projector_bitmap.emplace()); break;
        case DL_SPOT_ROLL: FtkTakeChunkData(context, chunk, spot.roll); break;
        case DL_SPOT_ASPECT: FtkTakeChunkData(context, chunk, spot.aspect); break;
        case DL_RAY_BIAS: FtkTakeChunkData(context, chunk, spot.ray_bias); break;
        default: break;
    }
}

FtkSpot ReadSpot(FtkContext& context, FtkChunk& body) {
    FtkSpot spot;
    // The cone is in the spotlight chunk's own data, while everything else about the spot is in
    // its children.
    FtkTakeChunkData(context, &body, spot.cone);
    for (FtkChunk* chunk = body.children.get(); chunk; chunk = chunk->sibling.get())
        ReadSpotChunk(context, chunk, spot);
    return spot;
}

// The member pointer selects the list, which lets omni lights and spotlights share the checks and
// the reading.
std::optional<FtkLight> GetLight(FtkDatabase& database, HookVector<FtkChunk*> FtkObjectList::*kind,
                                 int index) {
    // The scene check comes first: if it fails, the object list isn't consulted and the result is
    // empty.
    FtkChunk* object = FtkRequireScene(database) ? FtkObjectByIndex(database, kind, index) : nullptr;
    return object ? FtkReadLight(database.context, *object) : std::nullopt;
}

}  // namespace

int FtkGetOmnilightCount(FtkDatabase& database) {
    return static_cast<int>(FtkUpdateObjectList(database).omni_lights.size());
}

int FtkGetSpotlightCount(FtkDatabase& database) {
    return static_cast<int>(FtkUpdateObjectList(database).spot_lights.size());
}

std::optional<FtkLight> FtkGetOmnilightByIndex(FtkDatabase& database, int index) {
    return GetLight(database, &FtkObjectList::omni_lights, index);
}

std::optional<FtkLight> FtkGetSpotlightByIndex(FtkDatabase& database, int index) {
    return GetLight(database, &FtkObjectList::spot_lights, index);
}

std::optional<FtkLight> FtkReadLight(FtkContext& context, FtkChunk& named_object) {
    if (!FtkFindChild(&named_object, N_DIRECT_LIGHT)) {
        FtkPushError(context, FtkError::ERR_WRONG_OBJECT);
        return std::nullopt;
    }
    FtkLight light;
    FtkChunk* body = FtkFindChunk(&named_object, N_DIRECT_LIGHT);
    FtkTakeChunkData(context, &named_object, light.name);
    // The position is the light chunk's own data; its children hold the remaining common settings.
    FtkTakeChunkData(context, body, light.position);
    for (FtkChunk* chunk = body->children.get(); chunk; chunk = chunk->sibling.get())
        ReadLightChunk(context, chunk, light);
    // This chunk alone decides whether the record is a spotlight. Without it spot stays empty,
    // which marks an omni light.
    if (FtkChunk* spot = FtkFindChunk(&named_object, DL_SPOTLIGHT)) light.spot = ReadSpot(context, *spot);
    return light;
}

}  // namespace zntkit
