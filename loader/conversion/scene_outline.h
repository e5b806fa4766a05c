#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "loader/conversion/triangulation.h"
#include "toolkit/core/math/matrix.h"

namespace zntkit {
class KFbxMesh;
class KFbxNode;
class KFbxScene;
class KFbxVertexCacheDeformer;
}  // namespace zntkit

namespace zntkit::loader {

// All that frames need of a prepared scene and that no time changes, so that a query follows no connection to
// find it. Every list is in depth-first order, which is the order of the records.
struct SceneOutline {
    // A mesh without control points gets no record, so its node is kOther.
    enum class Role { kOther, kCamera, kLight, kMesh };

    struct Node {
        KFbxNode* node;
        Role role;
        // How many levels below the topmost camera node above it; 0 when there is none.
        std::size_t depth_below_camera;
        KFbxAffineMatrix geometric;
    };

    struct DrivenMesh {
        const KFbxNode* node;
        KFbxMesh* mesh;
        const MeshTriangulation* triangulation;
        KFbxVertexCacheDeformer* deformer;
        std::size_t record_index;
    };

    explicit SceneOutline(KFbxScene& scene);

    std::vector<Node> nodes;  // all but the root
    std::size_t light_count = 0;
    std::vector<KFbxNode*> meshes;
    std::vector<DrivenMesh> driven_meshes;  // by a vertex cache
    std::vector<KFbxNode*> text_points;
    // What the records of a frame repeat of meshes that more than one node carries.
    std::int64_t repeated_record_bytes = 0;

    // How the polygons of a mesh that has a record are cut, as they were when the outline was made.
    const MeshTriangulation& GetTriangulation(const KFbxMesh& mesh) const;

private:
    Role Enter(KFbxNode& node);

    std::unordered_map<const KFbxMesh*, MeshTriangulation> triangulations_;
};

// The node's mesh if it gets a record.
KFbxMesh* GetRecordedMesh(const KFbxNode& node);

}  // namespace zntkit::loader
