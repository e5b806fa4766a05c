#include "toolkit/readers/3ds/conversion/meshes.h"

#include <algorithm>
#include <cmath>

#include "toolkit/geometry/mesh/mesh.h"
#include "toolkit/readers/3ds/conversion/smoothing.h"

namespace zntkit::studio {
namespace {

using MappingMode = KFbxLayerElementMappingMode;
using ReferenceMode = KFbxLayerElementReferenceMode;

constexpr double kSmallestDeterminant = 1e-6f;
constexpr int kTriangle = 3;

// The numbers of the faces that become polygons.
using FaceList = HookVector<int>;

// Every face is written and only the sound ones are counted, which spares the loop a branch per face.
FaceList ListSoundFaces(const FtkMeshObject& record) {
    FaceList faces(record.faces.size());
    std::size_t sound = 0;
    for (std::size_t face = 0; face < record.faces.size(); ++face) {
        const auto& [a, b, c] = record.faces[face].vertices;
        faces[sound] = static_cast<int>(face);
        sound += std::max({a, b, c}) < record.vertices.size();
    }
    faces.resize(sound);
    return faces;
}

// The file's vertex at each corner.
HookVector<int> ListCorners(const FtkMeshObject& record, const FaceList& faces) {
    HookVector<int> corners(faces.size() * kTriangle);
    auto next = corners.begin();
    for (const int face : faces)
        next = std::copy_n(record.faces[face].vertices.begin(), kTriangle, next);
    return corners;
}

// Visits the number of each corner with the smoothing groups of its face.
template <class Visit>
void ForEachCornerGroups(const FtkMeshObject& record, const FaceList& faces, Visit visit) {
    for (std::size_t face = 0; face < faces.size(); ++face) {
        const std::uint32_t mask = record.smoothing_masks[faces[face]];
        for (std::size_t corner = face * kTriangle; corner < (face + 1) * kTriangle; ++corner)
            visit(corner, mask);
    }
}

// The file's vertex of each control point.
using PointSources = HookVector<int>;
constexpr int kNoVertex = -1;

// All the corners of a control point come from one vertex of the file, so any of them names it. A point that
// no corner names has no vertex.
PointSources SplitBySmoothing(const FtkMeshObject& record, const FaceList& faces, std::span<int> corners) {
    SmoothingSplit split(record.vertices.size());
    ForEachCornerGroups(record, faces, [&](std::size_t corner, std::uint32_t mask) {
        split.AddCorner(corners[corner], mask);
    });
    PointSources sources(split.GetControlPointCount(), kNoVertex);
    for (int vertex = 0; vertex < static_cast<int>(record.vertices.size()); ++vertex) {
        if (split.HasCorners(vertex)) sources[vertex] = vertex;
    }
    for (std::size_t corner = 0; corner < corners.size(); ++corner) {
        const int vertex = corners[corner];
        if (!split.IsSplit(vertex)) continue;
        corners[corner] = split.FindControlPoint(vertex, record.smoothing_masks[faces[corner / kTriangle]]);
        sources[corners[corner]] = vertex;
    }
    return sources;
}

// Without the smoothing groups, each vertex of the file is its own control point.
PointSources KeepVertices(const FtkMeshObject& record, std::span<const int> corners) {
    PointSources sources(record.vertices.size(), kNoVertex);
    for (const int vertex : corners)
        sources[vertex] = vertex;
    return sources;
}

// Turns the file's vertices at the corners into control points, and answers the vertex of each point.
PointSources BuildShape(const FtkMeshObject& record, const FaceList& faces, HookVector<int> corners,
                        const KFbxAffineMatrix& placement, const Model& model, KFbxMesh& mesh) {
    const bool split = model.options.smooth_group && !record.smoothing_masks.empty();
    PointSources sources = split ? SplitBySmoothing(record, faces, corners) : KeepVertices(record, corners);

    // A point that no corner names stays at the origin.
    const KFbxAffineMatrix to_object = placement.Inverse();
    const double scale = model.GetLengthScale();
    HookVector<KFbxVector4> points;
    points.reserve(sources.size());
    for (const int vertex : sources) {
        KFbxVector4& point = points.emplace_back();
        if (vertex != kNoVertex)
            point.AssignPoint(to_object.MultT(ToSceneAxes(record.vertices[vertex], scale)));
    }

    HookVector<KFbxMeshPolygon> polygons;
    polygons.reserve(faces.size());
    for (std::size_t face = 0; face < faces.size(); ++face)
        polygons.push_back({static_cast<int>(face) * kTriangle, kTriangle});
    mesh.AdoptControlPoints(std::move(points));
    mesh.AdoptPolygons(std::move(polygons), std::move(corners));
    mesh.ComputeVertexNormals();
    return sources;
}

// Indexed by the file's vertex at each corner.
KFbxLayerElementUV& AddUVIndices(std::span<const int> corners, KFbxMesh& mesh) {
    mesh.InitTextureUV(MappingMode::kByPolygonVertex);
    KFbxLayerElementUV& element = *mesh.GetLayer(0)->GetUVs();
    if (!corners.empty()) element.GetIndexArray().Assign(corners);
    return element;
}

// The UVs go as far as the last vertex that a corner names; those that the file lacks are zero. Each vertex
// that a corner names is the vertex of a point, so the points visit them all, and far fewer times than the
// corners would.
void FillUVs(const FtkMeshObject& record, const PointSources& sources, KFbxLayerElementUV& element) {
    const int last = sources.empty() ? kNoVertex : *std::max_element(sources.begin(), sources.end());
    if (last == kNoVertex) return;
    element.GetDirectArray().Resize(last + 1);

    const std::span<KFbxVector2> uvs = element.GetDirectArray().EditItems();
    const std::size_t known = std::min(uvs.size(), record.texture_vertices.size());
    // kNoVertex turns into a number past any array.
    for (const std::size_t vertex : sources) {
        if (vertex < known)
            uvs[vertex].Set(record.texture_vertices[vertex][0], record.texture_vertices[vertex][1]);
    }
}

// The materials and textures that a mesh uses, in order of first use, and each face's indices into them.
class Shading {
public:
    struct Indices {
        int material = 0;
        int texture = 0;
        int second_layer_texture = 0;
    };

