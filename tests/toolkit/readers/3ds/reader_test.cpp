/*
 * Imports small 3ds scenes built in memory and checks the nodes, meshes, materials, lights,
 * cameras and curves that come out. Load wraps object chunks and node chunks in a scene file, and
 * the tests then look up results by name in the fixture's current scene. The import turns the
 * axes, so a point (x, y, z) of the file is expected at (x, z, -y), and by default lengths are
 * also multiplied by 2.54. Towards the end come truncated, damaged and repetitive files, which
 * must not leave a half-built scene behind a failed import.
 */
#include "toolkit/readers/3ds/reader.h"

#include <gmock/gmock.h>

#include <numbers>

#include "tests/support/import_fixture.h"
#include "tests/support/studio_builder.h"
#include "toolkit/animation/curve.h"
#include "toolkit/geometry/mesh/mesh.h"
#include "toolkit/geometry/shading/surface_material.h"
#include "toolkit/geometry/shading/texture.h"
#include "toolkit/scene/attributes/camera.h"
#include "toolkit/scene/attributes/light.h"

namespace zntkit::test::studio {
namespace {

using testing::ElementsAre;
namespace option = format_option;

constexpr float kQuarterTurn = std::numbers::pi_v<float> / 2;

// Measures the length of the difference, so the three axes share one tolerance of 1e-4.
MATCHER_P3(IsAt, x, y, z, "") {
    const KFbxVector4 actual(arg);
    *result_listener << testing::PrintToString(actual.ToDouble3());
    return (actual - KFbxVector4(x, y, z)).Length() < 1e-4;
}

std::string Position(Point point) {
    return Track<Point>(POS_TRACK_TAG, {{0, point}});
}

// Returns a copy, because a span only views the array that belongs to the element.
std::vector<int> IndicesOf(const KFbxLayerElement* element) {
    const std::span<const int> indices = element->GetIndexArray().GetItems();
    return {indices.begin(), indices.end()};
}

class Reader3ds : public ImportTest {
protected:
    testing::AssertionResult Load(const std::string& objects, const std::string& nodes = {},
                                  const AdjustOptions& adjust = {}) {
        return Import("scene.3ds", SceneFile(objects, nodes), adjust);
    }
    static AdjustOptions Without(const char* name) { return WithOption(name, false); }

