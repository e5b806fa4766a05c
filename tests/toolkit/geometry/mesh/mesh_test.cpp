/*
 * Exercises a mesh from its raw control points up to computed normals, checking stored arrays as
 * well as the answers to lookups. The fixture hands each test one empty mesh, and a helper builds
 * polygons by opening one, adding its corners and closing it. Order matters throughout: normals
 * take their size from the control points present at that moment, and a corner's material or UV
 * index is recorded while its polygon is being built. Bad indices and counts are mixed with good
 * ones, so each refusal must also leave the earlier data intact.
 */
#include "toolkit/geometry/mesh/mesh.h"

#include <climits>
#include <vector>

#include "tests/support/scene_fixture.h"
#include "tests/support/to_vector.h"

namespace zntkit {
namespace {

using Kind = KFbxLayerElementKind;
using Mapping = KFbxLayerElementMappingMode;
using Reference = KFbxLayerElementReferenceMode;
using Ints = std::vector<int>;

class MeshTest : public SceneLayerTest {
protected:
    // An empty corner list still opens and closes a polygon, so it takes up a polygon index
    // although it has no corners.
    void AddPolygon(const Ints& corners, int material = -1, int texture = -1) {
        mesh->BeginPolygon(material, texture);
        for (const int corner : corners)
            mesh->AddPolygon(corner);
        mesh->EndPolygon();
    }
    // Returns plain numbers so that an expectation covers w along with x, y and z.
    KFbxDouble4 NormalAt(int index) const { return mesh->GetNormals()->GetAt(index).ToDouble4(); }

