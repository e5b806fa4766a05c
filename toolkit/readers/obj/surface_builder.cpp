/*
 * Turns a parsed rational B-spline surface into a KFbxNurb and makes it the attribute of a node.
 * BuildSurface checks the form, the knots and the number of control points first, then fills a
 * surface that it still owns, and changes the node only once nothing can fail any more. On the way
 * the two parameter directions change places, which affects the orders, the knots, the layout of
 * the points and the texture alike, so these must be kept in step.
 */
#include "toolkit/readers/obj/surface_builder.h"

#include <algorithm>

#include "toolkit/core/numbers.h"
#include "toolkit/geometry/shading/texture.h"
#include "toolkit/geometry/surfaces/nurb.h"
#include "toolkit/object/manager.h"
#include "toolkit/scene/node/node.h"

namespace zntkit::obj {
namespace {

constexpr int kStepsPerSpan = 3;

// The control points that the knots call for; below 1 when they make no curve of that degree.
int CountPoints(std::span<const double> knots, int degree) {
    // A curve has degree + 1 more knots than points: 8 knots of degree 3 give 4 points. The signed
    // size lets too few knots come out negative, so 2 knots give -2.
    return degree < 1 ? 0 : SaturatingCast<int>(std::ssize(knots) - degree - 1);
}

bool StoreKnots(std::span<const double> knots, std::span<double> target) {
    if (knots.size() != target.size()) return false;
    std::copy(knots.begin(), knots.end(), target.begin());
    return true;
}

void StoreMaterial(const Material& material, KFbxNurb& nurb, KFbxNode& node) {
    nurb.AddMaterialToNode(material.surface, &node);
    // Without an element that selects it, the tessellated surface would be shown plain.
    KFbxLayerElement& element =
        *nurb.GetOrCreateLayer(0)->CreateLayerElementOfType(KFbxLayerElementKind::kMaterial);
    element.SetMappingMode(KFbxLayerElementMappingMode::kAllSame);
    element.SetReferenceMode(KFbxLayerElementReferenceMode::kIndexToDirect);
    element.GetIndexArray().Add(0);

    if (!material.texture) return;
    // The surface's directions are those of the file exchanged, so the texture's are exchanged
    // too.
    material.texture->SetSwapUV(true);
    nurb.GetOrAddLayerTexture(material.texture, 0, KFbxLayerElementKind::kDiffuseTextures);
}

}  // namespace

bool BuildSurface(const KFbxObjSurface& surface, const VertexLists& vertices, KFbxNode& node) {
    const KFbxObjFreeForm& form = surface.form;
    if (form.type != KFbxObjFreeForm::Type::kBSpline || !form.rational) return false;
    const int u_count = CountPoints(surface.u_knots, form.degree_u);
    const int v_count = CountPoints(surface.v_knots, form.degree_v);
    // The product is taken in 64 bits, as two large counts could overflow an int.
    if (u_count < 1 || v_count < 1 || std::ssize(surface.control_points) != std::int64_t{u_count} * v_count)
        return false;

    // The file's v is the surface's U, and its u the V.
    Owned<KFbxNurb> nurb(KFbxNurb::Create(node.GetManager(), ""));
    nurb->SetOrder(form.degree_v + 1, form.degree_u + 1);
    nurb->SetStep(kStepsPerSpan, kStepsPerSpan);
    if (!nurb->InitControlPoints(v_count, KFbxNurbType::kOpen, u_count, KFbxNurbType::kOpen) ||
        !StoreKnots(surface.v_knots, nurb->GetUKnotVector()) ||
        !StoreKnots(surface.u_knots, nurb->GetVKnotVector())) {
        return false;
    }
    const std::span<KFbxVector4> points = nurb->ControlPoints();
    // The file runs through u fastest, the surface through its own U, which is v. With 3 points in
    // u and 2 in v, point 4 (u 1, v 1) goes to 4 / 3 + 4 % 3 * 2 = 3.
    for (int i = 0; i < u_count * v_count; ++i)
        points[i / u_count + i % u_count * v_count] = vertices.positions[surface.control_points[i]];

    if (surface.material) StoreMaterial(*surface.material, *nurb, node);
    node.SetNodeAttribute(nurb.release());
    return true;
}

}  // namespace zntkit::obj
