// Putting new geometry in the place of a node's.
#include "toolkit/geometry/conversion/mesh_converter.h"

#include "toolkit/animation/curve.h"
#include "toolkit/core/numbers.h"
#include "toolkit/geometry/mesh/mesh.h"
#include "toolkit/geometry/surfaces/nurb.h"
#include "toolkit/geometry/surfaces/nurbs_surface.h"
#include "toolkit/geometry/surfaces/patch.h"
#include "toolkit/scene/node/node.h"

namespace zntkit {
namespace {

// Shapes are matched by name, since a conversion may drop some. The default take is left out.
void CopyShapeCurves(const KFbxGeometry& from, KFbxGeometry& to) {
    for (int take = 1; take < from.GetTakeNodeCount(); ++take) {
        const char* take_name = from.GetTakeNodeName(take);
        for (int shape = 0; shape < to.GetShapeCount(); ++shape) {
            const KFCurve* curve = from.GetShapeChannel(to.GetShapeName(shape), false, take_name);
            KFCurve* copy = curve ? to.GetShapeChannel(shape, true, take_name) : nullptr;
            // Both are the same curve when a node is given the geometry it already has, and then
            // there is nothing to copy.
            if (copy && copy != curve) copy->CopyFrom(*curve);
        }
    }
}

// kNone stands for a null node as well as for one without geometry, so a caller that finds another
// type can use the node without checking it.
AttributeType GetGeometryType(const KFbxNode* node) {
    const KFbxGeometry* geometry = node ? node->GetGeometry() : nullptr;
    return geometry ? geometry->GetAttributeType() : AttributeType::kNone;
}

}  // namespace

// The product stops at the largest value instead of wrapping round, so a huge count can't pass for
// a small one.
bool KFbxMeshConverter::Spend(std::int64_t count, std::int64_t bytes_each) {
    return generated_bytes_.Charge(SaturatingMultiply(count, bytes_each));
}

bool KFbxMeshConverter::TriangulateInPlace(KFbxNode* node) {
    switch (GetGeometryType(node)) {
        case AttributeType::kMesh: return ReplaceNodeGeometry(node, TriangulateMesh(node->GetMesh()));
        case AttributeType::kNurb: return ReplaceNodeGeometry(node, TriangulateNurb(node->GetNurb()));
        case AttributeType::kPatch: return ReplaceNodeGeometry(node, TriangulatePatch(node->GetPatch()));
        case AttributeType::kNurbsSurface:
            return ReplaceNodeGeometry(node, TriangulateNurbsSurface(node->GetNurbsSurface()));
        default: return false;
    }
}

bool KFbxMeshConverter::ConvertNurbsSurfaceToNurbInPlace(KFbxNode* node) {
    return GetGeometryType(node) == AttributeType::kNurbsSurface &&
           ReplaceNodeGeometry(node, ConvertNurbsSurfaceToNurb(node->GetNurbsSurface()));
}

// A null geometry is what a failed conversion hands over. It ends here with the node untouched, so
// the callers above pass their results on unchecked. The curves have to be copied before the old
// geometry is destroyed, since they are read from it.
bool KFbxMeshConverter::ReplaceNodeGeometry(KFbxNode* node, KFbxGeometry* geometry) {
    KFbxGeometry* const old_geometry = node ? node->GetGeometry() : nullptr;
    if (!old_geometry || !geometry) return false;
    node->SetNodeAttribute(geometry);
    CopyShapeCurves(*old_geometry, *geometry);
    // This node has let go of the old geometry by now. A node still found here is another user, or
    // this one if it got its own geometry back.
    if (!old_geometry->GetDst<KFbxNode>()) old_geometry->Destroy();
    return true;
}

}  // namespace zntkit
