/*
 * Reads meshes, NURBS surfaces and patches from a model's block. Each reader takes the basic shape
 * first and then splits by generation: newer files go to the shared fbx::ReadGeometryParts, legacy
 * ones through ReadGeometryBlocks. That function returns the textures it read, and a legacy mesh
 * needs them again for its texture layers. The mesh steps share layer 0 and compare their counts
 * with the control points and polygons, so those must be read first.
 */
#include "toolkit/readers/fbx/v5/geometry.h"

#include "toolkit/geometry/mesh/mesh.h"
#include "toolkit/geometry/surfaces/nurb.h"
#include "toolkit/geometry/surfaces/patch.h"
#include "toolkit/readers/fbx/common/deformers.h"
#include "toolkit/readers/fbx/common/geometry.h"
#include "toolkit/readers/fbx/common/surfaces.h"
#include "toolkit/readers/fbx/common/values.h"
#include "toolkit/readers/fbx/v5/shading.h"
#include "toolkit/readers/fbx/v5/texture_layers.h"

namespace zntkit::fbx5 {
namespace {

using fbx::ReadContext;
using MappingMode = KFbxLayerElementMappingMode;
using ReferenceMode = KFbxLayerElementReferenceMode;
using Surface = MeshSurfaceDescription;

constexpr int kFirstGeometryWithCompleteLayers = 124;

constexpr fbx::Word<int Surface::*> kSurfaceCounts[] = {
    {"UCount", &Surface::u_count},
    {"VCount", &Surface::v_count},
    {"UExtendedCount", &Surface::u_extended_count},
    {"VExtendedCount", &Surface::v_extended_count},
    {"UStep", &Surface::u_step},
    {"VStep", &Surface::v_step},
};

constexpr fbx::Word<bool Surface::*> kSurfaceFlags[] = {
    {"UClosed", &Surface::u_closed},
    {"VClosed", &Surface::v_closed},
    {"UTopCap", &Surface::u_top_cap},
    {"VTopCap", &Surface::v_top_cap},
};

void ReadNormals(KFbx& file, KFbxMesh& mesh) {
    const FieldScope field{file, "Normals"};
    if (!field) return;
    // Three numbers make one normal, and a remainder is dropped: 12 or 13 values both give 4
    // normals.
    const int count = file.FieldGetValueCount() / 3;
    if (mesh.InitNormals(count) && count > 0) file.FieldReadVectors(mesh.GetNormals()->EditItems());
}

void ReadPolygonGroups(KFbx& file, KFbxMesh& mesh) {
    // Stays empty when the field is missing or doesn't hold one number for each polygon. The layer
    // element is then not created, but the mesh is still handed the empty list at the end.
    HookVector<int> groups;
    if (const FieldScope field{file, "PolygonGroup"};
        field && file.FieldGetValueCount() == mesh.GetPolygonCount()) {
        groups = file.FieldReadRemainingInts();
        KFbxLayerElement& element =
            *mesh.GetOrCreateLayer(0)->CreateLayerElementOfType(KFbxLayerElementKind::kPolygonGroup);
        element.SetMappingMode(MappingMode::kByPolygon);
        element.SetReferenceMode(ReferenceMode::kIndex);
        element.GetIndexArray().Assign(groups);
    }
    mesh.SetPolygonGroups(groups);
}

// Colours that don't fit the mesh leave an empty element.
void ReadVertexColorInfo(ReadContext& context, KFbxMesh& mesh) {
    KFbx& file = context.file;
    const FieldBlock block{file, "VertexColorInfo"};
    if (!block) return;
    // Attached to the layer before the colours are checked, which is why an element remains even
    // if they turn out not to fit.
    KFbxLayerElementVertexColor& element = *KFbxLayerElementVertexColor::Create(&mesh);
    mesh.GetOrCreateLayer(0)->SetVertexColors(&element);
    fbx::ReadNamedItems(context, "Colors", element.GetDirectArray());
    fbx::ReadNamedItems(context, "ColorIndex", element.GetIndexArray());

    const int colors = element.GetDirectArray().GetCount();
    const int indices = element.GetIndexArray().GetCount();
    // With indices, it is their number that must match the mesh. Three colours with 8 indices fit
    // a mesh of 8 control points; the same three colours without indices don't.
    const int mapped = indices > 0 ? indices : colors;
    const MappingMode mapping = ParseMappingMode(file.FieldReadNamedString("MappingInformationType"));
    const bool fits = (mapping == MappingMode::kByControlPoint && mapped == mesh.GetControlPointsCount()) ||
                      (mapping == MappingMode::kByPolygonVertex && mapped == mesh.GetPolygonVertexCount());
    element.SetReferenceMode(colors > 0 && indices == 0 ? ReferenceMode::kDirect
                                                        : ReferenceMode::kIndexToDirect);
    // The mapping mode is set only on this path. Otherwise both arrays are emptied, so that no
    // partial colours stay behind.
    if (colors > 0 && fits) return element.SetMappingMode(mapping);
    element.GetDirectArray().Clear();
    element.GetIndexArray().Clear();
}

void ReadMaterialIndices(ReadContext& context, KFbxMesh& mesh) {
    const MappingMode mapping = ParseMappingMode(context.file.FieldReadNamedString("MaterialAssignation"));
    // Other mapping modes don't initialise the indices, but the "Materials" field is still looked
    // at below.
    if (mapping == MappingMode::kByControlPoint || mapping == MappingMode::kByPolygon ||
        mapping == MappingMode::kAllSame) {
        mesh.InitMaterialIndices(mapping);
    }
    const FieldScope field{context.file, "Materials"};
    if (!field) return;
    KFbxLayer& layer = *mesh.GetOrCreateLayer(0);
    // Three outcomes: a layer without an element gets a new one with no indices read; an existing
    // element is filled if the node has materials; with no materials it is destroyed, as its
    // indices would refer to nothing. The count comes from the node, so the mesh must be attached
    // and the model's materials read by now.
    if (KFbxLayerElementMaterial* element = layer.GetMaterials(); !element) {
        layer.SetMaterials(KFbxLayerElementMaterial::Create(&mesh));
    } else if (mesh.GetNodeMaterialCount() > 0) {
        fbx::ReadItems(context, element->GetIndexArray());
    } else {
        element->Destroy();
    }
}

void ReadSurfaceDescription(KFbx& file, Surface& surface) {
    for (const auto& [name, count] : kSurfaceCounts) {
        surface.*count = file.FieldReadNamedInt(name);
    }
    for (const auto& [name, flag] : kSurfaceFlags) {
        // The flags are stored as numbers, and only 1 counts as true.
        surface.*flag = file.FieldReadNamedInt(name) == 1;
    }
}

// What is nested in a legacy geometry of any kind. Answers its textures.
std::vector<KFbxTexture*> ReadGeometryBlocks(ReadContext& context, KFbxGeometry& geometry) {
    ReadModelMaterials(context, geometry);
    // The textures must be read before the layers, because ReadGeometryLayers takes the list.
    std::vector<KFbxTexture*> textures = ReadModelTextures(context);
    fbx::ReadLinks(context, geometry);
    fbx::ReadShapes(context, geometry);
    ReadGeometryLayers(context, geometry, textures);
    return textures;
}

void ReadSurfaceParts(ReadContext& context, KFbxGeometry& surface) {
    if (!context.file.GetLegacyPropertyFlag()) return fbx::ReadGeometryParts(context, surface);
    // Surfaces have no further texture steps, so the returned list is dropped.
    ReadGeometryBlocks(context, surface);
}

}  // namespace

void ReadMesh(ReadContext& context, KFbxMesh& mesh) {
    KFbx& file = context.file;
    // The later steps check their counts against these vertices and polygons, so both reads come
    // first in either generation.
    fbx::ReadVertices(context, mesh);
    fbx::ReadPolygonVertexIndex(context, mesh);
    if (!file.GetLegacyPropertyFlag()) return fbx::ReadGeometryParts(context, mesh);

    ReadNormals(file, mesh);
    ReadPolygonGroups(file, mesh);
    ReadVertexColorInfo(context, mesh);
    const std::vector<KFbxTexture*> textures = ReadGeometryBlocks(context, mesh);
    // Comes after ReadGeometryBlocks, which reads the materials that this step counts.
    ReadMaterialIndices(context, mesh);
    ReadSurfaceDescription(file, mesh.GetSurfaceDescription());
    ReadFirstTextureLayer(context, mesh, textures);
    // Version 123 gets its layers completed, 124 doesn't.
    if (file.FieldReadNamedInt("GeometryVersion") < kFirstGeometryWithCompleteLayers)
        CompleteTextureLayers(mesh, textures);
}

void ReadNurb(ReadContext& context, KFbxNurb& nurb) {
    fbx::ReadNurbFields(context, nurb);
    ReadSurfaceParts(context, nurb);
}

void ReadPatch(ReadContext& context, KFbxPatch& patch) {
    fbx::ReadPatchFields(context, patch);
    ReadSurfaceParts(context, patch);
}

}  // namespace zntkit::fbx5
