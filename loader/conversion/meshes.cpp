/*
 * Converts a node's mesh into an S3DMesh in one of two layouts: groups that own whole triangles,
 * or index triangles over one shared vertex array. Both start with ConvertOutline, which counts
 * the triangles of each group, converts the materials and drops empty groups. PolygonGroups keeps
 * the numbering from before that drop, so triangles are written through a table of pointers
 * indexed by it. The arrays are sized from the counts, so the triangulation must yield just as
 * many triangles for each group.
 */
#include "loader/conversion/meshes.h"

#include "loader/conversion/materials.h"
#include "loader/conversion/polygon_groups.h"
#include "loader/conversion/scene_outline.h"
#include "loader/conversion/vertices.h"
#include "loader/records/frame.h"
#include "toolkit/scene/node/node.h"

namespace zntkit::loader {
namespace {

// Everything that the two layouts share.
PolygonGroups ConvertOutline(const KFbxNode& node, KFbxMesh& mesh, bool bounding_box, S3DMesh& record) {
    SetText(record.name, node.GetName());
    record.visible = node.GetVisibility();
    if (bounding_box) StoreBoundingBox(mesh, record);

    PolygonGroups polygons{mesh, node.GetMaterialCount()};
    HookVector<S3DTriangleGroup> groups;
    for (const std::uint32_t count : polygons.GetTriangleCounts()) {
        groups.push_back({.triangleCount = count});
        record.triangleCount += count;
    }
    ConvertMaterials(node, mesh, groups, record);

    // Empty groups may go only now, because ConvertMaterials pairs groups with material slots by
    // position. With counts of 4, 0 and 2, the two groups left hold materials 0 and 2, and the
    // record still has all three materials.
    std::erase_if(groups, [](const S3DTriangleGroup& group) { return group.triangleCount == 0; });
    record.groups = NewArray(std::span{groups});
    record.groupCount = static_cast<std::uint32_t>(groups.size());
    return polygons;
}

void StoreIndexTriangles(const PolygonGroups& polygons, const MeshTriangulation& triangulation,
                         S3DIndexTriangle* indices) {
    // One write position for each group, so triangles may arrive in any group order and still end
    // up contiguous by group. Counts of 4, 0 and 2 give starts at 0, 4 and 4; the empty group
    // shares a start but never writes.
    HookVector<S3DIndexTriangle*> next;
    for (const std::uint32_t count : polygons.GetTriangleCounts()) {
        next.push_back(indices);
        indices += count;
    }
    polygons.ForEachTriangle(triangulation, [&](int group, const std::array<Corner, 3>& corners) {
        S3DIndexTriangle& triangle = *next[group]++;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            triangle.indices[i] = corners[i].control_point;
        }
    });
}

}  // namespace

void ConvertMeshGroups(KFbxNode& node, const MeshTriangulation& triangulation, bool bounding_box,
                       S3DMesh& record) {
    KFbxMesh& mesh = *GetRecordedMesh(node);
    const PolygonGroups polygons = ConvertOutline(node, mesh, bounding_box, record);
    for (S3DTriangleGroup& group : Groups(record)) {
        group.triangles = NewArray<S3DTriangle>(group.triangleCount);
    }

    const VertexSource source{mesh};
    // The arrays must be allocated before their starts are collected. The result is used unchecked
    // because the record's groups were just made from these same counts.
    HookVector<S3DTriangle*> next = *FindGroupTriangles(record, polygons.GetTriangleCounts());
    source.VisitUvLayout([&](const auto& gatherer) {
        polygons.ForEachTriangle(triangulation, [&](int group, const std::array<Corner, 3>& corners) {
            S3DTriangle& triangle = *next[group]++;
            for (std::size_t i = 0; i < corners.size(); ++i) {
                gatherer.GatherMeshLayerData(corners[i], triangle.vertices[i]);
            }
        });
    });
}

void ConvertMeshIndexed(KFbxNode& node, const MeshTriangulation& triangulation, bool bounding_box,
                        S3DMesh& record) {
    KFbxMesh& mesh = *GetRecordedMesh(node);
    const PolygonGroups polygons = ConvertOutline(node, mesh, bounding_box, record);
    record.indices = NewArray<S3DIndexTriangle>(record.triangleCount);
    StoreIndexTriangles(polygons, triangulation, record.indices);

    // There is one vertex per control point, so of the corners that share one the last wins.
    record.vertexCount = mesh.GetControlPointsCount();
    record.vertices = NewArray<S3DVertex>(record.vertexCount);
    // Control points that no polygon uses are never visited below, and keep this default vertex.
    std::fill_n(record.vertices, record.vertexCount, S3DVertex{});
    const VertexSource source{mesh};
    source.VisitUvLayout([&](const auto& gatherer) {
        polygons.ForEachCorner([&](const Corner& corner) {
            gatherer.GatherMeshLayerData(corner, record.vertices[corner.control_point]);
        });
    });
}

void StoreBoundingBox(KFbxMesh& mesh, S3DMesh& record) {
    // Brings the two properties read below up to date with the mesh, so it must run first.
    mesh.ComputeBBox();
    StoreFloats(record.bboxMin, mesh.BBoxMin.Get());
    StoreFloats(record.bboxMax, mesh.BBoxMax.Get());
}

std::optional<HookVector<S3DTriangle*>> FindGroupTriangles(const S3DMesh& record,
                                                           std::span<const std::uint32_t> triangle_counts) {
    // Pairs the counts of all groups with the groups that the record kept. Counts of 4, 0 and 2
    // match kept groups of 4 and 2 triangles, and the empty one is skipped. A kept group that is
    // missing or differs in size means the record doesn't fit the counts, and gives no result.
    HookVector<S3DTriangle*> starts(triangle_counts.size());
    std::span<S3DTriangleGroup> kept = Groups(record);
    for (std::size_t group = 0; group < starts.size(); ++group) {
        if (triangle_counts[group] == 0) continue;
        if (kept.empty() || Triangles(kept.front()).size() != triangle_counts[group]) return std::nullopt;
        starts[group] = kept.front().triangles;
        kept = kept.subspan(1);
    }
    return starts;
}

}  // namespace zntkit::loader