    // The lookup is dereferenced unchecked, so the named mesh must exist in the scene.
    KFbxMesh& MeshOf(std::string_view name) const { return *FindAttribute<KFbxMesh>(name); }
    // Applies the node's global transform at time zero to a stored control point. The result is
    // where the point really lies, however the import has split its position between mesh and
    // node.
    KFbxVector4 WorldPoint(std::string_view name, int point) const {
        return FindNode(name)->EvaluateGlobalTransform(KTime()).MultT(MeshOf(name).ControlPoints()[point]);
    }
    KTimeSpan TakeSpan() const { return scene->GetTakeInfo("Take 001")->local_time_span; }
};

TEST_F(Reader3ds, SmoothingGroupsSplitVertices) {
    // Each of the cube's 8 corners touches 3 sides with different normals, so it is needed 3
    // times: 8 x 3 = 24 points. Without smoothing groups the 8 corners stay shared.
    ASSERT_TRUE(Load(Cube("Cube").Bytes()));
    const KFbxMesh& mesh = MeshOf("Cube");
    EXPECT_EQ(mesh.GetControlPointsCount(), 24);
    // The first 6 polygon vertices are two triangles of one side, so they must agree on a single
    // normal.
    for (int corner = 0; corner < 6; ++corner)
        EXPECT_THAT(mesh.GetNormals()->GetAt(mesh.GetPolygonVertices()[corner]), IsAt(0, -1, 0));

    ASSERT_TRUE(Load(Cube("Cube").Bytes(), "", Without(option::kSmoothGroup)));
    EXPECT_EQ(MeshOf("Cube").GetControlPointsCount(), 8);
}

TEST_F(Reader3ds, FaceOfTwoGroupsJoinsThemAndFacesOfNoneKeepTogether) {
    Mesh mesh = Triangle("T");
    mesh.faces.assign(5, {0, 1, 2});
    // The masks are sets of bits. Face 3 has mask 3 = 1 | 2, which links the faces of mask 1 and
    // mask 2, so faces 0, 2 and 3 share points 0 to 2. Faces 1 and 4 have no group, and share a
    // second set, 3 to 5, with each other.
    mesh.smoothing = {1, 0, 2, 3, 0};
    ASSERT_TRUE(Load(mesh.Bytes()));
    EXPECT_THAT(std::as_const(MeshOf("T")).GetPolygonVertices(),
                ElementsAre(0, 1, 2, 3, 4, 5, 0, 1, 2, 0, 1, 2, 3, 4, 5));
}

TEST_F(Reader3ds, LengthsFollowTheUnitOptions) {
    const std::string objects = Triangle("T").Bytes();
    ASSERT_TRUE(Load(objects));
    EXPECT_THAT(MeshOf("T").ControlPoints()[0], IsAt(2.54, 7.62, -5.08));
    // With rescaling off, neither the master scale nor the factor 2.54 touches the points, and
    // only the turn of the axes remains.
    ASSERT_TRUE(Load(Chunk(MASTER_SCALE, -1.0f) + objects, "", Without(option::kRescaling)));
    EXPECT_THAT(MeshOf("T").ControlPoints()[0], IsAt(1, 3, -2));

    // The reference node takes over the scaling and the mesh keeps its file units. The scale is
    // 0.5 x 2.54 = 1.27, so the point (1, 3, -2) ends up at (1.27, 3.81, -2.54) in the world.
    ASSERT_TRUE(Load(Chunk(MASTER_SCALE, 0.5f) + objects, "", WithOption(option::kReferenceNode, true)));
    EXPECT_THAT(ChildNames(scene->GetRootNode()), ElementsAre("Fbx_Root"));
    EXPECT_THAT(MeshOf("T").ControlPoints()[0], IsAt(1, 3, -2));
    EXPECT_THAT(WorldPoint("T", 0), IsAt(1.27, 3.81, -2.54));
}

TEST_F(Reader3ds, IndicesBeyondTheirArraysAreHarmless) {
    Mesh mesh = Triangle("T");
    // The triangle has points 0 to 2, so the face that names point 3 is dropped and only the
    // second one remains.
    mesh.faces = {{0, 1, 3}, {2, 1, 0}};
    // One texture coordinate for three points: the other two are filled up with zeros, so that
    // every index has an entry.
    mesh.uvs = {{0.5f, 1}};
    // Group A names the dropped face, "Missing" names no material of the file, and 999 is no face.
    // What is left is face 1 with B, the second material, hence the single index 1.
    mesh.groups = {{"A", {0}}, {"Missing", {0}}, {"B", {1, 999}}};
    ASSERT_TRUE(Load(Material("A") + Material("B") + mesh.Bytes()));
    const KFbxMesh& made = MeshOf("T");
    EXPECT_THAT(made.GetPolygonVertices(), ElementsAre(2, 1, 0));
    EXPECT_THAT(made.GetTextureUVIndices(), ElementsAre(2, 1, 0));
    EXPECT_THAT(made.GetTextureUV()->GetItems(),
                ElementsAre(KFbxVector2(0.5, 1), KFbxVector2(), KFbxVector2()));
    EXPECT_THAT(IndicesOf(made.GetLayer(0)->GetMaterials()), ElementsAre(1));
    EXPECT_EQ(FindNode("T")->GetMaterialCount(), 2);
}

TEST_F(Reader3ds, MeshStaysInPlaceWithOrWithoutItsNode) {
    Mesh turned = Triangle("Turned");
    // The file stores points in world space, and the matrix gives the mesh's own space. Point (1,
    // 2, 3) less the origin (5, 6, 7) is (-4, -4, -4), which the rows turn back into (-2, 2, -2),
    // or (-2, -2, -2) after the change of axes.
    turned.matrix = {{{0, 2, 0}, {-2, 0, 0}, {0, 0, 2}, {5, 6, 7}}};
    Mesh sheared = Triangle("Sheared");
    // The first two rows are not at right angles and the determinant is -3, so this matrix both
    // shears and mirrors. The world position must come out right all the same.
    sheared.matrix = {{{-1, 0, 0}, {1, 1, 0}, {0, 0, 3}, {5, 6, 7}}};
    const std::string node =
        Node(OBJECT_NODE_TAG, "Turned", 0, kNoParent,
             Position({5, 6, 7}) + Track<Turn>(ROT_TRACK_TAG, {{0, {-kQuarterTurn, 0, 0, 1}}}) +
                 Track<Point>(SCL_TRACK_TAG, {{0, {2, 2, 2}}}));
    // The first pass has no node chunks and the second has one that repeats Turned's matrix as
    // keys. Both must give the same places.
    for (const std::string& nodes : {std::string(), node}) {
        ASSERT_TRUE(Load(turned.Bytes() + sheared.Bytes(), nodes, Without(option::kRescaling)));
        EXPECT_THAT(MeshOf("Turned").ControlPoints()[0], IsAt(-2, -2, -2));
        EXPECT_THAT(WorldPoint("Turned", 0), IsAt(1, 3, -2));
        EXPECT_THAT(WorldPoint("Sheared", 0), IsAt(1, 3, -2));
    }
}

TEST_F(Reader3ds, InstancesHaveTheirOwnPivotAndMaterials) {
    // The pivot is subtracted from the points of its own node only. It equals the first point,
    // which therefore becomes zero in Box, while Box.01 has no pivot and keeps the plain converted
    // point.
    ASSERT_TRUE(Load(Material("M") + Triangle("Box").Paint("M").Bytes(),
                     Node(OBJECT_NODE_TAG, "Box", 0, kNoParent, Chunk(PIVOT, Point{1, 2, 3})) +
                         Node(OBJECT_NODE_TAG, "Box", 1, 0, Chunk(INSTANCE_NAME, Text("01")))));
    EXPECT_THAT(ChildNames(FindNode("Box")), ElementsAre("Box.01"));
    EXPECT_THAT(MeshOf("Box").ControlPoints()[0], IsAt(0, 0, 0));
    EXPECT_THAT(MeshOf("Box.01").ControlPoints()[0], IsAt(2.54, 7.62, -5.08));
    EXPECT_STREQ(FindNode("Box.01")->GetMaterial(0)->GetName(), "M");
}

TEST_F(Reader3ds, InstancesThatRepeatTooMuchOfASmallFileAreRefused) {
    // 1,851 vertices and faces, which each instance repeats for about 35 bytes of the file.
    const std::string grid = Grid("G", 20, 30).Bytes();
    const auto instances = [](int count) {
        std::string nodes = Node(OBJECT_NODE_TAG, "G", 0);
        for (int id = 1; id <= count; ++id)
            nodes +=
                Node(OBJECT_NODE_TAG, "G", id, kNoParent, Chunk(INSTANCE_NAME, Text(std::to_string(id))));
        return nodes;
    };
    // Two instances are few enough to pass. Three hundred would mean 300 x 1,851 = 555,300
    // vertices and faces from some 10,500 bytes of nodes, so the import fails and leaves the scene
    // empty.
    ASSERT_TRUE(Load(grid, instances(2)));
    EXPECT_EQ(MeshOf("G.2").GetPolygonCount(), 1200);
    EXPECT_FALSE(Load(grid, instances(300)));
    EXPECT_EQ(scene->GetRootNode()->GetChildCount(), 0);
}

TEST_F(Reader3ds, MeshesOfOneNameEachGetTheirNode) {
    // The name alone can't tell the two meshes apart, so nodes take them in file order: the second
    // node gets the cube with its 12 triangles.
    ASSERT_TRUE(Load(Triangle("A").Bytes() + Cube("A").Bytes(),
                     Node(OBJECT_NODE_TAG, "A", 0) + Node(OBJECT_NODE_TAG, "A", 1)));
    ASSERT_EQ(scene->GetRootNode()->GetChildCount(), 2);
    EXPECT_EQ(scene->GetRootNode()->GetChild(1)->GetMesh()->GetPolygonCount(), 12);
}

TEST_F(Reader3ds, ImpossibleParentsGiveWayToTheRoot) {
    // Self is its own parent, A and B are each other's parent, and 77 is no node's identifier. The
    // cycle is cut at one link only: B moves to the root and A stays below it.
    ASSERT_TRUE(Load("", Node(OBJECT_NODE_TAG, "Self", 0, 0) + Node(OBJECT_NODE_TAG, "A", 1, 2) +
                             Node(OBJECT_NODE_TAG, "B", 2, 1) + Node(OBJECT_NODE_TAG, "Lost", 3, 77) +
                             Node(CAMERA_NODE_TAG, "Cam", 4, 1) + Node(SPOTLIGHT_NODE_TAG, "Spot", 5, 1) +
                             Node(L_TARGET_NODE_TAG, "Spot", 6, 3)));
    EXPECT_THAT(ChildNames(scene->GetRootNode()), ElementsAre("Self", "B", "Lost"));
    // The camera has no target node in the file, so one is made beside it under the same parent.
    // The spotlight's target does have a node, and follows that node's parent, Lost.
    EXPECT_THAT(ChildNames(FindNode("A")), ElementsAre("Spot", "Cam", "Cam.Target"));
    EXPECT_THAT(ChildNames(FindNode("Lost")), ElementsAre("Spot.Target"));
    EXPECT_EQ(FindNode("Cam")->GetTarget(), FindNode("Cam.Target"));
    EXPECT_THAT(FindNode("Spot")->GetPostTargetRotation(), IsAt(0, 0, 90));
}

TEST_F(Reader3ds, MaterialsBecomePhongWithPlacedTextures) {
    Mesh cube = Cube("Cube");
    // Two triangles remain, one for each material, which makes the per-face index arrays below two
    // entries long.
    cube.faces.resize(2);
    cube.groups = {{"One", {0}}, {"Two", {1}}};
    const std::string objects =
        Material("One", Color(MAT_DIFFUSE, {255, 0, 51}) + Percent(MAT_SHININESS, 25) +
                            Percent(MAT_SHIN2PCT, 75) + Percent(MAT_SELF_ILPCT, 50) +
                            Map(MAT_TEXMAP, "a.png",
                                Chunk(MAT_MAP_USCALE, 2.0f) + Chunk(INT_PERCENTAGE, Word{100}))) +
        Material("Two",
                 Map(MAT_TEXMAP, "a.png", Chunk(MAT_MAP_ANG, 90.0f) + Chunk(MAT_MAP_TILING, Word{0x10})) +
                     Map(MAT_TEX2MAP, "a.png")) +
        cube.Bytes();
    ASSERT_TRUE(Load(objects));
    const auto& one = *KFbxObjectCast<KFbxSurfacePhong>(FindNode("Cube")->GetMaterial(0));
    EXPECT_THAT(one.GetEmissiveColor().Get(), IsAt(1, 0, 0.2));
    EXPECT_EQ(one.GetShininessExponent().Get(), 32);
    EXPECT_EQ(one.GetSpecularFactor().Get(), 1);
    EXPECT_EQ(FindNode("Cube")->GetShadingMode(), ShadingMode::kTextured);

    const KFbxMesh& mesh = MeshOf("Cube");
    const auto textures = mesh.GetLayer(0)->GetDiffuseTextures()->GetDirectArray().GetItems();
    ASSERT_EQ(textures.size(), 3u);
    EXPECT_EQ(SourcesOf<KFbxTexture>(one.GetDiffuseColor())[0], textures[0]);
    // The placement works around the middle of the image: 2 x (u - 0.5) + 0.5 = 2u - 0.5, hence
    // the shift of -0.5.
    EXPECT_THAT(textures[0]->GetTranslation(), IsAt(-0.5, 0, 0));
    EXPECT_FALSE(textures[0]->UseMaterial.Get());
    EXPECT_STREQ(textures[1]->GetName(), "a.png-1");
    // Turning by -90 degrees around the middle (0.5, 0.5) sends (u, v) to (v, 1 - u), which is a
    // turn around the origin followed by a shift of (0, 1).
    EXPECT_THAT(textures[1]->GetTranslation(), IsAt(0, 1, 0));
    EXPECT_THAT(textures[1]->GetRotation(), IsAt(0, 0, -90));
    EXPECT_EQ(textures[1]->GetWrapModeV(), KFbxTexture::WrapMode::kClamp);
    // All three maps use the same image, so the later textures get suffixes that keep their names
    // distinct.
    EXPECT_STREQ(textures[2]->GetName(), "a.png-1.2");
    // These are positions in the texture array checked above: face 0 uses entry 0, and face 1 uses
    // entry 2, not the rotated entry 1.
    EXPECT_THAT(IndicesOf(mesh.GetLayer(0)->GetDiffuseTextures()), ElementsAre(0, 2));
    EXPECT_THAT(IndicesOf(mesh.GetLayer(1)->GetDiffuseTextures()), ElementsAre(0, 1));
    // The file has one set of texture coordinates, so both layers must index it alike.
    EXPECT_EQ(IndicesOf(mesh.GetLayer(1)->GetUVs()), IndicesOf(mesh.GetLayer(0)->GetUVs()));

    ASSERT_TRUE(Load(objects, "", Without(option::kTexture)));
    EXPECT_EQ(manager->GetTextureCount(), 3);
    EXPECT_EQ(MeshOf("Cube").GetLayerCount(), 1);
}

TEST_F(Reader3ds, LightsAndCamerasWithoutNodesKeepTheirOwnValues) {
    ASSERT_TRUE(Load(Color(AMBIENT_LIGHT, {128, 128, 128}) +
                     Chunk(SOLID_BGND, Chunk(COLOR_F, Point{0, 0, 1})) +
                     Light("Spot", {1, 2, 3},
                           Chunk(COLOR_F, Point{1, 0, 0}) +
                               Spot({0, 0, 1}, 20, 30, Chunk(DL_SPOT_PROJECTOR, Text("g.tga")))) +
                     Camera("Cam", {1, 0, 0}, {0, 1, 0}, 50, 15, Chunk(CAM_RANGES, 10.0f, 1000.0f))));
    const KFbxLight& light = *FindNode("Spot")->GetLight();
    // No node places these objects, so the position and target come from the light's own record,
    // with axes and units converted.
    EXPECT_THAT(FindNode("Spot")->GetLclTranslation(), IsAt(2.54, 7.62, -5.08));
    EXPECT_THAT(FindNode("Spot")->GetTarget()->GetLclTranslation(), IsAt(0, 2.54, 0));
    EXPECT_THAT(light.Color.Get(), IsAt(1, 0, 0));
    EXPECT_EQ(light.ConeAngle.Get(), 20);
    EXPECT_EQ(light.FileName.Get(), "g.tga");

    const KFbxCamera& camera = *FindNode("Cam")->GetCamera();
    // The file gives only the lens, 50. The field of view follows from it as 2400 / 50 = 48.
    EXPECT_THAT((KFbxDouble3{camera.FocalLength.Get(), camera.FieldOfView.Get(), camera.Roll.Get()}),
                IsAt(50, 48, 15));
    EXPECT_DOUBLE_EQ(camera.GetNearPlane(), 25.4);
    EXPECT_DOUBLE_EQ(camera.GetFarPlane(), 25400);
    EXPECT_THAT(camera.BackgroundColor.Get(), IsAt(0, 0, 1));
    EXPECT_TRUE(FindNode("Cam.Target")->GetMarker());
    // 128 / 255 is about 0.502, but the expected level is exactly 0.5.
    EXPECT_EQ(scene->GetLightSettings().GetAmbientColor(), KFbxColor(0.5, 0.5, 0.5));
    // Without nodes there are no keys to measure, and the take still gets a length of five
    // seconds.
    EXPECT_EQ(TakeSpan().stop, KTime::FromSeconds(5));
}

TEST_F(Reader3ds, LightTakesTheMultiplierOfItsOwnRecord) {
    // The nodes come in the opposite order to the lights, so pairing by position would give the
    // multiplier to B. Pairing by name gives A 1.5 x 100 = 150, and the node None, which has no
    // light record, stays without an attribute.
    ASSERT_TRUE(
        Load(Light("A", {}, Chunk(DL_MULTIPLIER, 1.5f)) + Light("B", {}),
             Node(LIGHT_NODE_TAG, "B", 0, kNoParent, Track<Point>(COL_TRACK_TAG, {{0, {0, 0.5f, 0}}})) +
                 Node(LIGHT_NODE_TAG, "A", 1) + Node(LIGHT_NODE_TAG, "None", 2)));
    EXPECT_EQ(FindNode("A")->GetLight()->Intensity.Get(), 150);
    EXPECT_EQ(FindNode("B")->GetLight()->Color.GetKFCurve("Y")->KeyGetValue(0), 0.5f);
    EXPECT_FALSE(FindNode("None")->GetNodeAttribute());
}

TEST_F(Reader3ds, KeysOutOfOrderAreLeftOut) {
    // A key counts only if it is later than the last one kept. The second key at frame 10 and the
    // one at frame 5 go, which leaves frames 0, 10 and 20.
    const std::string node =
        Node(OBJECT_NODE_TAG, "N", 0, kNoParent,
             Track<Point>(POS_TRACK_TAG,
                          {{0, {1, 2, 3}}, {10, {4, 0, 0}}, {10, {9, 9, 9}}, {5, {9, 9, 9}}, {20, {}}}) +
                 Track<Point>(SCL_TRACK_TAG, {{15, {2, 3, 4}}}));
    ASSERT_TRUE(Load("", node));
    const KFCurve& x = *FindNode("N")->LclTranslation.GetKFCurve("X");
    ASSERT_EQ(x.KeyGetCount(), 3);
    EXPECT_FLOAT_EQ(x.KeyGetValue(1), 4 * 2.54f);
    // The take ends with the last key, frame 20 at 30 frames per second.
    EXPECT_DOUBLE_EQ(TakeSpan().stop.GetSecondDouble(), 20.0 / 30);
    // Scales swap y and z like points do, but without the change of sign. The single key at frame
    // 15 already holds at time zero.
    EXPECT_THAT(FindNode("N")->EvaluateLocalScaling(KTime()), IsAt(2, 4, 3));

    // With animation off there is no curve, and the first key becomes the node's fixed value.
    ASSERT_TRUE(Load("", node, Without(option::kAnimation)));
    EXPECT_FALSE(FindNode("N")->LclTranslation.GetKFCurve("X"));
    EXPECT_THAT(FindNode("N")->GetLclTranslation(), IsAt(2.54, 7.62, -5.08));
}

TEST_F(Reader3ds, TensionShapesTheCurve) {
    // Frame 15 lies halfway between the first two keys. Full tension flattens the curve at the key
    // on frame 30, so it has to climb earlier and is higher here than with tension 0, where the
    // keys rise evenly.
    const auto at_frame_15 = [this](float tension) {
        const auto keys = Track<Point>(POS_TRACK_TAG, {{0, {}}, {30, {1, 0, 0}, tension}, {60, {2, 0, 0}}});
        EXPECT_TRUE(Load("", Node(OBJECT_NODE_TAG, "N", 0, kNoParent, keys)));
        return FindNode("N")->EvaluateLocalTranslation(KTime::FromSeconds(0.5)).x;
    };
    EXPECT_GT(at_frame_15(1), at_frame_15(0) + 0.1);
}

TEST_F(Reader3ds, RotationKeysAddUpWithoutJumps) {
    const Turn quarter{kQuarterTurn, 0, 0, 1};
    // Each rotation key is a turn relative to the key before it. Two quarter turns therefore give
    // 90 and then 180 degrees, with the sign reversed and the file's z axis turned into y.
    ASSERT_TRUE(Load("", Node(OBJECT_NODE_TAG, "Z", 0, kNoParent,
                              Track<Turn>(ROT_TRACK_TAG, {{0, quarter}, {30, quarter}})) +
                             Node(OBJECT_NODE_TAG, "X", 1, kNoParent,
                                  Track<Turn>(ROT_TRACK_TAG, {{0, {2, 1, 0, 0}}, {30, {2, 1, 0, 0}}}))));
    for (const int second : {0, 1}) {
        const KFbxAffineMatrix expected(kZeroVector, {0, -90.0 * (second + 1), 0}, kUnitScaling);
        // Compares whole transforms, since different Euler angles can stand for the same rotation.
        EXPECT_EQ(KgeAffineCompare(FindNode("Z")->EvaluateGlobalTransform(KTime::FromSeconds(second)),
                                   expected, 1e-5),
                  0);
    }
    // Two turns of 2 radians add up to -4 radians, about -229 degrees. Wrapping that to +131 would
    // make the curve jump between the keys.
    EXPECT_NEAR(FindNode("X")->LclRotation.GetKFCurve("X")->KeyGetValue(1), -4 * 180 / std::numbers::pi,
                1e-3);
}

TEST_F(Reader3ds, FilterThinsOutKeys) {
    std::vector<Key<Point>> keys;
    for (int frame = 0; frame < 50; ++frame)
        keys.push_back({frame, {float(frame), 0, 0}});
    // The 50 keys lie on a straight line, so nearly all of them can go without changing the curve.
    ASSERT_TRUE(Load("", Node(OBJECT_NODE_TAG, "N", 0, kNoParent, Track(POS_TRACK_TAG, keys)),
                     WithOption(option::kFilter, true)));
    EXPECT_LT(FindNode("N")->LclTranslation.GetKFCurve("X")->KeyGetCount(), 10);
}

TEST_F(Reader3ds, OptionsLeaveKindsOut) {
    ASSERT_TRUE(Import("a.3ds", SampleFile(), Without(option::kLight)));
    EXPECT_THAT(ChildNames(scene->GetRootNode()), ElementsAre("Box", "Cam", "Cam.Target"));
    ASSERT_TRUE(Import("a.3ds", SampleFile(), Without(option::kCamera)));
    EXPECT_THAT(ChildNames(scene->GetRootNode()), ElementsAre("Box", "Bulb", "Spot", "Spot.Target"));
    // The node outlives its mesh, because children and animation may depend on it.
    ASSERT_TRUE(Import("a.3ds", SampleFile(), Without(option::kMesh)));
    EXPECT_FALSE(FindNode("Box")->GetNodeAttribute());
    ASSERT_TRUE(Import("a.3ds", SampleFile(), Without(option::kMaterial)));
    EXPECT_EQ(FindNode("Box")->GetMaterialCount(), 0);
    ASSERT_TRUE(Import("a.3ds", SampleFile(), Without(option::kAmbientLight)));
    EXPECT_EQ(scene->GetLightSettings().GetAmbientColor(), KFbxColor(0, 0, 0));
}

TEST_F(Reader3ds, ReportsWhatItCannotReadAndRecovers) {
    using Error = KFbxReader::Error;
    // One reader goes through all the cases, so each failure must leave it able to open the next
    // file.
    KFbxReader3DS reader(*manager);
    const auto error = [&] { return static_cast<Error>(reader.GetLastErrorID()); };
    scene = Make<KFbxScene>();

    EXPECT_FALSE(reader.FileOpen(folder.Path("missing.3ds")));
    EXPECT_EQ(error(), Error::kFileNotOpened);
    ASSERT_TRUE(reader.FileOpen(folder.Write("text.3ds", "some other kind of file")));
    EXPECT_FALSE(reader.Read(scene, reader.GetReadOptions(false).get()));
    EXPECT_EQ(error(), Error::kFileCorrupted);

    ASSERT_TRUE(reader.FileOpen(folder.Write("good.3ds", SampleFile())));
    // Missing options are reported but don't stop the import. An error code after Read is thus no
    // proof of failure, and the return value has to be checked.
    EXPECT_TRUE(reader.Read(scene, nullptr));
    EXPECT_EQ(error(), Error::kStreamOptionsNotSet);
    EXPECT_TRUE(FindNode("Box.01"));
}

TEST_F(Reader3ds, TruncatedFilesFailAndDamagedOnesEndCleanly) {
    const std::string whole = SampleFile();
    // Steps of 7 bytes cut the file inside headers as well as inside data. No beginning of the
    // file may pass for a whole one, not even the empty one.
    for (std::size_t size = 0; size < whole.size(); size += 7) {
        EXPECT_FALSE(Import("cut.3ds", whole.substr(0, size))) << size;
        EXPECT_EQ(scene->GetRootNode()->GetChildCount(), 0);
    }
    for (std::size_t at = 0; at < whole.size(); at += 5) {
        // Overwrites one byte in a fresh copy each time. Some of these files still import, so the
        // test only asks that the result and the scene agree: nodes on success, none on failure.
        const bool imported = Import("damaged.3ds", std::string(whole).replace(at, 1, "\xFF"));
        EXPECT_EQ(imported, scene->GetRootNode()->GetChildCount() > 0) << at;
    }
}

TEST_F(Reader3ds, SmallFileMayNotMultiplyItself) {
    // The grid has 101 x 101 = 10,201 points and 20,000 faces. Repeated for 2,000 nodes, that
    // would be about 60 million items.
    EXPECT_FALSE(Load(Grid("G", 100, 100).Bytes(), Pack(std::vector(2'000, Node(OBJECT_NODE_TAG, "G", 0)))));
    // The same limit has to cover keys. The 600 later nodes have no track but share the name of
    // the first, whose 2,000 keys would be copied for each: 1.2 million.
    const std::string keys = Track(POS_TRACK_TAG, std::vector<Key<Point>>(2'000, {0, {}}));
    EXPECT_FALSE(Load("", Node(LIGHT_NODE_TAG, "L", 0, kNoParent, keys) +
                              Pack(std::vector(600, Node(LIGHT_NODE_TAG, "L", 1)))));
}

}  // namespace
}  // namespace zntkit::test::studio
