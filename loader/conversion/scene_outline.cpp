#include "loader/conversion/scene_outline.h"

#include <algorithm>
#include <unordered_map>

#include "loader/conversion/node_matrices.h"
#include "loader/conversion/text_points.h"
#include "loader/deformation/vertex_cache.h"
#include "toolkit/core/lasting.h"
#include "toolkit/geometry/mesh/mesh.h"
#include "toolkit/scene/document/scene.h"
#include "toolkit/scene/node/node.h"
#include "znt/records.h"

namespace zntkit::loader {
namespace {

// The most that either layout of records takes for the mesh: a triangle for each corner of a polygon past its
// second, and a vertex for each control point.
std::int64_t EstimateRecordBytes(const KFbxMesh& mesh) {
    std::int64_t triangles = 0;
    for (const KFbxMeshPolygon& polygon : mesh.GetPolygons())
        triangles += std::max(polygon.size - 2, 0);
    return triangles * std::int64_t{sizeof(S3DTriangle) + sizeof(S3DIndexTriangle)} +
           mesh.GetControlPointsCount() * std::int64_t{sizeof(S3DVertex)};
}

// The offset of a node that doesn't move its geometry. Turning by nothing leaves a negative zero in it, so it
// is what such a node computes rather than the identity.
const KFbxAffineMatrix& GetPlainOffset() {
    static const KFbxAffineMatrix kPlain{kZeroVector, kZeroVector, KFbxVector4{1.0, 1.0, 1.0}};
    return kPlain;
}

// Byte for byte, so that a node is placed exactly as its own offset would place it.
bool IsPlain(const KFbxAffineMatrix& offset) {
    return KFbxGeneralMatrixCompare(offset, GetPlainOffset(), 0.0) == 0;
}

}  // namespace

SceneOutline::SceneOutline(KFbxScene& scene, Allowance& clipping) {
    ListNodes(scene);
    SurveyMeshes(clipping);
}

void SceneOutline::ListNodes(KFbxScene& scene) {
    struct Level {
        KFbxNode* parent;
        std::uint32_t depth_below_camera;
        int next_child = 0;
    };

    for (HookVector<Level> levels{{scene.GetRootNode(), 0}}; !levels.empty();) {
        KFbxNode* node = levels.back().parent->GetChild(levels.back().next_child++);
        if (!node) {
            levels.pop_back();
            continue;
        }
        const std::uint32_t depth = levels.back().depth_below_camera;
        const Role role = Enter(*node);
        const bool is_placed = role == Role::kLight || role == Role::kMesh;
        nodes.push_back({node, depth, is_placed ? KeepGeometricOffset(*node) : std::nullopt, role});
        levels.push_back({node, role == Role::kCamera || depth > 0 ? depth + 1 : 0});
    }
    // The lists live as long as the scene's frames do.
    nodes.shrink_to_fit();
    meshes.shrink_to_fit();
    text_points.shrink_to_fit();
    geometric_offsets_.shrink_to_fit();
}

// Enters the node in the lists that its attribute calls for.
SceneOutline::Role SceneOutline::Enter(KFbxNode& node) {
    const KFbxNodeAttribute* attribute = node.GetNodeAttribute();
    switch (attribute ? attribute->GetAttributeType() : AttributeType::kNone) {
        case AttributeType::kCamera: return Role::kCamera;
        case AttributeType::kLight: ++light_count; return Role::kLight;
        case AttributeType::kMesh: break;
        default: return Role::kOther;
    }

    if (IsTextPoint(node)) text_points.push_back(&node);
    if (!GetRecordedMesh(node)) return Role::kOther;
    meshes.push_back(&node);
    return Role::kMesh;
}

// Few nodes move their geometry away from themselves.
std::optional<std::uint32_t> SceneOutline::KeepGeometricOffset(const KFbxNode& node) {
    const KFbxAffineMatrix offset = ComputeNodeGeometricMatrix(node);
    if (IsPlain(offset)) return std::nullopt;
    geometric_offsets_.push_back(offset);
    return static_cast<std::uint32_t>(geometric_offsets_.size() - 1);
}

// Cuts each mesh once, before a vertex cache has moved any point, and counts what the records repeat of
// meshes that several nodes carry.
void SceneOutline::SurveyMeshes(Allowance& clipping) {
    HookMap<const KFbxMesh*, std::int64_t> bytes_of_mesh;
    for (std::size_t record = 0; record < meshes.size(); ++record) {
        KFbxNode& node = *meshes[record];
        KFbxMesh& mesh = *GetRecordedMesh(node);
        const auto [entry, is_new] = bytes_of_mesh.try_emplace(&mesh, 0);
        if (is_new) {
            entry->second = EstimateRecordBytes(mesh);
            if (MeshTriangulation triangulation{mesh, clipping}; !triangulation.IsAllFans())
                triangulations_.emplace(&mesh, std::move(triangulation));
        } else {
            repeated_record_bytes += entry->second;
        }
        if (auto* deformer = FindPlayableDeformer(mesh))
            driven_meshes.push_back({&node, &mesh, &GetTriangulation(mesh), deformer, record});
    }
    driven_meshes.shrink_to_fit();
}

const KFbxAffineMatrix& SceneOutline::GetGeometricOffset(const Node& node) const {
    return node.geometric_offset ? geometric_offsets_[*node.geometric_offset] : GetPlainOffset();
}

const MeshTriangulation& SceneOutline::GetTriangulation(const KFbxMesh& mesh) const {
    static const Lasting<MeshTriangulation> kFans;
    const auto found = triangulations_.find(&mesh);
    return found == triangulations_.end() ? *kFans : found->second;
}

KFbxMesh* GetRecordedMesh(const KFbxNode& node) {
    KFbxMesh* mesh = KFbxObjectCast<KFbxMesh>(node.GetNodeAttribute());
    return mesh && mesh->GetControlPointsCount() > 0 ? mesh : nullptr;
}

}  // namespace zntkit::loader
