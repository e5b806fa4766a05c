// Giving each polygon vertex of a mesh a control point of its own.
#include <algorithm>
#include <numeric>
#include <unordered_set>
#include <utility>

#include "toolkit/core/numbers.h"
#include "toolkit/geometry/conversion/element_items.h"
#include "toolkit/geometry/conversion/mesh_converter.h"
#include "toolkit/geometry/deformers/shape.h"
#include "toolkit/geometry/deformers/skin.h"
#include "toolkit/geometry/mesh/mesh.h"
#include "toolkit/geometry/weighted_link_table.h"

namespace zntkit {
namespace {

using MappingMode = KFbxLayerElementMappingMode;

// The item count alone decides; the mapping mode isn't looked at. CanSplit and
// ExpandPointsPerPolygonVertex search the same way, so what the first accepts the second finds.
KFbxLayerElementNormal* FindNormals(const KFbxGeometryBase& geometry, int count) {
    for (int layer = 0; layer < geometry.GetLayerCount(); ++layer) {
        KFbxLayerElementNormal* normals = geometry.GetLayer(layer)->GetNormals();
        if (normals && normals->GetDirectArray().GetCount() == count) return normals;
    }
    return nullptr;
}

// Checks up front what ExpandPointsPerPolygonVertex takes for granted. Shapes need the mesh's
// point count because their points are picked with the mesh's polygon vertices, and those indices
// must be valid because they are used unchecked.
bool CanSplit(const KFbxMesh& mesh) {
    const int point_count = mesh.GetControlPointsCount();
    const auto fits = [&](const KFbxGeometryBase& geometry) {
        return geometry.GetControlPointsCount() == point_count &&
               FindNormals(geometry, mesh.GetPolygonVertexCount());
    };
    for (int shape = 0; shape < mesh.GetShapeCount(); ++shape) {
        if (!fits(*mesh.GetShape(shape))) return false;
    }
    const std::span<const int> vertices = mesh.GetPolygonVertices();
    return fits(mesh) && std::all_of(vertices.begin(), vertices.end(),
                                     [point_count](int point) { return IsValidIndex(point, point_count); });
}

// Point n becomes a copy of the point that polygon vertex n used. With vertices 0 1 2 2 1 3, four
// points become six, and new point 3 is old point 2.
void ExpandPointsPerPolygonVertex(KFbxGeometryBase& geometry, std::span<const int> vertices) {
    HookVector<KFbxVector4> points;
    points.reserve(vertices.size());
    for (const int point : vertices)
        points.push_back(geometry.ControlPoints()[point]);
    geometry.AdoptControlPoints(std::move(points));

    KFbxLayerElementNormal* normals = FindNormals(geometry, static_cast<int>(vertices.size()));
    // Polygon vertex n is about to use control point n, so the normals are already in the right
    // order and only their mode changes.
    normals->SetMappingMode(MappingMode::kByControlPoint);
    // An element may sit in several layers.
    std::unordered_set<const KFbxLayerElement*> done{normals};
    for (int layer = 0; layer < geometry.GetLayerCount(); ++layer) {
        ForEachElement(*geometry.GetLayer(layer), [&](KFbxLayerElement& element, KFbxLayerElementKind kind) {
            // `done` starts with the normals, which now count as mapped by control point but must
            // not be gathered. Gathering an element twice would apply old point indices to its new
            // items. Other mapping modes still fit, as the polygons stay the same.
            if (element.GetMappingMode() == MappingMode::kByControlPoint && done.insert(&element).second)
                GatherMappedItems(element, kind, vertices);
        });
    }
}

// Each vertex has one link, of weight 1, so it takes over its point's skin weight unchanged. A
// point shared by three vertices passes its weight to all three.
KFbxWeightedLinkTable LinkPointsToVertices(const KFbxMesh& mesh) {
    KFbxWeightedLinkTable table(mesh.GetControlPointsCount(), mesh.GetPolygonVertexCount());
    int vertex = 0;
    for (const int point : mesh.GetPolygonVertices())
        table.AddLink(point, vertex++, 1.0);
    return table;
}

void ReplaceClusters(KFbxSkin& skin, std::span<KFbxCluster* const> clusters) {
    // Runs backwards so that clusters leaving the list don't shift those still to come. The new
    // ones are connected afterwards, or they would be destroyed too.
    for (int index = skin.GetClusterCount() - 1; index >= 0; --index) {
        if (KFbxCluster* cluster = skin.GetCluster(index)) cluster->Destroy();
    }
    for (const KFbxCluster* cluster : clusters)
        skin.ConnectSrcObject(cluster);
}

}  // namespace

bool KFbxMeshConverter::SplitPointsPerPolygonVertex(KFbxMesh* mesh) {
    if (!mesh || !CanSplit(*mesh)) return false;

    if (mesh->GetSrc<KFbxSkin>()) {
        KFbxWeightedLinkTable table = LinkPointsToVertices(*mesh);
        // All skins are paid for before the first is changed, so that a refusal leaves the mesh as
        // it was.
        for (const KFbxSkin* skin : mesh->Sources<KFbxSkin>()) {
            if (!SpendOnClusters(*skin, table)) return false;
        }
        for (KFbxSkin* skin : mesh->Sources<KFbxSkin>()) {
            ReplaceClusters(*skin, ConvertClusters(ListClusters(*skin), mesh->GetControlPointsCount(),
                                                   mesh->GetPolygonVertexCount(), table));
        }
    }

    const std::span<int> vertices = mesh->GetPolygonVertices();
    ExpandPointsPerPolygonVertex(*mesh, vertices);
    for (int shape = 0; shape < mesh->GetShapeCount(); ++shape)
        ExpandPointsPerPolygonVertex(*mesh->GetShape(shape), vertices);
    // Has to come last: the mesh and its shapes were expanded through the old indices in this same
    // array. Six vertices now read 0 to 5.
    std::iota(vertices.begin(), vertices.end(), 0);
    return true;
}

}  // namespace zntkit
