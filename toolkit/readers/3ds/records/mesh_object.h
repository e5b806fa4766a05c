#pragma once

#include <optional>

#include "toolkit/readers/3ds/chunks/database.h"

namespace zntkit {

// The indices in faces and groups are as the file gave them, and the arrays needn't agree in size, except
// that there is a smoothing mask for every face or for none.
struct FtkMeshObject {
    std::string name;
    bool hidden = false;
    bool visible_in_lofter = false;
    bool matte = false;
    bool casts_no_shadows = false;
    bool fast_display = false;
    bool receives_no_shadows = false;
    bool frozen = false;
    bool procedural = false;

    FtkArray<FtkPoint> vertices;  // in world space
    FtkArray<std::uint16_t> vertex_flags;
    FtkArray<FtkTexVert> texture_vertices;
    std::optional<FtkMappingInfo> mapping;
    FtkMatrix local_matrix{};

    FtkArray<FtkFace> faces;
    FtkArray<std::uint32_t> smoothing_masks;
    FtkArray<FtkMaterialGroup> material_groups;
    std::optional<FtkBoxMap> box_map;
    std::uint8_t color = 0;

    std::string procedure_name;
    FtkBytes procedure_data;
};

// Bits that choose arrays of a mesh.
struct FtkMeshArrays {
    enum : unsigned {
        kVertices = 0x01,
        kTextureVertices = 0x02,
        kFaces = 0x04,
        kMaterialGroups = 0x08,
        kSmoothingMasks = 0x10,
        kProcedureData = 0x20,
        kVertexFlags = 0x40,
    };
};

// A mesh of default vertices and faces, with the chosen arrays to match.
FtkMeshObject FtkInitMeshObject(std::uint16_t vertex_count, std::uint16_t face_count, unsigned arrays);
// Gives the chosen arrays that go with vertices or faces one item for each; new items are 0.
void FtkInitMeshObjectArrays(FtkMeshObject& mesh, unsigned arrays);
void FtkReleaseMeshObjectArrays(FtkMeshObject& mesh, unsigned arrays);

int FtkGetMeshCount(FtkDatabase& database);
// Empty past the last mesh.
std::optional<FtkMeshObject> FtkGetMeshByIndex(FtkDatabase& database, int index);
// Empty, with an error, for an object that is no mesh.
std::optional<FtkMeshObject> FtkReadMeshObject(FtkContext& context, FtkChunk& named_object);
int FtkCountMaterialGroups(FtkChunk& chunk);

}  // namespace zntkit
