// Splitting the polygons of a mesh into triangles.
#include <algorithm>
#include <numeric>
#include <utility>

#include "toolkit/core/numbers.h"
#include "toolkit/geometry/conversion/element_items.h"
#include "toolkit/geometry/conversion/mesh_converter.h"
#include "toolkit/geometry/mesh/mesh.h"
#include "toolkit/object/manager.h"

namespace zntkit {
namespace {

using Kind = KFbxLayerElementKind;
using MappingMode = KFbxLayerElementMappingMode;
using ReferenceMode = KFbxLayerElementReferenceMode;

constexpr int kTriangleSize = 3;
constexpr int kNoEdge = -1;

// Where the parts of the triangles come from.
struct Triangulation {
    // For each corner the source's polygon vertex, and for each triangle its polygon.
    std::vector<int> corner_sources;
    std::vector<int> triangle_sources;
    // For each polygon vertex of the source, the corner at which its side now starts.
    std::vector<int> side_starts;
    // The corners at which the new sides start.
    std::vector<int> diagonals;
};

// A strip that zig-zags across the polygon, taking corners from the low and the high end in turn.
void AppendTriangulationPattern(const KFbxMeshPolygon& polygon, std::vector<int>& corners) {
    const int first = polygon.start;
    corners.insert(corners.end(), {first, first + 1, first + 2});
    int previous = first;
    for (int low = first + 3, high = first + polygon.size - 1; low <= high; ++low, previous = high--) {
        corners.insert(corners.end(), {low - 1, low, previous});
        if (low < high) corners.insert(corners.end(), {previous, low, high});
    }
}

// For the polygon whose triangles run from corner `base` to the end.
void TraceSides(const KFbxMeshPolygon& polygon, int base, Triangulation& result) {
    const std::vector<int>& sources = result.corner_sources;
    for (int corner = base; corner < static_cast<int>(sources.size()); ++corner) {
        const int next = corner % kTriangleSize == 2 ? corner - 2 : corner + 1;
        const int next_in_polygon = polygon.start + (sources[corner] - polygon.start + 1) % polygon.size;
        if (sources[next] == next_in_polygon) result.side_starts[sources[corner]] = corner;
    }
    for (int triangle = 0; triangle < polygon.size - kTriangleSize; ++triangle)
        result.diagonals.push_back(base + kTriangleSize * triangle + (triangle == 0 ? 2 : 1));
}

Triangulation Triangulate(const KFbxMesh& mesh) {
    Triangulation result;
    const bool has_edges = mesh.GetMeshEdgeCount() > 0;
    if (has_edges) result.side_starts.assign(mesh.GetPolygonVertexCount(), kNoEdge);
    for (int index = 0; index < mesh.GetPolygonCount(); ++index) {
        const KFbxMeshPolygon& polygon = mesh.GetPolygons()[index];
        if (polygon.size < kTriangleSize) continue;
        const auto base = static_cast<int>(result.corner_sources.size());
        AppendTriangulationPattern(polygon, result.corner_sources);
        result.triangle_sources.insert(result.triangle_sources.end(), polygon.size - 2, index);
        if (has_edges) TraceSides(polygon, base, result);
    }
    return result;
}

int CountMappedPositions(const KFbxMesh& mesh, MappingMode mapping) {
    switch (mapping) {
        case MappingMode::kByControlPoint: return mesh.GetControlPointsCount();
        case MappingMode::kByPolygonVertex: return mesh.GetPolygonVertexCount();
        case MappingMode::kByPolygon: return mesh.GetPolygonCount();
        case MappingMode::kByEdge: return mesh.GetMeshEdgeCount();
        case MappingMode::kAllSame: return 1;
        default: return 0;
    }
}

// A node has each material once, so the triangles of one polygon can share it only through indices.
void PrepareMaterialIndices(KFbxMesh& mesh) {
    for (int layer = 0; layer < mesh.GetLayerCount(); ++layer) {
        KFbxLayerElementMaterial* element = mesh.GetLayer(layer)->GetMaterials();
        if (!element || element->GetReferenceMode() != ReferenceMode::kDirect) continue;
        element->SetReferenceMode(ReferenceMode::kIndexToDirect);
        element->GetIndexArray().Resize(CountMappedPositions(mesh, element->GetMappingMode()));
        const std::span<int> indices = element->GetIndexArray().EditItems();
        std::iota(indices.begin(), indices.end(), 0);
        return;
    }
}

void ConvertElementToTriangles(KFbxLayerElement& element, Kind kind, const Triangulation& triangles) {
    if (kind == Kind::kSmoothing || kind == Kind::kUserData || kind == Kind::kVisibility) return;
    if (element.GetMappingMode() == MappingMode::kByPolygonVertex) {
        GatherMappedItems(element, kind, triangles.corner_sources);
    } else if (element.GetMappingMode() == MappingMode::kByPolygon) {
        GatherMappedItems(element, kind, triangles.triangle_sources);
    }
}

bool ConvertPolygons(KFbxMesh& mesh, const Triangulation& triangles) {
    HookVector<int> vertices;
    vertices.reserve(triangles.corner_sources.size());
    for (const int source : triangles.corner_sources)
        vertices.push_back(mesh.GetPolygonVertices()[source]);
    HookVector<KFbxMeshPolygon> polygons(triangles.triangle_sources.size());
    for (std::size_t index = 0; index < polygons.size(); ++index)
        polygons[index] = {kTriangleSize * static_cast<int>(index), kTriangleSize};
    return mesh.AdoptPolygons(std::move(polygons), std::move(vertices));
}

// An edge that starts at no corner keeps its place, which the items mapped by edge rely on.
bool ConvertEdges(KFbxMesh& mesh, const Triangulation& triangles) {
    for (int& edge : mesh.GetMeshEdges())
        edge = IsValidIndex(edge, triangles.side_starts.size()) ? triangles.side_starts[edge] : kNoEdge;
    const int old_count = mesh.GetMeshEdgeCount();
    if (!mesh.SetMeshEdgeCount(old_count + static_cast<int>(triangles.diagonals.size()))) return false;
    std::copy(triangles.diagonals.begin(), triangles.diagonals.end(),
              mesh.GetMeshEdges().begin() + old_count);
    return true;
}

}  // namespace

KFbxMesh* KFbxMeshConverter::TriangulateMesh(const KFbxMesh* mesh) {
    Owned<KFbxMesh> copy(mesh ? KFbxMesh::Create(manager_, "") : nullptr);
    if (!copy) return nullptr;
    copy->Copy(*mesh);
    PrepareMaterialIndices(*copy);

    const Triangulation triangles = Triangulate(*mesh);
    if (!ConvertPolygons(*copy, triangles) || !ConvertEdges(*copy, triangles)) return nullptr;
    for (int layer = 0; layer < copy->GetLayerCount(); ++layer) {
        ForEachElement(*copy->GetLayer(layer), [&](KFbxLayerElement& element, Kind kind) {
            ConvertElementToTriangles(element, kind, triangles);
        });
    }
    return copy.release();
}

}  // namespace zntkit
