/*
 * Checks NURBS surfaces and curves, patches, and trimmed surfaces with their boundaries. Sizing a
 * surface fixes its points and knots together, so the order has to be set first. Trimmed surfaces
 * are followed further: boundaries are grouped into regions, and points and shapes come from the
 * surface they are attached to. Copies and refused calls are checked for what they keep as well as
 * for what they change.
 */
#include "tests/support/memory_stream.h"
#include "tests/support/scene_fixture.h"
#include "toolkit/geometry/deformers/shape.h"
#include "toolkit/geometry/surfaces/boundary.h"
#include "toolkit/geometry/surfaces/nurb.h"
#include "toolkit/geometry/surfaces/nurbs_curve.h"
#include "toolkit/geometry/surfaces/nurbs_surface.h"
#include "toolkit/geometry/surfaces/patch.h"
#include "toolkit/geometry/surfaces/trim_nurbs_surface.h"
#include "toolkit/scene/node/node.h"

namespace zntkit {
namespace {

using SurfacesTest = SceneLayerTest;
constexpr KFbxNurbType kOpen = KFbxNurbType::kOpen;

TEST_F(SurfacesTest, KnotCountFollowsTheFormWhoseCodesDifferForCurves) {
    auto* nurb = Make<KFbxNurb>();
    auto* curve = Make<KFbxNurbsCurve>();
    nurb->SetOrder(4, 3);
    curve->SetOrder(4);
    // With 7 points and order 4, codes 0 and 2 trade their meaning between the two classes: 14 and
    // 11 knots for the surface, 11 and 14 for the curve. Code 1 gives 12 for both, and the unknown
    // code -1 gives 11, which is points plus order.
    for (const auto& [code, nurb_knots, curve_knots] :
         {std::array{0, 14, 11}, {1, 12, 12}, {2, 11, 14}, {-1, 11, 11}}) {
        ASSERT_TRUE(nurb->InitControlPoints(7, static_cast<KFbxNurbType>(code), 3, kOpen));
        ASSERT_TRUE(curve->InitControlPoints(7, static_cast<KFbxNurbsCurveType>(code)));
        EXPECT_EQ(std::ssize(nurb->GetUKnotVector()), nurb_knots);
        EXPECT_EQ(std::ssize(curve->GetKnotVector()), curve_knots);
    }
    EXPECT_EQ(nurb->GetVKnotCount(), 6);
    EXPECT_EQ(nurb->GetUMultiplicityVector()[6], 1);
}

TEST_F(SurfacesTest, ImpossibleCountsAndOrdersChangeNothing) {
    auto* nurb = Make<KFbxNurb>();
    nurb->SetOrder(2, 2);
    // 2 by 3 points make 6, and 3 points with order 2 need 5 knots in V.
    nurb->InitControlPoints(2, kOpen, 3, kOpen);
    // Each row defeats a simple check. -2 times -3 is again 6, 65536 squared is 2 to the power of
    // 32 and wraps to 0 in 32 bits, and INT32_MAX times 0 is a harmless 0. The last two rows have
    // valid point counts but impossible orders.
    for (const auto& [u, v, order] : {std::array{-2, -3, 2},
                                      {65536, 65536, 2},
                                      {INT32_MAX, 0, 2},
                                      {2, 2, INT32_MAX},
                                      {2, 2, INT32_MIN}}) {
        nurb->SetOrder(order, order);
        EXPECT_FALSE(nurb->InitControlPoints(u, KFbxNurbType::kPeriodic, v, kOpen));
    }
    // The order no longer matches the knots, which must not mislead a copy.
    const KFbxNurb* copy = nurb->TypedClone(nullptr, CloneType::kCopy);
    EXPECT_EQ(copy->GetControlPointsCount(), 6);
    EXPECT_EQ(copy->GetUType(), kOpen);
    EXPECT_EQ(copy->GetVKnotVector().size(), 5u);
}

TEST_F(SurfacesTest, PatchSurvivesCopyingAndOffloading) {
    auto* patch = Make<KFbxPatch>();
    patch->InitControlPoints(3, KFbxPatchType::kCardinal, 2, KFbxPatchType::kBezier);
    // 3 by 2 points make 6, so this is the last one.
    patch->ControlPoints()[5] = {1, 2, 3};
    patch->SetStep(5, 6);
    patch->SetClosed(true, false);
    patch->SetVCapped(false, true);

    MemoryStream stream;
    auto* restored = Make<KFbxPatch>();
    // Writing has to finish before reading starts, and the && guarantees that order.
    ASSERT_TRUE(patch->ContentWriteTo(stream) && restored->ContentReadFrom(stream));
    for (const KFbxPatch* other : {restored, patch->TypedClone(nullptr, CloneType::kInstance)}) {
        EXPECT_EQ(other->GetUType(), KFbxPatchType::kCardinal);
        EXPECT_EQ(other->GetVCount(), 2);
        EXPECT_EQ(other->GetVStep(), 6);
        EXPECT_TRUE(other->GetVCapped().top);
        // The closed flags are not part of the streamed content, so the restored patch keeps false
        // while the clone has true.
        EXPECT_EQ(other->GetUClosed(), other != restored);
        EXPECT_EQ(other->ControlPoints()[5], KFbxVector4(1, 2, 3));
    }
}

TEST_F(SurfacesTest, CopiedSurfaceHasOnlyClonesOfTheOthersNodes) {
    auto* from = Make<KFbxNurbsSurface>();
    auto* to = Make<KFbxNurbsSurface>();
    for (int i = 0; i < 3; ++i) {
        from->ConnectNode(Make<KFbxNode>("new"));
        to->ConnectNode(Make<KFbxNode>("old"));
    }
    // Connects a node that is already a source; the copy must still end up with 3 nodes, not 4.
    from->ConnectNode(from->GetSrc<KFbxNode>());
    ASSERT_EQ(to->Copy(*from).GetSrcCount<KFbxNode>(), 3);
    for (const KFbxNode* node : to->Sources<KFbxNode>()) {
        // The target's former nodes are gone, and what replaced them are clones, not the nodes of
        // the other surface.
        EXPECT_STREQ(node->GetName(), "new");
        EXPECT_FALSE(from->IsConnectedSrcObject(node));
    }
}

TEST_F(SurfacesTest, AddedBoundariesFormOneRegion) {
    auto* trimmed = Make<KFbxTrimNurbsSurface>();
    auto* outer = Make<KFbxBoundary>();
    auto* hole = Make<KFbxBoundary>();
    // The first boundary added becomes the outer one and later ones become holes in the same
    // region; null is refused.
    EXPECT_TRUE(trimmed->AddBoundary(outer) && trimmed->AddBoundary(hole) && !trimmed->AddBoundary(nullptr));
    EXPECT_EQ(trimmed->GetBoundaryCount(0), 2);
    EXPECT_EQ(trimmed->GetBoundary(1, 0), hole);
    EXPECT_TRUE(outer->OuterBoundary.Get());
    EXPECT_FALSE(hole->OuterBoundary.Get());
}

TEST_F(SurfacesTest, RegionsAreRebuiltFromTheOuterFlagsAndCopiedWhole) {
    auto* trimmed = Make<KFbxTrimNurbsSurface>();
    // An outer flag starts a new region, so these five boundaries split into 2 and 3. The first
    // has no flag but still opens region 0, and is marked as outer by the rebuild.
    for (const bool outer : {false, false, true, false, false}) {
        auto* boundary = Make<KFbxBoundary>();
        boundary->OuterBoundary.Set(outer);
        boundary->ConnectSrcObject(Make<KFbxNurbsCurve>());
        trimmed->ConnectSrcObject(boundary);
    }
    trimmed->RebuildRegions();
    KFbxTrimNurbsSurface* copy = trimmed->TypedClone(nullptr, CloneType::kCopy);
    for (const KFbxTrimNurbsSurface* surface : {trimmed, copy}) {
        // Regions before the first and past the last report -1 instead of a count.
        for (const auto& [region, count] : {std::pair{-1, -1}, {0, 2}, {1, 3}, {2, -1}})
            EXPECT_EQ(surface->GetBoundaryCount(region), count);
        EXPECT_TRUE(surface->GetBoundary(0, 0)->OuterBoundary.Get());
        // The second argument is the region: region 1 begins with the third connected boundary.
        EXPECT_EQ(surface->GetBoundary(0, 1), surface->GetSrc<KFbxBoundary>(2));
        EXPECT_EQ(surface->GetBoundary(2, 1)->GetCurveCount(), 1);
    }
    // The copy goes down to the curves, so the two surfaces do not share them.
    EXPECT_NE(copy->GetBoundary(0)->GetCurve(0), trimmed->GetBoundary(0)->GetCurve(0));
    // Clearing removes the connections as well as the regions.
    copy->ClearBoundaries();
    EXPECT_EQ(copy->GetSrcCount<KFbxBoundary>(), 0);
    EXPECT_EQ(copy->GetBoundaryCount(0), -1);
}

TEST_F(SurfacesTest, TrimmedSurfaceHasThePointsAndShapesOfItsNurbsSurface) {
    auto* trimmed = Make<KFbxTrimNurbsSurface>();
    auto* shape = Make<KFbxShape>();
    EXPECT_EQ(trimmed->GetControlPointsCount(), 0);
    // With no surface attached there is nothing to hold the shape, so the index is -1 and an error
    // is recorded.
    EXPECT_EQ(trimmed->AddShape(shape, "smile"), -1);
    EXPECT_EQ(trimmed->GetError().GetLastErrorID(), static_cast<int>(KFbxGeometry::Error::kUnknown));

    auto* surface = Make<KFbxNurbsSurface>();
    surface->InitControlPoints(2, kOpen, 2, kOpen);
    trimmed->SetNurbsSurface(surface);
    Make<KFbxNode>()->SetNodeAttribute(trimmed);
    // The shape goes to the attached surface as its first, while the property named after it
    // appears on the trimmed surface.
    EXPECT_EQ(trimmed->AddShape(shape, "smile"), 0);
    EXPECT_TRUE(trimmed->RootProperty.FindChild("smile").IsValid());

    // The copy still reports the 2 by 2 points of the attached surface.
    EXPECT_EQ(trimmed->TypedClone(nullptr, CloneType::kCopy)->GetControlPointsCount(), 4);
    EXPECT_EQ(surface->GetShape(0), shape) << "a copy leaves the shared surface alone";
}

}  // namespace
}  // namespace zntkit
