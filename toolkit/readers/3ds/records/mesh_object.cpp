/*
 * Turns the chunk tree of a mesh into an FtkMeshObject, and sizes or frees the arrays of such
 * records. FtkReadMeshObject takes the name and the flags from the named object and the geometry
 * from the children of its triangle object. The face chunk is a level deeper, with material
 * groups, smoothing masks and box mapping beneath it, so ReadFaces handles it apart.
 */
#include "toolkit/readers/3ds/records/mesh_object.h"

namespace zntkit {
namespace {

using enum FtkTag;

// Each flag is a child of the named object, beside the geometry chunk, and counts as set if the
// child exists.
constexpr std::pair<FtkTag, bool FtkMeshObject::*> kObjectFlags[] = {
    {OBJ_HIDDEN, &FtkMeshObject::hidden},     {OBJ_VIS_LOFTER, &FtkMeshObject::visible_in_lofter},
    {OBJ_MATTE, &FtkMeshObject::matte},       {OBJ_DOESNT_CAST, &FtkMeshObject::casts_no_shadows},
    {OBJ_FAST, &FtkMeshObject::fast_display}, {OBJ_DONT_RCVSHADOW, &FtkMeshObject::receives_no_shadows},
    {OBJ_FROZEN, &FtkMeshObject::frozen},     {OBJ_PROCEDURAL, &FtkMeshObject::procedural},
};

template <class Item>
void ReleaseIf(bool chosen, FtkArray<Item>& items) {
    // Assigning a new array lets go of the storage too, where clearing a standard vector would
    // keep its capacity.
    if (chosen) items = FtkArray<Item>();
}

void ReadFaces(FtkContext& context, FtkChunk& faces, FtkMeshObject& mesh) {
    // Groups are appended below, so without this a second face chunk would add to those of the
    // first. Old masks go as well, since they belong to the old faces.
    FtkReleaseMeshObjectArrays(mesh, FtkMeshArrays::kMaterialGroups | FtkMeshArrays::kSmoothingMasks);
    FtkTakeChunkData(context, &faces, mesh.faces);

    mesh.material_groups.reserve(FtkCountMaterialGroups(faces));
    for (FtkChunk* group = FtkFindChunk(&faces, MSH_MAT_GROUP); group; group = FtkFindNextAlike(*group))
        FtkTakeChunkData(context, group, mesh.material_groups.emplace_back());

    if (FtkChunk* masks = FtkFindChild(&faces, SMOOTH_GROUP)) {
        FtkTakeChunkData(context, masks, mesh.smoothing_masks);
        // Fits the masks to the faces, which must therefore be read first. With 12 faces and 10
        // masks, two masks of 0 are added; surplus masks are cut off. Without a mask chunk the
        // array stays empty.
        FtkInitMeshObjectArrays(mesh, FtkMeshArrays::kSmoothingMasks);
    }
    if (FtkChunk* sides = FtkFindChild(&faces, MSH_BOXMAP))
        FtkTakeChunkData(context, sides, mesh.box_map.emplace());
}

// Children may come in any order, as no case relies on another. Unknown tags are skipped without
// an error.
void ReadGeometryChunk(FtkContext& context, FtkChunk* chunk, FtkMeshObject& mesh) {
    switch (chunk->tag) {
        case POINT_ARRAY: return FtkTakeChunkData(context, chunk, mesh.vertices);
        case POINT_FLAG_ARRAY: return FtkTakeChunkData(context, chunk, mesh.vertex_flags);
        case TEX_VERTS: return FtkTakeChunkData(context, chunk, mesh.texture_vertices);
        case FACE_ARRAY: return ReadFaces(context, *chunk, mesh);
        case MESH_MATRIX: return FtkTakeChunkData(context, chunk, mesh.local_matrix);
        case MESH_COLOR: return FtkTakeChunkData(context, chunk, mesh.color);
        case MESH_TEXTURE_INFO: return FtkTakeChunkData(context, chunk, mesh.mapping.emplace());
        case PROC_NAME: return FtkTakeChunkData(context, chunk, mesh.procedure_name);
        case PROC_DATA: return FtkTakeChunkData(context, chunk, mesh.procedure_data);
        default: return;
    }
}

}  // namespace

FtkMeshObject FtkInitMeshObject(std::uint16_t vertex_count, std::uint16_t face_count, unsigned arrays) {
    FtkMeshObject mesh;
    // Vertices and faces get their sizes first because the other arrays copy them. With 8
    // vertices, 12 faces and the bits 0x12, the mesh gets 8 texture vertices and 12 smoothing
    // masks.
    mesh.vertices.resize(vertex_count);
    mesh.faces.resize(face_count);
    FtkInitMeshObjectArrays(mesh, arrays);
    return mesh;
}

// Only three bits have an effect here; the other arrays either set the sizes or have no size that
// follows from them. Existing items are kept as far as they fit.
void FtkInitMeshObjectArrays(FtkMeshObject& mesh, unsigned arrays) {
    if (arrays & FtkMeshArrays::kTextureVertices) mesh.texture_vertices.resize(mesh.vertices.size());
    if (arrays & FtkMeshArrays::kVertexFlags) mesh.vertex_flags.resize(mesh.vertices.size());
    if (arrays & FtkMeshArrays::kSmoothingMasks) mesh.smoothing_masks.resize(mesh.faces.size());
}

// Each bit frees just its own array. To keep one mask per face or none, release the smoothing
// masks along with the faces.
void FtkReleaseMeshObjectArrays(FtkMeshObject& mesh, unsigned arrays) {
    ReleaseIf(arrays & FtkMeshArrays::kVertices, mesh.vertices);
    ReleaseIf(arrays & FtkMeshArrays::kTextureVertices, mesh.texture_vertices);
    ReleaseIf(arrays & FtkMeshArrays::kFaces, mesh.faces);
    ReleaseIf(arrays & FtkMeshArrays::kMaterialGroups, mesh.material_groups);
    ReleaseIf(arrays & FtkMeshArrays::kSmoothingMasks, mesh.smoothing_masks);
    ReleaseIf(arrays & FtkMeshArrays::kProcedureData, mesh.procedure_data);
    ReleaseIf(arrays & FtkMeshArrays::kVertexFlags, mesh.vertex_flags);
}

int FtkGetMeshCount(FtkDatabase& database) {
    return static_cast<int>(FtkUpdateObjectList(database).meshes.size());
}

std::optional<FtkMeshObject> FtkGetMeshByIndex(FtkDatabase& database, int index) {
    if (!FtkRequireScene(database)) return std::nullopt;
    FtkChunk* object = FtkObjectByIndex(database, &FtkObjectList::meshes, index);
    return object ? FtkReadMeshObject(database.context, *object) : std::nullopt;
}

std::optional<FtkMeshObject> FtkReadMeshObject(FtkContext& context, FtkChunk& named_object) {
    const FtkChunk* geometry = FtkFindChild(&named_object, N_TRI_OBJECT);
    if (!geometry) {
        FtkPushError(context, FtkError::ERR_WRONG_OBJECT);
        return std::nullopt;
    }
    FtkMeshObject mesh;
    FtkTakeChunkData(context, &named_object, mesh.name);
    for (FtkChunk* chunk = geometry->children.get(); chunk; chunk = chunk->sibling.get())
        ReadGeometryChunk(context, chunk, mesh);
    // Assigns true or false to every flag, so a missing chunk means false whatever the default.
    for (const auto& [tag, flag] : kObjectFlags)
        mesh.*flag = FtkFindChild(&named_object, tag) != nullptr;
    return mesh;
}

// Makes the same walk as the loop in ReadFaces, which uses the count to reserve room for exactly
// the groups it will add.
int FtkCountMaterialGroups(FtkChunk& chunk) {
    int count = 0;
    for (FtkChunk* group = FtkFindChunk(&chunk, MSH_MAT_GROUP); group; group = FtkFindNextAlike(*group))
        ++count;
    return count;
}

}  // namespace zntkit
