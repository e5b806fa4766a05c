#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "loader/conversion/triangulation.h"
#include "toolkit/core/math/matrix.h"
#include "toolkit/core/memory.h"

namespace zntkit {
class Allowance;
class KFbxMesh;
class KFbxNode;
class KFbxScene;
class KFbxVertexCacheDeformer;
}  // namespace zntkit

namespace zntkit::loader {

// All that frames need of a prepared scene and that no time changes, so that a query follows no connection to
// find it. Every list is in depth-first order, which is the order of the records. A scene may hold many
// thousands of small meshes, so what the outline keeps for each node is small, and what few nodes have is
// kept apart.
struct SceneOutline {
    // A mesh without control points gets no record, so its node is kOther.
    enum class Role : std::uint8_t { kOther, kCamera, kLight, kMesh };

    struct Node {
        KFbxNode* node;
        // How many levels below the topmost camera node above it; 0 when there is none. Each level is a node
        // of its own, so the count fits.
        std::uint32_t depth_below_camera;
        // Where a light's or a mesh's geometric offset is among the outline's offsets; none when it doesn't
        // move its geometry.
        std::optional<std::uint32_t> geometric_offset;
        Role role;
    };

    struct DrivenMesh {
        const KFbxNode* node;
        KFbxMesh* mesh;
        const MeshTriangulation* triangulation;
        KFbxVertexCacheDeformer* deformer;
        std::size_t record_index;
    };

    // Cutting the polygons that aren't convex charges `clipping`.
    SceneOutline(KFbxScene& scene, Allowance& clipping);

    HookVector<Node> nodes;  // all but the root
    std::size_t light_count = 0;
    HookVector<KFbxNode*> meshes;
    HookVector<DrivenMesh> driven_meshes;  // by a vertex cache
    HookVector<KFbxNode*> text_points;
    // What the records of a frame repeat of meshes that more than one node carries.
    std::int64_t repeated_record_bytes = 0;

    // The offset of the node's geometry, which its children don't inherit.
    const KFbxAffineMatrix& GetGeometricOffset(const Node& node) const;

    // How the polygons of a mesh that has a record are cut, as they were when the outline was made.
    const MeshTriangulation& GetTriangulation(const KFbxMesh& mesh) const;

private:
    void ListNodes(KFbxScene& scene);
    Role Enter(KFbxNode& node);
    std::optional<std::uint32_t> KeepGeometricOffset(const KFbxNode& node);
    void SurveyMeshes(Allowance& clipping);

    HookVector<KFbxAffineMatrix> geometric_offsets_;
    // Only of the meshes that have a polygon which doesn't fan out; every other one is all fans.
    HookMap<const KFbxMesh*, MeshTriangulation> triangulations_;
};

// The node's mesh if it gets a record.
KFbxMesh* GetRecordedMesh(const KFbxNode& node);

}  // namespace zntkit::loader
