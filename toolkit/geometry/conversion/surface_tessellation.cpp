// From patches and NURBS to triangle meshes.
#include <algorithm>
#include <array>

#include "toolkit/geometry/conversion/mesh_converter.h"
#include "toolkit/geometry/deformers/shape.h"
#include "toolkit/geometry/deformers/skin.h"
#include "toolkit/geometry/mesh/mesh.h"
#include "toolkit/geometry/surfaces/nurb.h"
#include "toolkit/geometry/surfaces/patch.h"
#include "toolkit/geometry/tessellation/nurbs_evaluator.h"
#include "toolkit/geometry/weighted_link_table.h"
#include "toolkit/object/manager.h"

namespace zntkit {
namespace {

constexpr int kTrianglesPerCell = 2;
constexpr int kCornersPerCell = 6;
constexpr int kUVsPerCell = 4;

// What one point of the evaluated grid takes in a shape, in the mesh with its cell, and in a link table.
constexpr std::int64_t kBytesPerShapePoint = 2 * sizeof(KFbxVector4);
constexpr std::int64_t kBytesPerMeshPoint =
    kBytesPerShapePoint + kTrianglesPerCell * sizeof(KFbxMeshPolygon) + 2 * kCornersPerCell * sizeof(int) +
    kUVsPerCell * sizeof(KFbxVector2);
constexpr std::int64_t kBytesPerLinkedPoint =
    2 * sizeof(KFbxWeightedLink) * KFBXSurfaceEvaluator::kMaxOrder * KFBXSurfaceEvaluator::kMaxOrder;

// The corners of a cell, and how its triangles and UVs list them.
struct CellCorner {
    int du;
    int dv;
};
struct CellLayout {
    std::array<CellCorner, kUVsPerCell> uvs;
    // Positions in `uvs`.
    std::array<int, kCornersPerCell> corners;
};
constexpr CellLayout kInnerCell{{{{0, 0}, {1, 0}, {0, 1}, {1, 1}}}, {0, 2, 1, 1, 2, 3}};
// The cell that closes a row has the same triangles, but stores its UVs in another order.
constexpr CellLayout kSeamCell{{{{0, 0}, {1, 1}, {0, 1}, {1, 0}}}, {0, 2, 3, 3, 2, 1}};

// Replaces the target's points and normals.
bool EvaluateInto(KFbxGeometryBase& target, KFBXSurfaceEvaluator& evaluator, int point_count,
                  KFbxWeightedLinkTable* table) {
    if (!target.AdoptControlPoints(HookVector<KFbxVector4>(point_count, kOriginPoint)) ||
        !target.InitNormals())
        return false;
    const std::span<KFbxVector4> normals = target.GetNormals()->EditItems();
    std::fill(normals.begin(), normals.end(), kOriginPoint);
    evaluator.SetPointBuffer(target.ControlPoints());
    evaluator.SetNormalBuffer(normals);
    return evaluator.Evaluate(table);
}

void ConvertShapes(const GridGeometry& surface, KFbxMesh& mesh, KFBXSurfaceEvaluator& evaluator) {
    for (int index = 0; index < surface.GetShapeCount(); ++index) {
        const KFbxShape& original = *surface.GetShape(index);
        evaluator.SetControlPoints(original.ControlPoints(), surface.GetUCount(), surface.GetVCount());
        if (!evaluator.CanEvaluate()) continue;
        Owned<KFbxShape> shape(original.TypedClone(nullptr, CloneType::kCopy));
        if (shape && EvaluateInto(*shape, evaluator, mesh.GetControlPointsCount(), nullptr))
            mesh.AddShape(shape.release(), surface.GetShapeName(index));
    }
}

KFbxLayerElementUV& PrepareUVElement(KFbxMesh& mesh) {
    KFbxLayer* layer = mesh.GetLayerOfType(0, KFbxLayerElementKind::kUV);
    if (!layer) {
        layer = mesh.GetOrCreateLayer(0);
        layer->CreateLayerElementOfType(KFbxLayerElementKind::kUV);
    }
    KFbxLayerElementUV& element = *layer->GetUVs();
    element.SetMappingMode(KFbxLayerElementMappingMode::kByPolygonVertex);
    element.SetReferenceMode(KFbxLayerElementReferenceMode::kIndexToDirect);
    return element;
}

bool BuildGridTriangles(KFbxMesh& mesh, const KFBXSurfaceEvaluator& evaluator) {
    const int columns = evaluator.GetUPointCount();
    const int rows = evaluator.GetVPointCount();
    const int u_cells = evaluator.IsUClosed() ? columns : columns - 1;
    const int v_cells = evaluator.IsVClosed() ? rows : rows - 1;
    const int cell_count = u_cells * v_cells;

    KFbxLayerElementUV& element = PrepareUVElement(mesh);
    int next_uv = element.GetDirectArray().GetCount();
    if (!element.GetDirectArray().SetCount(next_uv + kUVsPerCell * cell_count) ||
        !element.GetIndexArray().SetCount(kCornersPerCell * cell_count)) {
        return false;
    }
    const std::span<KFbxVector2> uvs = element.GetDirectArray().EditItems();
    auto next_uv_index = element.GetIndexArray().EditItems().begin();
    mesh.ReservePolygons(kTrianglesPerCell * cell_count, kCornersPerCell * cell_count);

    for (int cell = 0; cell < cell_count; ++cell) {
        const int i = cell % u_cells;
        const int j = cell / u_cells;
        const CellLayout& layout = i + 1 == columns ? kSeamCell : kInnerCell;
        for (int k = 0; k < kCornersPerCell; ++k) {
            if (k % 3 == 0) mesh.BeginPolygon();
            const CellCorner corner = layout.uvs[layout.corners[k]];
            mesh.AddPolygon((j + corner.dv) % rows * columns + (i + corner.du) % columns);
            *next_uv_index++ = next_uv + layout.corners[k];
        }
        for (const CellCorner corner : layout.uvs) {
            uvs[next_uv++] = {static_cast<double>(i + corner.du) / u_cells,
                              static_cast<double>(j + corner.dv) / v_cells};
        }
    }
    return true;
}

}  // namespace

KFbxMesh* KFbxMeshConverter::TriangulatePatch(const KFbxPatch* patch) {
    if (!patch) return nullptr;
    const auto evaluator = CreatePatchEvaluator(patch->GetUType(), patch->GetVType());
    evaluator->SetUClosed(patch->GetUClosed());
    evaluator->SetVClosed(patch->GetVClosed());
    return Tessellate(*patch, *evaluator);
}

KFbxMesh* KFbxMeshConverter::TriangulateNurb(const KFbxNurb* nurb) {
    if (!nurb) return nullptr;
    HookVector<double> weights;
    for (const KFbxVector4& point : nurb->ControlPoints())
        weights.push_back(point.w);

    using NurbsData = KFBXSurfaceEvaluator::NurbsData;
    const auto evaluator = CreateNurbsEvaluator(nurb->GetUOrder(), nurb->GetVOrder());
    evaluator->SetUClosed(WrapsAround(nurb->GetUType()));
    evaluator->SetVClosed(WrapsAround(nurb->GetVType()));
    evaluator->SetNurbsData(NurbsData::kUKnots, nurb->GetUKnotVector());
    evaluator->SetNurbsData(NurbsData::kVKnots, nurb->GetVKnotVector());
    evaluator->SetNurbsData(NurbsData::kWeights, weights);
    return Tessellate(*nurb, *evaluator);
}

KFbxMesh* KFbxMeshConverter::Tessellate(const GridGeometry& surface, KFBXSurfaceEvaluator& evaluator) {
    evaluator.SetUStep(surface.GetUStep());
    evaluator.SetVStep(surface.GetVStep());
    evaluator.SetControlPoints(surface.ControlPoints(), surface.GetUCount(), surface.GetVCount());

    const KFbxSkin* skin = surface.GetSrc<KFbxSkin>();
    const std::int64_t grid_size = std::int64_t{evaluator.GetUPointCount()} * evaluator.GetVPointCount();
    const std::int64_t bytes_per_point = kBytesPerMeshPoint + surface.GetShapeCount() * kBytesPerShapePoint +
                                         (skin ? kBytesPerLinkedPoint : 0);
    if (!evaluator.CanEvaluate() || !Spend(grid_size, bytes_per_point)) return nullptr;
    const auto point_count = static_cast<int>(grid_size);

    Owned<KFbxMesh> mesh(KFbxMesh::Create(manager_, ""));
    if (!mesh) return nullptr;
    mesh->CopyLayers(surface);
    mesh->CopyPivot(surface);

    KFbxWeightedLinkTable table(0, 0);
    if (skin) table.Reset(surface.GetControlPointsCount(), point_count);
    if (!EvaluateInto(*mesh, evaluator, point_count, skin ? &table : nullptr) ||
        (skin && !SpendOnClusters(*skin, table)) || !BuildGridTriangles(*mesh, evaluator)) {
        return nullptr;
    }
    ConvertShapes(surface, *mesh, evaluator);
    if (skin) ConvertSkins(*skin, *mesh, table);
    return mesh.release();
}

}  // namespace zntkit