    KFbxMesh* mesh = Make<KFbxMesh>("mesh");
};

TEST_F(MeshTest, ControlPointsGrowOnDemandAndRefuseImpossibleCounts) {
    mesh->SetControlPointAt({1, 2, 3}, 5);
    // The argument refers to an element of the array that this call enlarges from 6 to 100 points,
    // so the value has to survive the move to new storage.
    mesh->SetControlPointAt(mesh->ControlPoints()[5], 99);
    mesh->SetControlPointAt({1, 2, 3}, -1);
    // Holding index INT_MAX would take INT_MAX + 1 points, a count that does not fit in an int.
    mesh->SetControlPointAt({1, 2, 3}, INT_MAX);
    // The form that also takes a normal does not grow the mesh: the count stays at 100 and no
    // layer is created for the normal.
    mesh->SetControlPointAt({1, 2, 3}, {0, 0, 1}, 200);
    EXPECT_FALSE(mesh->InitControlPoints(INT_MAX));
    EXPECT_FALSE(mesh->InitNormals(INT_MAX));
    ASSERT_EQ(mesh->GetControlPointsCount(), 100);
    EXPECT_EQ(mesh->ControlPoints()[99], KFbxVector4(1, 2, 3));
    EXPECT_EQ(mesh->GetLayerCount(), 0);

    // Sizing again discards the old values: point 5 held (1, 2, 3) and now reads zero in all four
    // components.
    mesh->InitControlPoints(6);
    EXPECT_EQ(mesh->ControlPoints()[5].ToDouble4(), (KFbxDouble4{0, 0, 0, 0}));
    mesh->InitControlPoints(-3);
    EXPECT_EQ(mesh->GetControlPoints(), nullptr);
}

TEST_F(MeshTest, BoundingBoxEnclosesThePointsOrIsZero) {
    // The smallest x comes from the first point and the smallest y from the second, so the corners
    // of the box are not points of the mesh. The w of 100 has no place in the result.
    mesh->AdoptControlPoints({{1, -2, 3}, {4, -5, 3, 100}});
    mesh->ComputeBBox();
    EXPECT_EQ(mesh->BBoxMin.Get(), (KFbxDouble3{1, -5, 3}));
    EXPECT_EQ(mesh->BBoxMax.Get(), (KFbxDouble3{4, -2, 3}));
    // Without points the box must fall back to zero instead of keeping the previous extent.
    mesh->Clear();
    mesh->ComputeBBox();
    EXPECT_EQ(mesh->BBoxMin.Get(), (KFbxDouble3{0, 0, 0}));
    EXPECT_EQ(mesh->BBoxMax.Get(), (KFbxDouble3{0, 0, 0}));
}

TEST_F(MeshTest, NormalsAreMappedByTheirCountAndSharedWhenIndexed) {
    mesh->InitControlPoints(8);
    // 12 differs from the 8 control points, so the normals are taken as one per polygon corner.
    // Without an argument the count follows the control points, and so does the mapping.
    mesh->InitNormals(12);
    KFbxLayerElementNormal* element = mesh->GetLayer(0)->GetNormals();
    EXPECT_EQ(element->GetMappingMode(), Mapping::kByPolygonVertex);
    EXPECT_EQ(mesh->GetNormals()->GetCount(), 12);
    mesh->InitNormals();
    EXPECT_EQ(element->GetMappingMode(), Mapping::kByControlPoint);

    element->SetReferenceMode(Reference::kIndexToDirect);
    // The 8 direct normals stay in place and new ones go behind them. Point 0 appends entry 8,
    // point 1 refuses sharing and appends an equal entry 9, and point 3 shares and finds entry 8
    // again. Point 2 was skipped and is filled with 0.
    mesh->SetControlPointNormalAt({0, 1, 0}, 0, true);
    mesh->SetControlPointNormalAt({0, 1, 0}, 1, false);
    mesh->SetControlPointNormalAt({0, 1, 0}, 3, true);
    EXPECT_EQ(ToVector(element->GetIndexArray().GetItems()), (Ints{8, 9, 0, 8}));
}

TEST_F(MeshTest, PolygonsAreRunsOfCornersThatEdgesPointInto) {
    // No polygon is open yet, so this corner is dropped; 9 is missing from the vertex list below.
    mesh->AddPolygon(9);
    AddPolygon({0, 1, 2, 3});
    AddPolygon({});
    AddPolygon({3, 2, 4});
    mesh->SetMeshEdgeCount(4);
    EXPECT_FALSE(mesh->SetMeshEdgeCount(-1));
    // An edge stores a position in the corner list. Polygon 0 holds positions 0 to 3, polygon 1 is
    // empty and polygon 2 holds 4 to 6, so position 4 belongs to polygon 2. Position 7 lies past
    // the end, and -1 before the start.
    const Ints edges{3, 4, 7, -1};
    std::copy(edges.begin(), edges.end(), mesh->GetMeshEdges().begin());

    // The clone is taken before the original is cleared, so even an instance clone must hold its
    // own arrays.
    const KFbxMesh* copy = mesh->TypedClone(nullptr, CloneType::kInstance);
    mesh->Clear();
    EXPECT_EQ(ToVector(copy->GetPolygonVertices()), (Ints{0, 1, 2, 3, 3, 2, 4}));
    EXPECT_EQ(copy->GetPolygonVertex(2, 2), 4);
    // Polygon 0 has 4 corners. Checking position 4 against the whole list alone would return the
    // first corner of polygon 2.
    EXPECT_EQ(copy->GetPolygonVertex(0, 4), -1);
    EXPECT_EQ(copy->GetPolygonVertex(2, -1), -1);
    EXPECT_EQ(copy->GetPolygonSize(3), -1);
    Ints holders;
    for (int edge = 0; edge < 5; ++edge)
        holders.push_back(copy->GetMeshEdgePolygon(edge));
    EXPECT_EQ(holders, (Ints{0, 2, -1, -1, -1}));
}

TEST_F(MeshTest, AdoptedPolygonsMustCoverTheirVertices) {
    // Each pair is a start and a size: corners 0 to 2, then corner 3, which together use all 4
    // vertices.
    ASSERT_TRUE(mesh->AdoptPolygons({{0, 3}, {3, 1}}, {0, 1, 2, 5}));
    EXPECT_FALSE(mesh->AdoptPolygons({{0, 3}}, {0, 1}));
    // Vertex 1 would belong to no polygon.
    EXPECT_FALSE(mesh->AdoptPolygons({{0, 1}}, {0, 1}));
    // Both vertices are covered, but the runs are not in ascending order.
    EXPECT_FALSE(mesh->AdoptPolygons({{1, 1}, {0, 1}}, {0, 1}));
    // Each start equals the sum of the sizes before it and the sizes add up to 2, so the negative
    // size itself has to be noticed.
    EXPECT_FALSE(mesh->AdoptPolygons({{0, -1}, {-1, 3}}, {0, 1}));
    // The refused calls left the polygons adopted first in place.
    EXPECT_EQ(mesh->GetPolygonVertex(1, 0), 5);
    EXPECT_NE(mesh->GetLayer(0), nullptr);
}

TEST_F(MeshTest, IndicesAreRecordedOnlyInElementsMappedForThem) {
    AddPolygon({0, 1, 2}, 7, 7);
    EXPECT_EQ(mesh->GetLayer(0)->GetMaterials()->GetIndexArray().GetCount(), 0);
    EXPECT_EQ(mesh->GetMaterialIndices(), nullptr);

    // Materials cannot be mapped by control point, so the element ends up with no mapping.
    mesh->InitMaterialIndices(Mapping::kByControlPoint);
    EXPECT_EQ(mesh->GetLayer(0)->GetMaterials()->GetMappingMode(), Mapping::kNone);
    // The polygon that already exists receives index 0, which is why the list below starts with 0
    // before 2 and 5.
    mesh->InitMaterialIndices(Mapping::kByPolygon);
    mesh->InitTextureIndices(Mapping::kByControlPoint);
    mesh->InitTextureUV(Mapping::kByPolygonVertex);
    AddPolygon({0}, 2, 4);
    // This polygon stays open so that a further corner can be added after the checks.
    mesh->BeginPolygon(5);
    mesh->AddPolygon(1, 8);
    EXPECT_EQ(ToVector(mesh->GetMaterialIndices()->GetItems()), (Ints{0, 2, 5}));
    EXPECT_EQ(ToVector(mesh->GetTextureIndices()->GetItems()), (Ints{0}));
    // The first three zeros belong to the corners that existed when the element was set up. The
    // fourth corner brought no UV index and reads 0 once the fifth has stored 8 behind it.
    EXPECT_EQ(ToVector(mesh->GetTextureUVIndices()), (Ints{0, 0, 0, 0, 8}));

    // Nothing is stored behind a last corner without a UV index, so its lookup gives -1.
    mesh->AddPolygon(2);
    EXPECT_EQ(mesh->GetTextureUVIndex(2, 0), 8);
    EXPECT_EQ(mesh->GetTextureUVIndex(2, 1), -1);
}

TEST_F(MeshTest, SizingAnotherChannelLeavesTheDefaultUVs) {
    mesh->InitTextureUV(Mapping::kByControlPoint);
    mesh->AddTextureUV({0.5, 0.5});
    mesh->InitTextureUVCount(4, Kind::kBumpTextures);
    // A negative count is refused and leaves the UV in place, whereas the valid count of 2 further
    // down resets it to zero.
    mesh->InitTextureUVCount(-1);
    EXPECT_EQ(mesh->GetTextureUVCount(Kind::kBumpTextures), 4);
    EXPECT_EQ(mesh->GetTextureUV()->GetAt(0), KFbxVector2(0.5, 0.5));
    mesh->InitTextureUVCount(2);
    EXPECT_EQ(mesh->GetTextureUV()->GetAt(0), KFbxVector2(0, 0));
}

TEST_F(MeshTest, CornerNormalsFollowMappingAndReference) {
    AddPolygon({0, 1, 2});
    // These corners sit at positions 3 to 5 of the corner list, and control point 9 has no normal.
    AddPolygon({2, 0, 9});
    mesh->InitNormals();
    KFbxLayerElementNormal* element = mesh->GetLayer(0)->GetNormals();
    for (int i = 1; i <= 5; ++i)
        element->GetDirectArray().Add({1.0 * i, 0, 0});
    // Direct entry n has x = n + 1. By corner and index, position 3 holds index 1 and so gives 2,
    // position 4 holds -1 and position 5 has no index.
    element->GetIndexArray().Assign(Ints{4, 3, 2, 1, -1});

    // Tells a normal that was never written from one that was set to zero, as happens for control
    // point 9.
    constexpr int kUntouched = -7;
    const struct {
        Mapping mapping;
        Reference reference;
        Ints expected;
    } cases[] = {
        {Mapping::kByPolygonVertex, Reference::kDirect, {4, 5, kUntouched}},
        {Mapping::kByPolygonVertex, Reference::kIndexToDirect, {2, kUntouched, kUntouched}},
        {Mapping::kByControlPoint, Reference::kDirect, {3, 1, 0}},
        {Mapping::kByControlPoint, Reference::kIndex, {3, 5, 0}},
        {Mapping::kByPolygon, Reference::kIndexToDirect, {4, 4, 4}},
        {Mapping::kAllSame, Reference::kDirect, {kUntouched, kUntouched, kUntouched}},
    };
    for (const auto& [mapping, reference, expected] : cases) {
        element->SetMappingMode(mapping);
        element->SetReferenceMode(reference);
        Ints found;
        for (int position = 0; position < 3; ++position) {
            KFbxVector4 normal(kUntouched, 0, 0);
            mesh->GetPolygonVertexNormal(1, position, normal);
            found.push_back(static_cast<int>(normal.x));
        }
        EXPECT_EQ(found, expected) << GetModeWord(mapping) << ' ' << GetModeWord(reference);
    }
}

TEST_F(MeshTest, VertexNormalsAreAreaWeightedAndSkipMissingPoints) {
    mesh->AdoptControlPoints({{0, 0, 0}, {1, 0, 0}, {0, 3, 0}, {0, 0, 4}, {5, 5, 5}});
    // The cross products are (0, 0, 3) here and (0, 4, 0) for the next polygon. Point 0 sums them
    // to (0, 4, 3), and dividing by the length 5 gives (0, 0.8, 0.6).
    AddPolygon({0, 1, 2});
    AddPolygon({0, 3, 1});
    // Two of the three points do not exist, so point 4 gets a zero normal with w 1.
    AddPolygon({4, 1000, -5});
    mesh->ComputeVertexNormals(false);
    EXPECT_EQ(mesh->GetNormals()->GetAt(0), KFbxVector4(0, 0.8, 0.6));
    EXPECT_EQ(NormalAt(2), (KFbxDouble4{0, 0, 1, 1}));
    EXPECT_EQ(NormalAt(4), (KFbxDouble4{0, 0, 0, 1}));
    mesh->ComputeVertexNormals(true);
    EXPECT_EQ(NormalAt(2), (KFbxDouble4{0, 0, -1, 1}));
}

// Frames must not change by a bit with the way the sums are computed, so irregular points are checked exactly
// against the plain sum of each corner's cross product. Point 3 has no corner and 5 to 7 make a triangle
// without area, next to ordinary points and to each other, wherever the points are worked on together.
TEST_F(MeshTest, TriangleNormalsAreTheExactMeanOfTheirCrossProducts) {
    const std::vector<KFbxVector4> points{{0.1, -2.7, 3.3}, {1.9, 0.35, -0.8}, {-1.25, 4.1, 0.6},
                                          {7, 7, 7},        {2.2, 2.9, 1.7},   {1, 1, 1},
                                          {1, 1, 1},        {1, 1, 1},         {0.4, 0.9, -2.2}};
    mesh->AdoptControlPoints({points.begin(), points.end()});
    const std::vector<Ints> triangles{{0, 1, 2}, {2, 1, 4}, {5, 6, 7}, {8, 0, 4}};
    for (const Ints& triangle : triangles)
        AddPolygon(triangle);

    for (const bool reverse : {false, true}) {
        std::vector<KFbxVector4> sums(points.size(), kZeroVector);
        for (const Ints& triangle : triangles) {
            for (std::size_t k = 0; k < 3; ++k) {
                const KFbxVector4& current = points[triangle[k]];
                const KFbxVector4 back = points[triangle[(k + 2) % 3]] - current;
                const KFbxVector4 ahead = points[triangle[(k + 1) % 3]] - current;
                // Swapping the operands of a cross product flips its sign, which turns the normal
                // round.
                sums[triangle[k]] += reverse ? back.CrossProduct(ahead) : ahead.CrossProduct(back);
            }
        }
        mesh->ComputeVertexNormals(reverse);
        for (std::size_t point = 0; point < points.size(); ++point) {
            const KFbxVector4& sum = sums[point];
            KFbxVector4 expected = kOriginPoint;
            // w serves as the number of cross products added. Dividing by it keeps the direction
            // but may round the last bits differently, so the step cannot be left out of an exact
            // comparison. A point without corners keeps w at 0 and skips the division.
            if (sum.w > 0) {
                expected = {sum.x / sum.w, sum.y / sum.w, sum.z / sum.w, 1.0};
                expected.Normalize();
            }
            EXPECT_EQ(NormalAt(static_cast<int>(point)), expected.ToDouble4()) << point << ' ' << reverse;
        }
    }
}

TEST_F(MeshTest, ACopyTakesTheSurfaceDescriptionOrItsAbsence) {
    // Reading through a const reference selects the const accessor; the writes below go through
    // the mesh itself.
    const KFbxMesh& plain = *mesh;
    EXPECT_EQ(plain.GetSurfaceDescription().u_count, 0);
    EXPECT_FALSE(plain.GetSurfaceDescription().v_closed);

    mesh->GetSurfaceDescription().u_count = 6;
    mesh->GetSurfaceDescription().v_closed = true;
    mesh->SetSmoothness(2);
    const KFbxMesh* copy = mesh->TypedClone(nullptr, CloneType::kCopy);
    mesh->GetSurfaceDescription().u_count = 7;
    EXPECT_EQ(copy->GetSurfaceDescription().u_count, 6);
    EXPECT_TRUE(copy->GetSurfaceDescription().v_closed);
    EXPECT_EQ(copy->GetSmoothness(), 2);

    // Copying from a mesh without a description must remove the one set above, not leave it
    // behind.
    mesh->Copy(*Make<KFbxMesh>());
    EXPECT_EQ(plain.GetSurfaceDescription().u_count, 0);
    EXPECT_FALSE(plain.GetSurfaceDescription().v_closed);
}

}  // namespace
}  // namespace zntkit
