/*
 * Turns a scene outline into a frame's light, mesh and text point records, and refreshes the parts
 * that change with time. Building allocates the light and mesh arrays first, then runs the same
 * pass that updating uses for lights and matrices, and converts geometry and text points after it.
 * Records match the outline's lists by position alone, so both must keep the same order.
 */
#include "loader/conversion/node_walk.h"

#include <optional>
#include <utility>

#include "loader/conversion/floats.h"
#include "loader/conversion/lights.h"
#include "loader/conversion/meshes.h"
#include "loader/conversion/node_matrices.h"
#include "loader/records/frame.h"
#include "toolkit/core/memory.h"

namespace zntkit::loader {
namespace {

using Role = SceneOutline::Role;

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
    // The length is zero where up and direction are parallel or either is zero, as in an all-zero
    // record. The test also turns down infinities and NaN, which would spoil the normalizing
    // below.
    if (!std::isnormal(right.Length())) return std::nullopt;

    const KFbxAffineMatrix view = FromAxes(KFbxVector4NormalizedXYZ(up), KFbxVector4NormalizedXYZ(direction),
                                           KFbxVector4NormalizedXYZ(right));
    // The same three axes for an unturned camera: up +Y, looking along -Z, right +X. For up
    // (0,1,0) and direction (0,0,-1), right comes out as (1,0,0), so both matrices agree and the
    // rotation is zero.
    const KFbxAffineMatrix camera_basis = FromAxes({0.0, 1.0, 0.0}, {0.0, 0.0, -1.0}, {1.0, 0.0, 0.0});
    return (view * camera_basis.Inverse()).GetR();
}

// visit(entry, its global matrix). From a camera node down the matrices are chained here; elsewhere nodes
// place themselves.
template <typename Visit>
void PlaceNodes(const SceneOutline& outline, KTime time, const S3DCamera& camera, Visit visit) {
    const std::optional<KFbxVector4> view_rotation = GetViewRotation(camera);
    HookVector<KFbxAffineMatrix> chain;  // as deep as the nodes below the camera
    for (const SceneOutline::Node& entry : outline.nodes) {
        // Cuts the chain back to the node's ancestors, so that its last matrix is the parent's.
        // After a camera at depth 0, a child at 1 and a grandchild at 2 it holds three; a second
        // child at 1 cuts it to the camera alone. This relies on parents coming before their
        // children.
        chain.resize(entry.depth_below_camera);
        KFbxAffineMatrix global =
            ComputeNodeGlobalMatrix(*entry.node, time, chain.empty() ? nullptr : &chain.back());
        const bool is_camera = entry.role == Role::kCamera;
        // Must come before the push, so that the nodes below inherit the record's rotation.
        // Position and scale stay the node's own.
        if (is_camera && view_rotation) global.SetTRS(global.GetT(), *view_rotation, global.GetS());
        if (is_camera || !chain.empty()) chain.push_back(global);
        visit(entry, global);
    }
}

void StoreLightsAndMatrices(const SceneOutline& outline, KTime time, S3DFrame& frame,
                            const S3DCamera& camera) {
    // An updated frame may not match the scene, and the record pointers below advance with no
    // other bound than these counts.
    const bool has_lights = outline.light_count == frame.lightCount;
    const bool has_meshes = outline.meshes.size() == frame.meshCount;
    HookVector<std::pair<KFbxNode*, KFbxAffineMatrix>> lights;
    S3DMesh* mesh = frame.meshes;
    PlaceNodes(outline, time, camera, [&](const SceneOutline::Node& entry, const KFbxAffineMatrix& global) {
        if (entry.role == Role::kLight && has_lights)
            lights.emplace_back(entry.node, global * outline.GetGeometricOffset(entry));
        if (entry.role == Role::kMesh && has_meshes)
            StoreMatrix(mesh++->matrix, global * outline.GetGeometricOffset(entry));
    });
    // Only now, since a light may look at a node that comes after it.
    for (S3DLight* light = frame.lights; const auto& [node, placement] : lights) {
        *light++ = ConvertLight(*node, time, placement);
    }
}

template <typename Record>
void Allocate(Record*& array, std::uint32_t& count, std::size_t size) {
    if (size > 0) array = NewArray<Record>(size);
    count = static_cast<std::uint32_t>(size);
}

}  // namespace

void BuildFrameRecords(const SceneOutline& outline, KTime time, S3DFrame& frame, const S3DCamera& camera,
                       bool bounding_boxes, TextPointSampler& text_points) {
    Allocate(frame.lights, frame.lightCount, outline.light_count);
    Allocate(frame.meshes, frame.meshCount, outline.meshes.size());
    // Needs both arrays and their counts in place, since it compares the counts and writes through
    // the pointers.
    StoreLightsAndMatrices(outline, time, frame, camera);

    const auto convert_mesh =
        frame.meshLayout == S3DMeshLayout::kIndexed ? ConvertMeshIndexed : ConvertMeshGroups;
    for (std::size_t i = 0; i < outline.meshes.size(); ++i) {
        KFbxNode& node = *outline.meshes[i];
        // The outline lists a node here only if GetRecordedMesh found a mesh for it, hence the
        // plain dereference.
        convert_mesh(node, outline.GetTriangulation(*GetRecordedMesh(node)), bounding_boxes, frame.meshes[i]);
    }

    Allocate(frame.textPoints, frame.textPointCount, outline.text_points.size());
    for (std::size_t i = 0; i < outline.text_points.size(); ++i) {
        frame.textPoints[i] = text_points.ConvertTextPoint(*outline.text_points[i], time);
    }
}

void UpdateFrameRecords(const SceneOutline& outline, KTime time, S3DFrame& frame, const S3DCamera& camera) {
    StoreLightsAndMatrices(outline, time, frame, camera);
    // Lights and matrices are already refreshed by now, so a mismatch here holds back only the
    // text points.
    if (outline.text_points.size() != frame.textPointCount) return;
    for (S3DTextPoint& point : TextPoints(frame)) {
        point.currentFrame = GetTextPointFrame(time, point.frameCount);
    }
}

}  // namespace zntkit::loader
