/*
 * Reads small OBJ texts and compares the meshes and surfaces that come out with values worked out
 * by hand or, for random faces, by a second numbering. The mesh tests follow each corner, a triple
 * of position, UV and normal, to its control point, then check the normals made where the file
 * gives none, and the order of polygons. The surface tests put differing headers before one
 * surface body, so that the header decides whether a surface results. Lookups search the scene of
 * the latest read.
 */
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "tests/toolkit/readers/obj/obj_fixture.h"
#include "toolkit/geometry/shading/surface_material.h"
#include "toolkit/geometry/shading/texture.h"
#include "toolkit/geometry/surfaces/nurb.h"

namespace zntkit {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::ElementsAreArray;

constexpr KFbxVector4 kY{0, 1, 0};
constexpr KFbxVector4 kZ{0, 0, 1};

TEST_F(ObjTest, EachDistinctCornerIsOneControlPoint) {
    ASSERT_TRUE(Read(kSquare + "v 5 5 5 0.5\nvt 0.25\nvt 1 0.5 9\nvn 0 0 1\nvn 0 2 0\n"
                               "f 1/1/1 2/1/1 3/2/1\nf 1/2/1 2/1/1 3/2/2\nf 3/2/2 1/2/1 5//1\n"));
    KFbxMesh& mesh = Mesh();
    // Corners are numbered as first met: 1/2/1 differs from 1/1/1 in its UV alone and becomes
    // point 3, and 3/2/2 differs from 3/2/1 in its normal and becomes 4. The third face meets both
    // again, then adds 5//1 as 5.
    ASSERT_THAT(Items(mesh.GetPolygonVertices()), ElementsAre(0, 1, 2, 3, 1, 4, 4, 3, 5));
    EXPECT_EQ(mesh.ControlPoints()[3], mesh.ControlPoints()[0]);
    EXPECT_EQ(mesh.ControlPoints()[0].w, 1.0);
    EXPECT_EQ(mesh.ControlPoints()[5].w, 0.5);
    EXPECT_THAT(Items(mesh.GetNormals()->GetItems()), ElementsAre(kZ, kZ, kZ, kZ, kY * 2, kZ));

    const auto uv = [&](int polygon, int corner) {
        return mesh.GetTextureUV()->GetAt(mesh.GetTextureUVIndex(polygon, corner));
    };
    EXPECT_EQ(mesh.GetTextureUVIndices().size(), 9u);
    EXPECT_EQ(uv(0, 0), KFbxVector2(0.25, 0));
    EXPECT_EQ(uv(2, 1), KFbxVector2(1, 0.5));
    EXPECT_EQ(uv(2, 2), KFbxVector2(0, 0));
}

TEST_F(ObjTest, ManyCornersAtOnePositionAreFoundAgainInEachGroup) {
    constexpr int kUVCount = 500;
    std::string uvs;
    std::string faces;
    for (int i = 1; i <= kUVCount; ++i) {
        uvs += "vt " + std::to_string(i) + "\n";
        faces += "f 1/" + std::to_string(i) + "/1 2//1 3//1\n";
    }
    ASSERT_TRUE(Read(kSquare + uvs + "vn 0 0 1\ng a\n" + faces + faces + "g b\nf 4 3 2\n" + faces));
    EXPECT_EQ(Mesh("a").GetControlPointsCount(), kUVCount + 2);
    // The face 4 3 2 names no normals, so its corners are other points than 2//1 and 3//1: 3 + 500
    // + 2 = 505. In group a the second run of the same faces adds no point.
    EXPECT_EQ(Mesh("b").GetControlPointsCount(), kUVCount + 5);
    // Polygons from kUVCount on are the repeats, whose first corner must find the point made for
    // the same UV before.
    for (int i = 0; i < kUVCount; ++i)
        ASSERT_EQ(Mesh("a").GetTextureUV()->GetAt(Mesh("a").GetTextureUVIndex(kUVCount + i, 0)).x, i + 1);
}

// Random faces over few positions, so that most corners share one with others of other UVs and normals, in
// groups that come back: each corner must be the control point of its first appearance in its group, with
// that corner's own position, UV and normal, compared with a numbering made without the reader's table.
TEST_F(ObjTest, CornersOfRandomFacesAreNumberedByFirstAppearanceInTheirGroup) {
    constexpr int kPositions = 40, kUVs = 30, kNormals = 20, kFaces = 4000;
    constexpr const char* kGroups[] = {"a", "b", "c"};
    std::string text;
    // Each x is the element's own index, so a coordinate read back tells which element it came
    // from.
    for (int i = 0; i < kPositions; ++i)
        text += "v " + std::to_string(i) + " 0 0\n";
    for (int i = 0; i < kUVs; ++i)
        text += "vt " + std::to_string(i) + " 0\n";
    for (int i = 0; i < kNormals; ++i)
        text += "vn " + std::to_string(i) + " 1 0\n";

    using Key = std::tuple<int, int, int>;
    struct Expected {
        std::map<Key, int> numbers;
        std::vector<Key> corners;  // by number
        std::vector<int> polygon_vertices;
    };
    constexpr int kNoUV = -1;
    std::map<std::string, Expected> groups;
    // The fixed seed gives the same sequence with every standard library, so a failure can be
    // repeated.
    std::mt19937 random(11);
    std::string group;
    for (int face = 0; face < kFaces; ++face) {
        if (face % 50 == 0) {
            group = kGroups[random() % std::size(kGroups)];
            text += "g " + group + "\n";
        }
        Expected& expected = groups[group];
        text += "f";
        const int count = 3 + static_cast<int>(random() % 4);
        for (int corner = 0; corner < count; ++corner) {
            const int position = static_cast<int>(random() % kPositions);
            const int uv = random() % 4 == 0 ? kNoUV : static_cast<int>(random() % kUVs);
            const int normal = static_cast<int>(random() % kNormals);
            text += " " + std::to_string(position + 1) + "/" + (uv == kNoUV ? "" : std::to_string(uv + 1)) +
                    "/" + std::to_string(normal + 1);
            const Key key{position, uv, normal};
            // The next free number is the count of distinct corners so far. try_emplace stores it
            // only for a new key and otherwise returns the entry with its old number, so keys P,
            // Q, P give 0, 1, 0.
            const auto [entry, is_new] =
                expected.numbers.try_emplace(key, static_cast<int>(expected.corners.size()));
            if (is_new) expected.corners.push_back(key);
            expected.polygon_vertices.push_back(entry->second);
        }
        text += "\n";
    }
    ASSERT_TRUE(Read(text));
    for (const auto& [name, expected] : groups) {
        KFbxMesh& mesh = Mesh(name);
        ASSERT_THAT(Items(mesh.GetPolygonVertices()), ElementsAreArray(expected.polygon_vertices)) << name;
        ASSERT_EQ(mesh.GetControlPointsCount(), std::ssize(expected.corners)) << name;
        for (int point = 0; point < mesh.GetControlPointsCount(); ++point) {
            const auto [position, uv, normal] = expected.corners[point];
            EXPECT_EQ(mesh.ControlPoints()[point].x, position);
            EXPECT_EQ(mesh.GetNormals()->GetAt(point).x, normal);
            EXPECT_EQ(mesh.GetTextureUV()->GetAt(point).x, uv == kNoUV ? 0 : uv);
        }
    }
}

// Two triangles at a right angle along the x axis, facing +z and +y.
const std::string kFoldPoints = "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\n";

TEST_F(ObjTest, MissingNormalsFollowTheSmoothingGroups) {
    const KFbxVector4 mean = KFbxVector4NormalizedXYZ(kY + kZ);
    // The added vn has no effect unless a face names it. A mesh without normals gives an empty
    // list, so the comparison fails without a null access.
    const auto normals = [&](const std::string& faces) {
        EXPECT_TRUE(Read(kFoldPoints + "vn 0 1 0\n" + faces));
        return Mesh().GetNormals() ? Items(Mesh().GetNormals()->GetItems()) : std::vector<KFbxVector4>();
    };
    const auto flat = ElementsAre(kZ, kZ, kZ, kY, kY, kY);
    EXPECT_THAT(normals("s 1\ns off\nf 1 2 3\nf 2 1 4"), flat);
    EXPECT_THAT(normals("s 1\nf 1 2 3\ns 2\nf 2 1 4"), flat);
    EXPECT_THAT(normals("s 1\nf 1 2 3\ns on\nf 2 1 4"), ElementsAre(mean, mean, kZ, kY));
    // A flat face that lacks one normal loses the others; a smooth one keeps them and counts them in.
    EXPECT_THAT(normals("f 1//1 2//1 3"), Each(kZ));
    // At all three positions the first face's own +z and the given +y average to the mean.
    EXPECT_THAT(normals("s 1\nf 1 2 3\nf 1//1 2//1 3//1"), ElementsAre(mean, mean, mean, kY, kY, kY));
}

TEST_F(ObjTest, PolygonsComeBySmoothingGroupWithNegativeOnesLast) {
    ASSERT_TRUE(Read(kSquare + "s -1\nf 1 2 3\ns 7\nf 1 2 3 4\ns 0\nf 1 2 3 4 1\ns 7\nf 1 2 3 4 1 2\n"));
    std::vector<int> sizes;
    for (const KFbxMeshPolygon& polygon : Mesh().GetPolygons())
        sizes.push_back(polygon.size);
    // The sizes serve as labels: group 0 has the 5, group 7 the 4 and then the 6 in file order,
    // and group -1 the 3.
    EXPECT_THAT(sizes, ElementsAre(5, 4, 6, 3));
}

// Three points along u and two along v; point n lies at x = n.
const std::string kSurfacePoints = "v 0 0 0\nv 1 0 0 2\nv 2 0 0\nv 3 0 0\nv 4 0 0\nv 5 0 0\n";
// Of the seven point entries, 99 names no point and is skipped, and -1 is the last point, which
// leaves six. The x among the knots counts as 0. With degree 2, six knots give 6 - 2 - 1 = 3
// points along u; with degree 1, four give 4 - 1 - 1 = 2 along v; and 3 * 2 matches the six.
const std::string kSurface =
    "surf 0 1 0 1 1 2/1 3 99 4 5 -1\nparm u 0 x 0 1 1 1\ntrim 0 1 1\nparm v 0 0 2 2\nend\n";

TEST_F(ObjTest, RationalBSplineBecomesANurbWithItsDirectionsExchanged) {
    folder.Write("m.mtl", "newmtl wood\nmap_Kd wood.png");
    ASSERT_TRUE(Read(kSurfacePoints + "mtllib m.mtl\nusemtl wood\ng sheet\ncstype rat bspline\ndeg 2 1\n" +
                     kSurface + "f 1 2 3"));
    // The surface takes the name sheet directly below the root, so the mesh of the same group
    // becomes sheet1.
    EXPECT_THAT(ChildNames(scene->GetRootNode()), ElementsAre("sheet", "m_root"));
    EXPECT_THAT(ChildNames(FindNode("m_root")), ElementsAre("sheet1"));

    KFbxNurb* nurb = FindAttribute<KFbxNurb>("sheet");
    ASSERT_NE(nurb, nullptr);
    EXPECT_EQ(FindNode("sheet")->GetNodeAttribute(), nurb);
    EXPECT_THAT((std::vector{nurb->GetUCount(), nurb->GetVCount(), nurb->GetUOrder(), nurb->GetVOrder(),
                             nurb->GetUStep(), nurb->GetVStep()}),
                ElementsAre(2, 3, 2, 3, 3, 3));
    EXPECT_THAT(Items(nurb->GetUKnotVector()), ElementsAre(0, 0, 2, 2));
    EXPECT_THAT(Items(nurb->GetVKnotVector()), ElementsAre(0, 0, 0, 1, 1, 1));
    std::vector<double> xs;
    for (const KFbxVector4& point : nurb->ControlPoints())
        xs.push_back(point.x);
    // The file runs along u first, 0 1 2 and then 3 4 5. With the directions exchanged, the pairs
    // along v come together: 0 3, 1 4, 2 5.
    EXPECT_THAT(xs, ElementsAre(0, 3, 1, 4, 2, 5));
    EXPECT_EQ(nurb->ControlPoints()[2].w, 2.0);

    EXPECT_EQ(FindNode("sheet")->GetMaterialIndex("wood"), 0);
    const KFbxTexture* texture = nurb->GetLayerTexture(0, 0, KFbxLayerElementKind::kDiffuseTextures);
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(texture->GetSwapUV());
}

TEST_F(ObjTest, OtherAndInconsistentSurfacesAreDropped) {
    // The first form lacks rat, the second is no B-spline and the third has no degree. Degrees 1 1
    // make the knots call for 4 * 2 = 8 points against six. In the last, the first degree plus one
    // doesn't fit a 32-bit int.
    for (const char* form :
         {"cstype bspline\ndeg 2 1\n", "cstype rat bezier\ndeg 2 1\n", "cstype rat bspline\n",
          "cstype rat bspline\ndeg 1 1\n", "cstype rat bspline\ndeg 2147483647 -2147483648\n"}) {
        ASSERT_TRUE(Read(kSurfacePoints + form + kSurface));
        EXPECT_THAT(ChildNames(scene->GetRootNode()), ElementsAre("m_root")) << form;
    }
}

}  // namespace
}  // namespace zntkit
