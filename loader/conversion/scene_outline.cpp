#include "loader/conversion/scene_outline.h"

#include "loader/conversion/node_matrices.h"
#include "loader/conversion/text_points.h"
#include "loader/deformation/vertex_cache.h"
#include "toolkit/geometry/mesh/mesh.h"
#include "toolkit/scene/document/scene.h"
#include "toolkit/scene/node/node.h"

namespace zntkit::loader {

SceneOutline::SceneOutline(KFbxScene& scene) {
    struct Level {
        KFbxNode* parent;
        std::size_t depth_below_camera;
        int next_child = 0;
    };

    for (std::vector<Level> levels{{scene.GetRootNode(), 0}}; !levels.empty();) {
        KFbxNode* node = levels.back().parent->GetChild(levels.back().next_child++);
        if (!node) {
            levels.pop_back();
            continue;
        }
        const std::size_t depth = levels.back().depth_below_camera;
        const Role role = Enter(*node);
        nodes.push_back({node, role, depth, ComputeNodeGeometricMatrix(*node)});
        levels.push_back({node, role == Role::kCamera || depth > 0 ? depth + 1 : 0});
    }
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
    KFbxMesh* mesh = GetRecordedMesh(node);
    if (!mesh) return Role::kOther;
    if (auto* deformer = FindPlayableDeformer(*mesh))
        driven_meshes.push_back({&node, mesh, deformer, meshes.size()});
    meshes.push_back(&node);
    return Role::kMesh;
}

KFbxMesh* GetRecordedMesh(const KFbxNode& node) {
    KFbxMesh* mesh = KFbxObjectCast<KFbxMesh>(node.GetNodeAttribute());
    return mesh && mesh->GetControlPointsCount() > 0 ? mesh : nullptr;
}

}  // namespace zntkit::loader
