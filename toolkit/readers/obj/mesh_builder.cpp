/*
 * Builds one mesh from a group of faces and makes it the node's attribute. After sorting the faces
 * and completing the normals, corners_ numbers each distinct combination of position, UV and
 * normal; that number is both the index of a control point and the value stored for a polygon
 * vertex. Points, normals and UVs are therefore written in the order of corners_, while material
 * and texture indices follow group.faces, as the polygons do. Neither order may change once
 * StorePolygons has run.
 */
#include "toolkit/readers/obj/mesh_builder.h"

#include <algorithm>
#include <utility>

#include "toolkit/core/limits.h"
#include "toolkit/geometry/mesh/mesh.h"
#include "toolkit/geometry/shading/surface_material.h"
#include "toolkit/geometry/shading/texture.h"
#include "toolkit/object/manager.h"
#include "toolkit/scene/node/node.h"

namespace zntkit::obj {
namespace {

using MappingMode = KFbxLayerElementMappingMode;

constexpr std::size_t kMaxCornerCount = limits::kMaxArrayBytes / sizeof(int);

KFbxSurfaceMaterial* SurfaceOf(const KFbxObjFace& face) {
    return face.material ? face.material->surface : nullptr;
}

KFbxTexture* TextureOf(const KFbxObjFace& face) {
    return face.material ? face.material->texture : nullptr;
}

// Faces of one smoothing group keep the order in which they came.
void SortBySmoothingGroup(std::pmr::vector<KFbxObjFace>& faces) {
    const auto earlier = [](const KFbxObjFace& a, const KFbxObjFace& b) {
        return a.smoothing_group < b.smoothing_group;
    };
    if (!std::is_sorted(faces.begin(), faces.end(), earlier))
        std::stable_sort(faces.begin(), faces.end(), earlier);
}

// Appends the objects that the faces use to `objects`, in the order of first use, and writes each face's
// place there into `indices`: kAbsent for a face that has none.
template <class Object>
void ListObjects(std::span<const KFbxObjFace> faces, Object* (*object_of)(const KFbxObjFace&),
                 std::vector<Object*>& objects, std::span<int> indices) {
    HookMap<Object*, int> places;
    Object* current = nullptr;
    int place = kAbsent;
    for (std::size_t face = 0; face < faces.size(); ++face) {
        if (Object* object = object_of(faces[face]); object != current) {
            current = object;
            place =
                object ? places.try_emplace(object, static_cast<int>(objects.size())).first->second : kAbsent;
            // A place equal to the size means that the object is new. Faces with A, A, B, none, A
            // give 0, 0, 1, kAbsent, 0; if `objects` already holds one entry, the places start at
            // 1.
            if (place == std::ssize(objects)) objects.push_back(object);
        }
        indices[face] = place;
    }
}

KFbxTexture* CreateEmptyTexture(KFbxManager* manager) {
    KFbxTexture* texture = KFbxTexture::Create(manager, "_empty_");
    texture->SetDefaultAlpha(0.0);
    return texture;
}

}  // namespace

bool MeshBuilder::Build(KFbxObjGroup group, KFbxNode& node) {
    if (group.corners.size() > kMaxCornerCount) return false;
    SortBySmoothingGroup(group.faces);
    // Comes before StorePolygons, because the normal is part of what makes a corner distinct, and
    // StorePointsAndNormals looks up each corner's normal without a test for kAbsent.
    normals_.Complete(group);

    Owned<KFbxMesh> mesh(KFbxMesh::Create(node.GetManager(), ""));
    // The order matters: StorePolygons fills corners_, from which the points are made, and
    // StoreUVs needs the number of control points. The first failure stops the rest; the mesh is
    // then dropped and the node keeps the attribute it had.
    const bool stored = mesh && StorePolygons(group, *mesh) && StorePointsAndNormals(*mesh) &&
                        (!group.some_have_uvs || StoreUVs(*mesh)) && StoreMaterials(group, *mesh, node) &&
                        StoreTextures(group, *mesh);
    if (stored) node.SetNodeAttribute(mesh.release());
    return stored;
}

bool MeshBuilder::StorePolygons(KFbxObjGroup& group, KFbxMesh& mesh) {
    HookVector<KFbxMeshPolygon> polygons;
    HookVector<int> polygon_vertices;
    polygons.reserve(group.faces.size());
    polygon_vertices.reserve(group.corners.size());

    // The table serves one group after another, so the numbers of the last one have to go.
    corners_.Clear();
    for (const KFbxObjFace& face : group.faces) {
        // Start and length within polygon_vertices: a quad and then a triangle give {0, 4} and {4,
        // 3}.
        polygons.push_back({static_cast<int>(polygon_vertices.size()), static_cast<int>(face.corner_count)});
        for (const Corner& corner : group.CornersOf(face))
            polygon_vertices.push_back(corners_.NumberOf(corner));
    }
    return mesh.AdoptPolygons(std::move(polygons), std::move(polygon_vertices));
}

bool MeshBuilder::StorePointsAndNormals(KFbxMesh& mesh) const {
    const std::span<const Corner> corners = corners_.GetCorners();
    HookVector<KFbxVector4> points;
    points.reserve(corners.size());
    for (const Corner& corner : corners)
        points.push_back(model_.vertices.positions[corner.position]);
    if (!mesh.AdoptControlPoints(std::move(points)) || !mesh.InitNormals()) return false;

    std::transform(corners.begin(), corners.end(), mesh.GetNormals()->EditItems().begin(),
                   [this](const Corner& corner) { return model_.vertices.normals[corner.normal]; });
    return true;
}

// One UV for each control point, so the polygon vertices index them too. A corner without one gets (0, 0).
bool MeshBuilder::StoreUVs(KFbxMesh& mesh) const {
    const std::span<const Corner> corners = corners_.GetCorners();
    mesh.InitTextureUV(MappingMode::kByPolygonVertex);
    KFbxLayerElementUV& element = *mesh.GetLayer(0)->GetUVs();
    if (!element.GetDirectArray().Resize(mesh.GetControlPointsCount())) return false;

    std::transform(corners.begin(), corners.end(), element.GetDirectArray().EditItems().begin(),
                   [this](const Corner& corner) {
                       return corner.uv == kAbsent ? KFbxVector2() : model_.vertices.uvs[corner.uv];
                   });
    return element.GetIndexArray().Assign(mesh.GetPolygonVertices());
}

bool MeshBuilder::StoreMaterials(const KFbxObjGroup& group, KFbxMesh& mesh, KFbxNode& node) const {
    mesh.InitMaterialIndices(model_.assigns_materials ? MappingMode::kByPolygon : MappingMode::kAllSame);
    if (!model_.assigns_materials) return true;
    const std::span<int> indices = mesh.GetMaterialIndices()->EditItems();
    // ListObjects writes one index for each face without checking the span, so the lengths must
    // agree.
    if (indices.size() != group.faces.size()) return false;

    std::vector<KFbxSurfaceMaterial*> materials;
    ListObjects(group.faces, SurfaceOf, materials, indices);
    // The loader shows a face plain when its index lies past the node's materials, but gives it the first of
    // them for a negative one.
    std::replace(indices.begin(), indices.end(), kAbsent, static_cast<int>(materials.size()));
    // Connected in list order, so that an index counts through the node's materials. With A and B
    // in the list, faces without a material now have index 2.
    for (const KFbxSurfaceMaterial* material : materials)
        node.ConnectSrcObject(material);
    return true;
}

bool MeshBuilder::StoreTextures(const KFbxObjGroup& group, KFbxMesh& mesh) const {
    if (std::none_of(group.faces.begin(), group.faces.end(), TextureOf)) return true;
    mesh.InitTextureIndices(MappingMode::kByPolygon);
    KFbxLayerElementTexture& element = *mesh.GetLayer(0)->GetDiffuseTextures();
    const std::span<int> indices = element.GetIndexArray().EditItems();
    if (indices.size() != group.faces.size()) return false;

    std::vector<KFbxTexture*> textures;
    // The empty texture has to come first, which shifts the others by one and lets kAbsent become
    // 0 below. Faces with T, none and U give the list _empty_, T, U and the indices 1, 0, 2.
    if (!std::all_of(group.faces.begin(), group.faces.end(), TextureOf))
        textures.push_back(CreateEmptyTexture(mesh.GetManager()));
    if (model_.assigns_materials) {
        ListObjects(group.faces, TextureOf, textures, indices);
        std::replace(indices.begin(), indices.end(), kAbsent, 0);
    }
    return element.GetDirectArray().Assign(textures);
}

}  // namespace zntkit::obj
