#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "loader/conversion/triangulation.h"
#include "toolkit/geometry/mesh/mesh.h"

namespace zntkit::loader {

// One corner of a polygon, by each of the numbers that layer elements are mapped with.
struct Corner {
    int polygon;
    int polygon_vertex;
    int control_point;
};

// Sorts a mesh's polygons into one group per material of its node, and a last one for those without a
// material. A polygon that names a control point which doesn't exist is in no group. Valid while the polygons
// stay.
class PolygonGroups {
public:
    PolygonGroups(const KFbxMesh& mesh, int material_count);

    std::span<const std::uint32_t> GetTriangleCounts() const { return triangle_counts_; }

    // visit(corner), in polygon order.
    template <typename Visit>
    void ForEachCorner(Visit visit) const {
        ForEachPolygon([&](int polygon) {
            for (int position = 0; position < polygons_[polygon].size; ++position) {
                visit(GetCorner(polygon, position));
            }
        });
    }

    // visit(group, three corners), in polygon order, each polygon cut as `triangulation` says.
    template <typename Visit>
    void ForEachTriangle(const MeshTriangulation& triangulation, Visit visit) const {
        ForEachPolygon([&](int polygon) {
            triangulation.ForEachTriangle(polygon, polygons_[polygon].size, [&](int a, int b, int c) {
                visit(group_of_[polygon],
                      std::array{GetCorner(polygon, a), GetCorner(polygon, b), GetCorner(polygon, c)});
            });
        });
    }

private:
    static constexpr int kNoGroup = -1;

    template <typename Visit>
    void ForEachPolygon(Visit visit) const {
        for (int polygon = 0; polygon < static_cast<int>(polygons_.size()); ++polygon) {
            if (group_of_[polygon] != kNoGroup) visit(polygon);
        }
    }

    Corner GetCorner(int polygon, int position) const {
        const int polygon_vertex = polygons_[polygon].start + position;
        return {polygon, polygon_vertex, polygon_vertices_[polygon_vertex]};
    }

    std::span<const KFbxMeshPolygon> polygons_;
    std::span<const int> polygon_vertices_;
    HookVector<int> group_of_;
    HookVector<std::uint32_t> triangle_counts_;
};

}  // namespace zntkit::loader
