// From the newer kind of NURBS surface to the older.
#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>

#include "toolkit/geometry/conversion/mesh_converter.h"
#include "toolkit/geometry/deformers/shape.h"
#include "toolkit/geometry/deformers/skin.h"
#include "toolkit/geometry/surfaces/nurb.h"
#include "toolkit/geometry/surfaces/nurbs_curve.h"
#include "toolkit/geometry/surfaces/nurbs_surface.h"
#include "toolkit/scene/node/node.h"

namespace zntkit {
namespace {

constexpr int kTrimCurveDimension = 2;

// For a geometry that was made on the way and has parts of its own, which Destroy would leave behind.
struct ScratchDestroyer {
    // Shapes and nodes go first, because they are reached through the geometry. unique_ptr doesn't
    // call this for null, so there is no check.
    void operator()(KFbxGeometry* geometry) const noexcept {
        for (int index = 0; index < geometry->GetShapeCount(); ++index)
            geometry->GetShape(index)->Destroy();
        geometry->ClearShape();
        // Asks for the first node again each time. The loop ends because a destroyed node is no
        // longer among the sources.
        while (KFbxNode* node = geometry->GetSrc<KFbxNode>())
            node->Destroy();
        geometry->Destroy();
    }
};
template <class Geometry>
using Scratch = std::unique_ptr<Geometry, ScratchDestroyer>;

// The grid as it is before U and V change places.
struct Transposition {
    int GetPointCount() const { return u_count * v_count; }
    // Points lie row by row with U running fastest, and afterwards V does. With u_count 3 and
    // v_count 2, index 4 is u 1, v 1 and moves to 1 * 2 + 1 = 3, while index 2 (u 2, v 0) moves to
    // 4.
    int Move(int index) const { return index % u_count * v_count + index / u_count; }

