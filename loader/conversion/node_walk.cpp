#include "loader/conversion/node_walk.h"

#include <optional>

#include "loader/conversion/floats.h"
#include "loader/conversion/lights.h"
#include "loader/conversion/meshes.h"
#include "loader/conversion/node_matrices.h"
#include "loader/records/frame.h"
#include "toolkit/geometry/mesh/mesh.h"
#include "toolkit/scene/document/scene.h"
#include "toolkit/scene/node/node.h"

namespace zntkit::loader {
namespace {

struct PlacedNode {
    KFbxNode* node;
    KFbxAffineMatrix placement;
};

// The nodes that get records.
struct RecordedNodes {
    std::vector<PlacedNode> meshes;
    std::vector<PlacedNode> lights;
    std::vector<KFbxNode*> text_points;
};

AttributeType GetAttributeType(const KFbxNode& node) {
    const KFbxNodeAttribute* attribute = node.GetNodeAttribute();
    return attribute ? attribute->GetAttributeType() : AttributeType::kNone;
}

KFbxAffineMatrix FromAxes(const KFbxVector4& x, const KFbxVector4& y, const KFbxVector4& z) {
    KFbxAffineMatrix matrix;
    matrix[0] = {x.x, x.y, x.z, 0.0};
    matrix[1] = {y.x, y.y, y.z, 0.0};
    matrix[2] = {z.x, z.y, z.z, 0.0};
    return matrix;
}

// The rotation that a camera record implies; none for a record that was never filled.
std::optional<KFbxVector4> GetViewRotation(const S3DCamera& camera) {
    const KFbxVector4 up = Widen(camera.up);
    const KFbxVector4 direction = Widen(camera.target) - Widen(camera.eye);
    const KFbxVector4 right = direction.CrossProduct(up);
    if (!std::isnormal(right.Length())) return std::nullopt;

    const KFbxAffineMatrix view = FromAxes(KFbxVector4NormalizedXYZ(up), KFbxVector4NormalizedXYZ(direction),
                                           KFbxVector4NormalizedXYZ(right));
    const KFbxAffineMatrix camera_basis = FromAxes({0.0, 1.0, 0.0}, {0.0, 0.0, -1.0}, {1.0, 0.0, 0.0});
    return (view * camera_basis.Inverse()).GetR();
}

void Record(KFbxNode& node, AttributeType type, const KFbxAffineMatrix& global, RecordedNodes& recorded) {
    const auto placed = [&] { return PlacedNode{&node, global * ComputeNodeGeometricMatrix(node)}; };
    if (type == AttributeType::kLight) recorded.lights.push_back(placed());
    if (type != AttributeType::kMesh) return;
    if (GetRecordedMesh(node)) recorded.meshes.push_back(placed());
    if (IsTextPoint(node)) recorded.text_points.push_back(&node);
}

RecordedNodes ConvertNodeTree(KFbxScene& scene, KTime time, const S3DCamera& camera) {
    struct Level {
        KFbxNode* parent;
        int next_child;
        std::optional<KFbxAffineMatrix> matrix;  // from a camera node down; elsewhere nodes place themselves
    };

    const std::optional<KFbxVector4> view_rotation = GetViewRotation(camera);
    RecordedNodes recorded;
    std::vector<Level> levels{{scene.GetRootNode(), 0, std::nullopt}};
    while (!levels.empty()) {
        Level& level = levels.back();
        KFbxNode* node = level.parent->GetChild(level.next_child++);
        if (!node) {
            levels.pop_back();
            continue;
        }

        const AttributeType type = GetAttributeType(*node);
        const bool is_camera = type == AttributeType::kCamera;
        KFbxAffineMatrix global =
            ComputeNodeGlobalMatrix(*node, time, level.matrix ? &*level.matrix : nullptr);
        if (is_camera && view_rotation) global.SetTRS(global.GetT(), *view_rotation, global.GetS());
        Record(*node, type, global, recorded);
        levels.push_back({node, 0, is_camera || level.matrix ? std::optional{global} : std::nullopt});
    }
    return recorded;
}

template <typename Record>
void Allocate(Record*& array, std::uint32_t& count, std::size_t size) {
    if (size > 0) array = new Record[size]{};
    count = static_cast<std::uint32_t>(size);
}

void StoreLights(const std::vector<PlacedNode>& lights, KTime time, S3DFrame& frame) {
    for (std::size_t i = 0; i < lights.size(); ++i) {
        frame.lights[i] = ConvertLight(*lights[i].node, time, lights[i].placement);
    }
}

void StoreMeshMatrices(const std::vector<PlacedNode>& meshes, S3DFrame& frame) {
    for (std::size_t i = 0; i < meshes.size(); ++i) {
        StoreMatrix(frame.meshes[i].matrix, meshes[i].placement);
    }
}

}  // namespace

void BuildFrameRecords(KFbxScene& scene, KTime time, S3DFrame& frame, const S3DCamera& camera,
                       bool bounding_boxes, TextPointSampler& text_points) {
    const RecordedNodes recorded = ConvertNodeTree(scene, time, camera);

    Allocate(frame.lights, frame.lightCount, recorded.lights.size());
    StoreLights(recorded.lights, time, frame);

    Allocate(frame.meshes, frame.meshCount, recorded.meshes.size());
    StoreMeshMatrices(recorded.meshes, frame);
    const auto convert_mesh =
        frame.meshLayout == S3DMeshLayout::kIndexed ? ConvertMeshIndexed : ConvertMeshGroups;
    for (std::size_t i = 0; i < recorded.meshes.size(); ++i) {
        convert_mesh(*recorded.meshes[i].node, bounding_boxes, frame.meshes[i]);
    }

    Allocate(frame.textPoints, frame.textPointCount, recorded.text_points.size());
    for (std::size_t i = 0; i < recorded.text_points.size(); ++i) {
        frame.textPoints[i] = text_points.ConvertTextPoint(*recorded.text_points[i], time);
    }
}

void UpdateFrameRecords(KFbxScene& scene, KTime time, S3DFrame& frame, const S3DCamera& camera) {
    const RecordedNodes recorded = ConvertNodeTree(scene, time, camera);
    if (recorded.lights.size() == frame.lightCount) StoreLights(recorded.lights, time, frame);
    if (recorded.meshes.size() == frame.meshCount) StoreMeshMatrices(recorded.meshes, frame);
    if (recorded.text_points.size() == frame.textPointCount) {
        for (S3DTextPoint& point : TextPoints(frame)) {
            point.currentFrame = GetTextPointFrame(time, point.frameCount);
        }
    }
}

KFbxMesh* GetRecordedMesh(const KFbxNode& node) {
    KFbxMesh* mesh = KFbxObjectCast<KFbxMesh>(node.GetNodeAttribute());
    return mesh && mesh->GetControlPointsCount() > 0 ? mesh : nullptr;
}

}  // namespace zntkit::loader
