/*
 * Builds small patches, NURBS surfaces and meshes by hand, runs them through KFbxMeshConverter and
 * compares the resulting points, indices, UVs, skins and shapes with values worked out in advance.
 * The fixture supplies one scene with two sibling nodes: node carries the geometry under test,
 * while bone serves as cluster link, second owner of a shared patch or holder of a trim curve. Its
 * helpers hang a finished geometry on node, so an in-place conversion can be judged by what node
 * holds afterwards. Grid points are numbered with u running fastest, and most expected indices
 * rest on that order.
 */
#include "toolkit/geometry/conversion/mesh_converter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <numeric>

#include "tests/support/node_fixture.h"
#include "tests/support/to_vector.h"
#include "toolkit/geometry/deformers/shape.h"
#include "toolkit/geometry/deformers/skin.h"
#include "toolkit/geometry/mesh/mesh.h"
#include "toolkit/geometry/shading/surface_material.h"
#include "toolkit/geometry/surfaces/nurb.h"
#include "toolkit/geometry/surfaces/nurbs_curve.h"
#include "toolkit/geometry/surfaces/nurbs_surface.h"
#include "toolkit/geometry/surfaces/patch.h"
#include "toolkit/scene/document/scene.h"

namespace zntkit {
namespace {

using Ints = std::vector<int>;
using Kind = KFbxLayerElementKind;
using Mapping = KFbxLayerElementMappingMode;

class MeshConverterTest : public NodeFixture {
protected:
    // Point (u, v) lies at x = u, y = v.
    static void FillGrid(GridGeometry& surface) {
        // With n open control points and a step of s, a direction gets (n - 1) * s + 1 grid
        // points. The step of 4 set here therefore gives 13 for four points and 5 for two.
        surface.SetStep(4, 4);
        int index = 0;
        for (KFbxVector4& point : surface.ControlPoints()) {
            // Both operations work on integers: with a U count of 3, index 5 becomes x = 2, y = 1.
            point.Set(index % surface.GetUCount(), index / surface.GetUCount(), 0);
            ++index;
        }
    }

    // The count serves both directions, so the patch has count * count control points.
    // InitControlPoints has to come before FillGrid, which walks the existing points.
    KFbxPatch* MakePatch(KFbxPatchType type, int count) {
        auto* patch = Make<KFbxPatch>();
        patch->InitControlPoints(count, type, count, type);
        FillGrid(*patch);
        node->SetNodeAttribute(patch);
        return patch;
    }

    // The surface type is a parameter because KFbxNurb and KFbxNurbsSurface share the calls used
    // here. Order 2 makes the surface linear between control points, so expected positions can be
    // worked out by hand.
    template <class Surface = KFbxNurb>
    Surface* MakeLinearNurbs(int u_count = 2) {
        auto* surface = Make<Surface>();
        surface->SetOrder(2, 2);
        surface->InitControlPoints(u_count, KFbxNurbType::kOpen, 2, KFbxNurbType::kOpen);
        FillGrid(*surface);
        // Uniform knots 0, 1, 2, ... are used: two points of order 2 need four knots, 0 to 3, and
        // the surface spans only the part from 1 to 2. Several cases below spoil a single knot of
        // this sequence.
        for (const std::span<double> knots : {surface->GetUKnotVector(), surface->GetVKnotVector()})
            std::iota(knots.begin(), knots.end(), 0.0);
        node->SetNodeAttribute(surface);
        return surface;
    }

    // Points lie on the x axis with x equal to their index, so a point that has been copied or
    // renumbered still tells where it came from.
    KFbxMesh* MakeMesh(int point_count, const std::vector<Ints>& polygons) {
        auto* mesh = Make<KFbxMesh>();
        for (int index = 0; index < point_count; ++index)
            mesh->SetControlPointAt(KFbxVector4(index, 0, 0), index);
        for (const Ints& polygon : polygons) {
            mesh->BeginPolygon();
            for (const int point : polygon)
                mesh->AddPolygon(point);
        }
        node->SetNodeAttribute(mesh);
        return mesh;
    }