    int u_count;
    int v_count;
};

void TransposeControlPoints(KFbxGeometryBase& geometry, Transposition grid) {
    const std::span<KFbxVector4> points = geometry.ControlPoints();
    // A geometry with fewer points than the grid, which a shape may be, is left as it is. Points
    // beyond the grid keep their places.
    if (std::ssize(points) < grid.GetPointCount()) return;
    // Moving within one array would overwrite points not yet read: in a grid of 3 by 2, index 1
    // lands on 2 before 2 has moved.
    const HookVector<KFbxVector4> old_points(points.begin(), points.end());
    for (int index = 0; index < grid.GetPointCount(); ++index)
        points[grid.Move(index)] = old_points[index];
}

void TransposeClusters(const KFbxSkin& skin, Transposition grid) {
    for (KFbxCluster* cluster : skin.Sources<KFbxCluster>()) {
        HookVector<int> indices;
        // An index outside the grid is kept, not dropped, so that the indices still pair up with
        // the weights by position.
        for (const int index : cluster->GetControlPointIndices())
            indices.push_back(IsValidIndex(index, grid.GetPointCount()) ? grid.Move(index) : index);
        const std::span<const double> weights = cluster->GetControlPointWeights();
        cluster->AdoptControlPoints(std::move(indices), {weights.begin(), weights.end()});
    }
}

// The nodes of a copied surface come without their attributes.
void CopyCurves(const KFbxNurbsSurface& from, KFbxNurbsSurface& to) {
    // Nodes are paired by position. Each gets a clone of the curve, so that SwapUV can change the
    // copy's points without touching the source surface.
    for (int index = 0; index < from.GetSrcCount<KFbxNode>(); ++index) {
        const auto* curve = KFbxObjectCast<KFbxNurbsCurve>(from.GetSrc<KFbxNode>(index)->GetNodeAttribute());
        KFbxNode* node = to.GetSrc<KFbxNode>(index);
        if (curve && node) node->SetNodeAttribute(curve->TypedClone(nullptr, CloneType::kCopy));
    }
}

void SwapCurveXY(KFbxNurbsCurve& curve) {
    for (KFbxVector4& point : curve.ControlPoints())
        std::swap(point.x, point.y);
}

// `grid` must hold the counts from before the swap. Clusters aren't moved here; CopyNurbsSurface
// does that when asked.
void SwapUV(KFbxNurbsSurface& surface, Transposition grid) {
    surface.SwapDirections();
    TransposeControlPoints(surface, grid);
    for (int index = 0; index < surface.GetShapeCount(); ++index)
        TransposeControlPoints(*surface.GetShape(index), grid);
    for (const KFbxNode* node : surface.Sources<KFbxNode>()) {
        auto* curve = KFbxObjectCast<KFbxNurbsCurve>(node->GetNodeAttribute());
        // Only in a curve of two dimensions are x and y taken as a UV pair. Other curves keep
        // their points.
        if (curve && curve->GetDimension() == kTrimCurveDimension) SwapCurveXY(*curve);
    }
}

// Whatever doesn't wrap around becomes open, including a value that is none of the enum's own.
KFbxNurbType ToKnownType(KFbxNurbType type) {
    return WrapsAround(type) ? type : KFbxNurbType::kOpen;
}

void CopyKnots(std::span<const double> from, std::span<double> to) {
    // The two lengths may differ. Of 9 knots for 7 places the last two are dropped; with too few,
    // the remaining places keep what they held.
    std::copy_n(from.begin(), std::min(from.size(), to.size()), to.begin());
}

bool CopyNurbsSurfaceToNurb(const KFbxNurbsSurface& surface, KFbxNurb& nurb) {
    // The number of knots in a NURBS follows from order and point count, so both are set before
    // the knot vectors are filled.
    nurb.SetOrder(surface.GetUOrder(), surface.GetVOrder());
    if (!nurb.InitControlPoints(surface.GetUCount(), ToKnownType(surface.GetUType()), surface.GetVCount(),
                                ToKnownType(surface.GetVType()))) {
        return false;
    }
    nurb.AdoptControlPoints({surface.ControlPoints().begin(), surface.ControlPoints().end()});
    CopyKnots(surface.GetUKnotVector(), nurb.GetUKnotVector());
    CopyKnots(surface.GetVKnotVector(), nurb.GetVKnotVector());
    nurb.SetStep(surface.GetUStep(), surface.GetVStep());
    nurb.SetTransposeUV(surface.GetTransposeUV());
    nurb.SetTransposeClusterLinks(surface.GetTransposeClusterLinks());
    nurb.CopyDeformers(surface);
    nurb.CopyShapes(surface);
    nurb.CopyLayers(surface);
    nurb.CopyPivot(surface);
    return true;
}

}  // namespace

KFbxNurbsSurface* KFbxMeshConverter::CopyNurbsSurface(const KFbxNurbsSurface* surface, bool swap_uv,
                                                      bool remap_clusters) {
    KFbxNurbsSurface* copy = surface ? KFbxNurbsSurface::Create(manager_, surface->GetName()) : nullptr;
    if (!copy) return nullptr;
    CopyCurves(*surface, copy->Copy(*surface));

    // Taken from the source, whose counts stay the same while SwapUV turns the copy round.
    const Transposition grid{surface->GetUCount(), surface->GetVCount()};
    if (swap_uv) SwapUV(*copy, grid);
    const KFbxSkin* skin = copy->GetSrc<KFbxSkin>();
    if (remap_clusters && skin) TransposeClusters(*skin, grid);
    return copy;
}

KFbxNurb* KFbxMeshConverter::ConvertNurbsSurfaceToNurb(const KFbxNurbsSurface* surface) {
    if (!surface) return nullptr;
    Scratch<KFbxNurb> nurb(KFbxNurb::Create(manager_, surface->GetName()));
    // Exchanging U and V reverses the surface normal, which is the cross product of the two
    // directions. A surface that flips its normals is therefore read directly, and any other
    // through a swapped scratch copy, which leaves the caller's surface alone.
    const Scratch<KFbxNurbsSurface> swapped(
        surface->GetFlipNormals() ? nullptr : CopyNurbsSurface(surface, true, true));
    // The points keep their weights: without them a rational surface, a sphere say, changes its shape.
    if (!nurb || !CopyNurbsSurfaceToNurb(swapped ? *swapped : *surface, *nurb)) return nullptr;
    // Let go only once everything is copied; the return above destroys a half-filled surface.
    return nurb.release();
}

KFbxMesh* KFbxMeshConverter::TriangulateNurbsSurface(const KFbxNurbsSurface* surface) {
    // The intermediate surface lives just until the mesh is built and is destroyed on return,
    // whether or not that succeeded.
    const Scratch<KFbxNurb> nurb(ConvertNurbsSurfaceToNurb(surface));
    return TriangulateNurb(nurb.get());
}

}  // namespace zntkit