    Shading(const FtkMeshObject& record, const Materials& available) : by_face_(record.faces.size()) {
        for (const FtkMaterialGroup& group : record.material_groups) {
            const auto found = available.find(group.material_name);
            const Indices indices =
                found == available.end() ? Indices() : Use(found->second, !record.texture_vertices.empty());
            for (const std::size_t face : group.faces) {
                if (face < by_face_.size()) by_face_[face] = indices;
            }
        }
    }

    void Store(int Indices::*index, const FaceList& faces, KFbxLayerElement& element) const {
        element.SetMappingMode(MappingMode::kByPolygon);
        element.SetReferenceMode(ReferenceMode::kIndexToDirect);
        element.GetIndexArray().Resize(static_cast<int>(faces.size()));
        const std::span<int> stored = element.GetIndexArray().EditItems();
        for (std::size_t i = 0; i < stored.size(); ++i)
            stored[i] = by_face_[faces[i]].*index;
    }

    std::vector<KFbxSurfaceMaterial*> materials;
    std::vector<KFbxTexture*> textures;
    bool has_second_texture = false;

private:
    Indices Use(const TexturedMaterial& used, bool textured) {
        const auto [entry, is_new] = by_material_.try_emplace(used.material);
        Indices& indices = entry->second;
        if (!is_new) return indices;

        indices.material = Append(materials, used.material);
        if (textured && used.first_texture) indices.texture = Append(textures, used.first_texture);
        if (textured && used.second_texture) {
            indices.second_layer_texture = indices.texture;
            indices.texture = Append(textures, used.second_texture);
            has_second_texture = true;
        }
        return indices;
    }

    template <class T>
    static int Append(std::vector<T*>& list, T* item) {
        list.push_back(item);
        return static_cast<int>(list.size() - 1);
    }

    HookVector<Indices> by_face_;
    HookMap<const KFbxSurfaceMaterial*, Indices> by_material_;
};

KFbxLayerElementTexture& AddShadingElements(const Shading& shading, int Shading::Indices::*texture_index,
                                            const FaceList& faces, KFbxMesh& mesh, KFbxLayer& layer) {
    layer.SetMaterials(KFbxLayerElementMaterial::Create(&mesh));
    layer.SetDiffuseTextures(KFbxLayerElementTexture::Create(&mesh));
    shading.Store(&Shading::Indices::material, faces, *layer.GetMaterials());
    shading.Store(texture_index, faces, *layer.GetDiffuseTextures());
    return *layer.GetDiffuseTextures();
}

// Its texture indices count the textures of layer 0.
void AddSecondLayer(const Shading& shading, const FaceList& faces, KFbxMesh& mesh) {
    KFbxLayer& layer = *mesh.GetOrCreateLayer(1);
    AddShadingElements(shading, &Shading::Indices::second_layer_texture, faces, mesh, layer)
        .SetBlendMode(KFbxLayerElementBlendMode::kAdd);
    layer.SetUVs(KFbxLayerElementUV::Create(&mesh));
    *layer.GetUVs() = *mesh.GetLayer(0)->GetUVs();
}

}  // namespace

KFbxAffineMatrix GetPlacement(const FtkMeshObject& record, const Model& model) {
    const auto& [x_axis, y_axis, z_axis, origin] = record.local_matrix;
    const KFbxVector4 rows[] = {ToSceneAxes(x_axis), ToSceneAxes(z_axis), -ToSceneAxes(y_axis),
                                ToSceneAxes(origin, model.GetLengthScale())};
    const double determinant = rows[0].DotProduct(rows[1].CrossProduct(rows[2]));

    KFbxAffineMatrix placement;
    if (!std::isfinite(determinant) || std::fabs(determinant) < kSmallestDeterminant) return placement;
    for (int r = 0; r < 4; ++r)
        placement[r] = {rows[r].x, rows[r].y, rows[r].z, placement[r][3]};
    return placement;
}

std::vector<KFbxSurfaceMaterial*> ConvertMesh(const FtkMeshObject& record, const KFbxAffineMatrix& placement,
                                              const Model& model, const Materials& materials,
                                              KFbxMesh& mesh) {
    if (record.faces.empty()) return {};
    const FaceList faces = ListSoundFaces(record);
    HookVector<int> corners = ListCorners(record, faces);
    KFbxLayerElementUV& uvs = AddUVIndices(corners, mesh);
    const PointSources sources = BuildShape(record, faces, std::move(corners), placement, model, mesh);
    FillUVs(record, sources, uvs);

    Shading shading(record, materials);
    KFbxLayerElementTexture& textures =
        AddShadingElements(shading, &Shading::Indices::texture, faces, mesh, *mesh.GetLayer(0));
    if (!shading.textures.empty()) textures.GetDirectArray().Assign(shading.textures);
    if (shading.has_second_texture) AddSecondLayer(shading, faces, mesh);
    return std::move(shading.materials);
}

}  // namespace zntkit::studio