    // A shape holds full positions, not offsets: it starts as a copy of the geometry's points and
    // only z is replaced. The geometry needs its final points before this call, since later edits
    // do not reach the copy.
    KFbxShape* AddShape(KFbxGeometry& geometry, const char* name, double z) {
        auto* shape = Make<KFbxShape>();
        shape->AdoptControlPoints({geometry.ControlPoints().begin(), geometry.ControlPoints().end()});
        for (KFbxVector4& point : shape->ControlPoints())
            point.z = z;
        geometry.AddShape(shape, name);
        return shape;
    }

    // The first call creates the skin and later calls add their clusters to the same one, which
    // lets weights of several clusters compete for a point. Indices are passed on unchecked so
    // that tests can supply ones out of range.
    void AddCluster(KFbxGeometry& geometry, const Ints& indices, const std::vector<double>& weights) {
        if (!geometry.GetSrc<KFbxSkin>()) geometry.AddDeformer(Make<KFbxSkin>());
        auto* cluster = Make<KFbxCluster>();
        // In this mode the weights of a point need not add up to one; they count relative to their
        // sum over the clusters.
        cluster->SetLinkMode(KFbxClusterLinkMode::kNormalize);
        cluster->SetLink(bone);
        cluster->AdoptControlPoints({indices.begin(), indices.end()}, {weights.begin(), weights.end()});
        geometry.GetSrc<KFbxSkin>()->ConnectSrcObject(cluster);
    }

    // Members are initialized in the order of declaration, so scene has to stay above the two
    // nodes that are made under its root.
    KFbxScene* scene = Make<KFbxScene>();
    KFbxNode* node = MakeNode(scene->GetRootNode());
    KFbxNode* bone = MakeNode(scene->GetRootNode());
    KFbxMeshConverter converter{manager};
};

TEST_F(MeshConverterTest, BezierPatchBecomesAGridWithItsCornersOnTheControlPoints) {
    MakePatch(KFbxPatchType::kBezier, 4);
    ASSERT_TRUE(converter.TriangulateInPlace(node));
    const KFbxMesh& mesh = *node->GetMesh();
    // Three intervals of 4 steps give 13 points a side, and 13 * 13 = 169. The 12 * 12 cells yield
    // two triangles each, 288 in total, and four UVs of their own each, 576 in total.
    ASSERT_EQ(mesh.GetControlPointsCount(), 169);
    EXPECT_EQ(mesh.GetPolygonCount(), 288);
    EXPECT_EQ(mesh.GetTextureUVCount(), 576);
    EXPECT_EQ(mesh.GetDeformerCount(), 0);
    for (const auto& [index, x, y] : {std::array{0, 0, 0}, {12, 3, 0}, {156, 0, 3}, {168, 3, 3}})
        EXPECT_EQ(mesh.ControlPoints()[index].ToDouble4(), KFbxVector4(x, y, 0).ToDouble4());
    // The first cell has points 0 and 1 in its first row and 13 and 14 in the next. Its diagonal
    // runs from 1 to 13, and the UV indices follow the same corners within the cell's own four
    // entries.
    EXPECT_EQ(ToVector(mesh.GetPolygonVertices().first(6)), (Ints{0, 13, 1, 1, 13, 14}));
    EXPECT_EQ(ToVector(mesh.GetTextureUVIndices().first(6)), (Ints{0, 2, 1, 1, 2, 3}));
    // The winding 0, 13, 1 turns from +y to +x, so the normal points down z. It is not scaled to
    // unit length.
    EXPECT_EQ(mesh.GetNormals()->GetAt(20), KFbxVector4(0, 0, -1.0 / 64));
    EXPECT_EQ(mesh.GetNormals()->GetAt(20).w, 1.0);
}

// Converting one owner must not destroy an attribute that another node still uses. The patch
// leaves the scene only with the second conversion.
TEST_F(MeshConverterTest, SharedPatchLastsUntilItsLastNodeIsConverted) {
    KFbxPatch* patch = MakePatch(KFbxPatchType::kBezier, 4);
    bone->SetNodeAttribute(patch);
    ASSERT_TRUE(converter.TriangulateInPlace(node));
    EXPECT_EQ(bone->GetPatch(), patch);
    ASSERT_TRUE(converter.TriangulateInPlace(bone));
    EXPECT_EQ(bone->GetMesh()->GetPolygonCount(), node->GetMesh()->GetPolygonCount());
    EXPECT_EQ(scene->GetSrcCount<KFbxPatch>(), 0);
}

TEST_F(MeshConverterTest, ClosedPatchGetsSeamCellsWhoseUVsReachOne) {
    KFbxPatch* patch = MakePatch(KFbxPatchType::kLinear, 3);
    patch->SetStep(1, 1);
    patch->SetClosed(true, true);
    const KFbxMesh& mesh = *converter.TriangulatePatch(patch);
    // Closing adds a cell from the last point back to the first, so three points make three cells
    // a side: 9 cells, 18 triangles.
    EXPECT_EQ(mesh.GetPolygonCount(), 18);
    // The last cell starts at point 8 and wraps both ways: 6 is its neighbour in u, 2 its
    // neighbour in v and 0 the opposite corner. Points are reused across the seam, but the UVs run
    // on from 2/3 to 1 instead of dropping back to 0, which would squeeze the texture backwards
    // into this cell.
    EXPECT_EQ(ToVector(mesh.GetPolygonVertices().last(6)), (Ints{8, 2, 6, 6, 2, 0}));
    EXPECT_EQ(ToVector(mesh.GetTextureUVIndices().last(6)), (Ints{32, 34, 35, 35, 34, 33}));
    const double start = 2.0 / 3;
    EXPECT_EQ(ToVector(mesh.GetTextureUV()->GetItems().last(4)),
              (std::vector<KFbxVector2>{{start, start}, {1, 1}, {start, 1}, {1, start}}));
}

TEST_F(MeshConverterTest, NurbOfOrderTwoIsABilinearGrid) {
    // Only the far corner is raised, so the height is 16 * u * v. With u = i / 4 and v = j / 4
    // that is i * j: for i = 2, j = 3 it gives 16 * 0.5 * 0.75 = 6.
    MakeLinearNurbs()->ControlPoints()[3].z = 16;
    ASSERT_TRUE(converter.TriangulateInPlace(node));
    const std::span<const KFbxVector4> points = node->GetMesh()->ControlPoints();
    ASSERT_EQ(points.size(), 25u);
    for (int j = 0; j < 5; ++j) {
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(points[5 * j + i], KFbxVector4(i / 4.0, j / 4.0, i * j));
    }
}

TEST_F(MeshConverterTest, UnsoundOrEnormousSurfaceStaysOnItsNode) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    // The first entry leaves the node without geometry. The others each spoil one thing: steps
    // that are zero, negative or too many (2000 by 2000 asks for 2001 * 2001 points, about four
    // million), a point count or type the patch cannot have, an order that does not suit the
    // points and knots, knots that are empty in range, decreasing or NaN, and a weight of zero or
    // NaN. Setting knot 2 to 1, for example, leaves 0, 1, 1, 3, whose usable range from 1 to 1 is
    // empty.
    const std::function<void()> cases[] = {
        [] {},
        [&] { MakePatch(KFbxPatchType::kBezier, 4)->SetStep(0, 4); },
        [&] { MakePatch(KFbxPatchType::kBezier, 4)->SetStep(INT32_MAX, INT32_MAX); },
        [&] { MakePatch(KFbxPatchType::kLinear, 2)->SetStep(2000, 2000); },
        [&] { MakePatch(KFbxPatchType::kBezier, 3); },
        [&] { MakePatch(static_cast<KFbxPatchType>(5), 4); },
        [&] { MakePatch(KFbxPatchType::kBezier, 4)->InitControlPoints(15); },
        [&] { MakeLinearNurbs()->SetOrder(1, 2); },
        [&] { MakeLinearNurbs(6)->SetOrder(5, 2); },
        [&] { MakeLinearNurbs(6)->SetOrder(4, 2); },
        [&] { MakeLinearNurbs()->GetUKnotVector()[2] = 1; },
        [&] { MakeLinearNurbs(4)->GetUKnotVector()[3] = 0; },
        [&] { MakeLinearNurbs()->GetVKnotVector()[1] = kNaN; },
        [&] { MakeLinearNurbs()->ControlPoints()[1].w = 0; },
        [&] { MakeLinearNurbs()->ControlPoints()[1].w = kNaN; },
        [&] { MakeLinearNurbs<KFbxNurbsSurface>()->SetStep(4, -1); },
    };
    for (const auto& prepare : cases) {
        // The pointer difference is the position in the table, so a failure names the case that
        // caused it.
        SCOPED_TRACE(&prepare - cases);
        prepare();
        // Read after prepare, which may have just replaced the geometry; a refused conversion has
        // to leave this same pointer in place.
        const KFbxGeometry* before = node->GetGeometry();
        EXPECT_FALSE(converter.TriangulateInPlace(node));
        EXPECT_EQ(node->GetGeometry(), before);
    }
}

TEST_F(MeshConverterTest, SkinWeightsThatWouldMultiplyWithoutBoundAreRefused) {
    KFbxPatch* patch = MakePatch(KFbxPatchType::kLinear, 2);
    patch->SetStep(100, 100);
    // Control point 0 is listed 10,000 times and influences about 10,000 points of the 101 by 101
    // grid. Spreading each entry separately could produce around 100 million weights from quite
    // small input, hence the refusal.
    AddCluster(*patch, Ints(10'000, 0), std::vector(10'000, 1.0));
    EXPECT_FALSE(converter.TriangulateInPlace(node));
}

TEST_F(MeshConverterTest, SkinIsSpreadOverTheGrid) {
    KFbxPatch* patch = MakePatch(KFbxPatchType::kLinear, 2);
    patch->SetStep(2, 1);
    // Indices 99 and -1 name no control point and are dropped. Point 1 has weight 1 here and 3 in
    // the next cluster, so this cluster's share of it is 1/4; point 0 belongs to this cluster
    // alone, so its 5 becomes 1.
    AddCluster(*patch, {1, 0, 99, -1}, {1, 5, 1, 1});
    AddCluster(*patch, {1}, {3});
    ASSERT_TRUE(converter.TriangulateInPlace(node));

    const KFbxSkin& skin = *node->GetMesh()->GetSrc<KFbxSkin>();
    ASSERT_EQ(skin.GetClusterCount(), 2);
    const KFbxCluster& cluster = *skin.GetCluster(0);
    EXPECT_EQ(cluster.GetLink(), bone);
    // The weights were normalized before being spread, so the new cluster declares that they
    // already add up to one.
    EXPECT_EQ(cluster.GetLinkMode(), KFbxClusterLinkMode::kTotalOne);
    EXPECT_EQ(ToVector(cluster.GetControlPointIndices()), (Ints{0, 1, 2}));
    // Grid points 0, 1 and 2 lie at u = 0, 0.5 and 1. The middle one blends both shares: (1 +
    // 0.25) / 2 = 0.625. The second row depends on control points without weights and gets no
    // entry.
    EXPECT_EQ(ToVector(cluster.GetControlPointWeights()), (std::vector{1.0, 0.625, 0.25}));
}

TEST_F(MeshConverterTest, NurbsSurfaceKeepsItsShapesAndTheirCurvesInEveryTake) {
    auto* surface = MakeLinearNurbs<KFbxNurbsSurface>();
    // Three points do not match the surface's four, so this shape is dropped and "raised" moves
    // from index 1 to 0. Its curves have to move along with it.
    AddShape(*surface, "short", 1)->InitControlPoints(3);
    AddShape(*surface, "raised", 7);
    surface->GetShapeChannel("raised", true, "walk")->KeyAppendFast(KTime(), 10);
    surface->GetShapeChannel("raised", true, "run")->KeyAppendFast(KTime(), 20);
    ASSERT_TRUE(converter.TriangulateInPlace(node));

    const KFbxMesh& mesh = *node->GetMesh();
    ASSERT_EQ(mesh.GetShapeCount(), 1);
    EXPECT_STREQ(mesh.GetShapeName(0), "raised");
    EXPECT_EQ(mesh.GetShape(0)->ControlPoints()[24], KFbxVector4(1, 1, 7));
    EXPECT_EQ(mesh.GetShapeChannel(0, false, "walk")->Evaluate(KTime()), 10);
    EXPECT_EQ(mesh.GetShapeChannel(0, false, "run")->Evaluate(KTime()), 20);
    // The surface itself, and any helper geometry made on the way, must be gone from the scene;
    // only the new mesh counts.
    EXPECT_EQ(scene->GetGeometryCount(), 1);
}

// Without flipped normals, U and V swap roles. Point 1 of a 3 by 2 surface, at u = 1, v = 0, then
// lands at u = 0, v = 1 of a 2 by 3 one, which is index 1 * 2 + 0 = 2. Shapes and cluster indices
// need the same renumbering, or they would act on the wrong points.
TEST_F(MeshConverterTest, NurbsSurfaceIsTransposedUnlessItFlipsItsNormals) {
    for (const bool flip : {false, true}) {
        auto* surface = MakeLinearNurbs<KFbxNurbsSurface>(3);
        surface->SetFlipNormals(flip);
        surface->ControlPoints()[1].w = 5;
        AddCluster(*surface, {1, 99}, {1, 1});
        AddShape(*surface, "raised", 7);
        ASSERT_TRUE(converter.ConvertNurbsSurfaceToNurbInPlace(node));

        const KFbxNurb& nurb = *node->GetNurb();
        const int moved = flip ? 1 : 2;
        EXPECT_EQ(nurb.GetUCount(), flip ? 3 : 2);
        // Three points of order 2 have knots 0 to 4 and two points have 0 to 3, so the last V knot
        // shows whether the knot vectors were swapped too.
        EXPECT_EQ(nurb.GetVKnotVector().back(), flip ? 3 : 4);
        EXPECT_EQ(nurb.ControlPoints()[moved].ToDouble4(), (KFbxDouble4{1, 0, 0, 5}));
        EXPECT_EQ(nurb.GetShape(0)->ControlPoints()[moved], KFbxVector4(1, 0, 7));
        // Index 99 has no transposed place and passes through unchanged, unlike in triangulation,
        // where it is dropped.
        EXPECT_EQ(ToVector(nurb.GetSrc<KFbxSkin>()->GetCluster(0)->GetControlPointIndices()),
                  (Ints{moved, 99}));
    }
}

TEST_F(MeshConverterTest, RationalNurbsSurfaceKeepsItsWeightsAndStaysRound) {
    // A quarter of a cylinder of radius 1: the arc is exact only with its middle weight.
    auto* surface = Make<KFbxNurbsSurface>();
    surface->SetOrder(3, 2);
    surface->InitControlPoints(3, KFbxNurbType::kOpen, 2, KFbxNurbType::kOpen);
    surface->SetStep(8, 1);
    const std::span<KFbxVector4> points = surface->ControlPoints();
    for (const int row : {0, 1}) {
        const double z = row;
        points[3 * row] = {1, 0, z, 1};
        // Position and weight are stored separately; x and y are not premultiplied. Halfway along
        // the arc the blend gives x = y = (0.25 + 0.3536) / 0.8536 = 0.7071, at radius 1. With
        // weight 1 it would be 0.75 and a radius of about 1.06.
        points[3 * row + 1] = {1, 1, z, std::sqrt(0.5)};
        points[3 * row + 2] = {0, 1, z, 1};
    }
    // Repeating the end knots as often as the order makes the arc start and end exactly on its
    // outer control points.
    std::ranges::copy(std::array{0.0, 0.0, 0.0, 1.0, 1.0, 1.0}, surface->GetUKnotVector().begin());
    std::ranges::copy(std::array{0.0, 0.0, 1.0, 1.0}, surface->GetVKnotVector().begin());
    node->SetNodeAttribute(surface);
    ASSERT_TRUE(converter.TriangulateInPlace(node));

    const std::span<const KFbxVector4> grid = node->GetMesh()->ControlPoints();
    // Guards the loop below, which would pass without checking anything on an empty grid.
    ASSERT_GT(grid.size(), 8u);
    for (const KFbxVector4& point : grid)
        EXPECT_NEAR(std::hypot(point.x, point.y), 1.0, 1e-6) << point.x << " " << point.y;
}

TEST_F(MeshConverterTest, TransposedCopyMirrorsItsOwnTrimCurves) {
    auto* surface = MakeLinearNurbs<KFbxNurbsSurface>();
    auto* curve = Make<KFbxNurbsCurve>();
    curve->SetDimension(2);
    curve->SetControlPointAt({1, 2, 0}, 0);
    bone->SetNodeAttribute(curve);
    // The trim curve reaches the surface through a node, so a copy needs a node and curve of its
    // own. Mirroring a shared curve would swap the coordinates of the source as well.
    surface->ConnectNode(bone);
    const KFbxNurbsSurface* copy = converter.CopyNurbsSurface(surface, true, true);
    EXPECT_EQ(copy->GetSrc<KFbxNode>()->GetGeometry()->ControlPoints()[0], KFbxVector4(2, 1, 0));
    EXPECT_TRUE(converter.TriangulateInPlace(node));
    // Checked after both operations: neither the transposed copy nor the triangulation may change
    // or delete the source's curve.
    EXPECT_EQ(curve->ControlPoints()[0], KFbxVector4(1, 2, 0));
}

TEST_F(MeshConverterTest, PolygonSplitsInAZigZagAndItsEdgesFollow) {
    struct Case {
        Ints polygon, triangles, edges;
    };
    // An edge is stored as the corner where it starts. For the quad, source edges 0 to 3 move to
    // corners 0, 1, 3 and 4 of the two triangles, and the edge without a corner becomes -1. The
    // new diagonal from 2 to 0, starting at corner 2, is appended last, so existing edges keep
    // their positions in the array.
    const Case cases[] = {
        {{0, 1, 2}, {0, 1, 2}, {0, 1, 2, -1}},
        {{0, 1, 2, 3}, {0, 1, 2, 2, 3, 0}, {0, 1, 3, 4, -1, 2}},
        {{0, 1, 2, 3, 4}, {0, 1, 2, 2, 3, 0, 0, 3, 4}, {0, 1, 3, 7, 8, -1, 2, 4}},
        {{0, 1, 2, 3, 4, 5}, {0, 1, 2, 2, 3, 0, 0, 3, 5, 3, 4, 5}, {0, 1, 3, 9, 10, 8, -1, 2, 4, 7}},
    };
    for (const Case& c : cases) {
        KFbxMesh* source = MakeMesh(6, {c.polygon});
        // The last edge starts at no corner.
        source->SetMeshEdgeCount(source->GetPolygonVertexCount() + 1);
        std::iota(source->GetMeshEdges().begin(), source->GetMeshEdges().end(), 0);
        const KFbxMesh& mesh = *converter.TriangulateMesh(source);
        EXPECT_EQ(ToVector(mesh.GetPolygonVertices()), c.triangles);
        EXPECT_EQ(ToVector(mesh.GetMeshEdges()), c.edges);
    }
}

TEST_F(MeshConverterTest, TrianglesInheritTheItemsOfTheirPolygonsAndCorners) {
    // The two-point polygon yields no triangle but still takes up one polygon and two corners in
    // the source numbering. The pentagon gives three triangles and the last polygon one.
    KFbxMesh* source = MakeMesh(5, {{0, 1}, {0, 1, 2, 3, 4}, {0, 1, 2}});
    KFbxLayer& layer = *source->GetLayer(0);
    layer.CreateLayerElementOfType(Kind::kMaterial)->SetMappingMode(Mapping::kByPolygon);
    layer.CreateLayerElementOfType(Kind::kSmoothing)->SetMappingMode(Mapping::kByPolygon);
    layer.GetSmoothing()->GetDirectArray().Assign(Ints{7, 8, 9});
    layer.CreateLayerElementOfType(Kind::kPolygonGroup)->SetMappingMode(Mapping::kByPolygonVertex);
    // Eight values for ten corners: the last two corners of the final triangle have none and come
    // out as 0.
    layer.GetPolygonGroups()->GetDirectArray().Assign(Ints{8, 9, 10, 11, 12, 13, 14, 15});
    for (int i = 0; i < 3; ++i)
        node->AddMaterial(Make<KFbxSurfaceMaterial>());
    ASSERT_TRUE(converter.TriangulateInPlace(node));

    const KFbxLayer& result = *node->GetMesh()->GetLayer(0);
    EXPECT_EQ(result.GetMaterials()->GetReferenceMode(), KFbxLayerElementReferenceMode::kIndexToDirect);
    // The source has no material indices, so a polygon's own number acts as its index. The
    // triangles record 1, 1, 1, 2, which skips the dropped polygon 0.
    EXPECT_EQ(ToVector(result.GetMaterials()->GetIndexArray().GetItems()), (Ints{1, 1, 1, 2}));
    EXPECT_EQ(ToVector(result.GetSmoothing()->GetDirectArray().GetItems()), (Ints{7, 8, 9}));
    // The pentagon's corners own 10 to 14, and its triangles pick corners 0 1 2, 2 3 0 and 0 3 4
    // from these.
    EXPECT_EQ(ToVector(result.GetPolygonGroups()->GetDirectArray().GetItems()),
              (Ints{10, 11, 12, 12, 13, 10, 10, 13, 14, 15, 0, 0}));
}

TEST_F(MeshConverterTest, SplitGivesEachCornerItsOwnPointUVAndWeights) {
    KFbxMesh* mesh = MakeMesh(4, {{0, 1, 2}, {2, 1, 3}});
    // Six normals, one for each corner of the two triangles; points 1 and 2 are shared, so a split
    // can give each use its own normal.
    mesh->InitNormals(6);
    mesh->InitTextureUV(Mapping::kByControlPoint);
    for (int point = 0; point < 4; ++point)
        mesh->AddTextureUV(KFbxVector2(point, 0));
    AddCluster(*mesh, {1}, {0.5});
    KFbxShape* shape = AddShape(*mesh, "raised", 7);
    EXPECT_FALSE(converter.SplitPointsPerPolygonVertex(mesh)) << "the shape has no normals";
    shape->InitNormals(6);
    // Valid points are 0 to 3. Both refusals must come before any change, which the point count
    // afterwards confirms.
    mesh->GetPolygonVertices()[5] = 4;
    EXPECT_FALSE(converter.SplitPointsPerPolygonVertex(mesh)) << "a corner has no point";
    EXPECT_EQ(mesh->GetControlPointsCount(), 4);

    mesh->GetPolygonVertices()[5] = 3;
    ASSERT_TRUE(converter.SplitPointsPerPolygonVertex(mesh));
    // Points are renumbered by corner, so corner 4, which used point 1, becomes point 4. Position,
    // shape position and UV at index 4 are therefore copies of those at old point 1.
    EXPECT_EQ(ToVector(mesh->GetPolygonVertices()), (Ints{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(mesh->GetLayer(0)->GetNormals()->GetMappingMode(), Mapping::kByControlPoint);
    EXPECT_EQ(mesh->ControlPoints()[4], KFbxVector4(1, 0, 0));
    EXPECT_EQ(shape->ControlPoints()[4], KFbxVector4(1, 0, 7));
    EXPECT_EQ(mesh->GetTextureUV()->GetAt(4), KFbxVector2(1, 0));
    const KFbxSkin& skin = *mesh->GetSrc<KFbxSkin>();
    ASSERT_EQ(skin.GetClusterCount(), 1);
    // Old point 1 was used at corners 1 and 4, so both new points inherit its influence. As the
    // only weight on that point, 0.5 normalizes to 1.
    EXPECT_EQ(ToVector(skin.GetCluster(0)->GetControlPointIndices()), (Ints{1, 4}));
    EXPECT_EQ(ToVector(skin.GetCluster(0)->GetControlPointWeights()), (std::vector{1.0, 1.0}));
}

}  // namespace
}  // namespace zntkit
