/*
 * Checks the records that are read from the chunks of a loaded database, one kind at a time:
 * meshes, materials, lights, cameras, scene settings and motions. Each test builds a file, loads
 * it through the fixture and fetches records by index. A failed fetch has two forms that the tests
 * keep apart: an index past the end gives an empty result and no error, while a wrong kind of
 * object or database also records an error in the context.
 */
#include "tests/toolkit/readers/3ds/database_fixture.h"
#include "toolkit/readers/3ds/records/camera.h"
#include "toolkit/readers/3ds/records/material.h"
#include "toolkit/readers/3ds/records/mesh_object.h"
#include "toolkit/readers/3ds/records/motions.h"
#include "toolkit/readers/3ds/records/settings.h"

namespace zntkit::test::studio {
namespace {

using enum FtkError;
using testing::ElementsAre;
using Records = DatabaseTest;

TEST_F(Records, MeshesAreCountedAmongOtherObjects) {
    Mesh cube = Cube("Cube");
    cube.groups = {{"A", {0, 1}}, {"sixteen letters!", {2}}};
    // Only the first of 12 faces gets a mask, and the record must still have one for each face,
    // with zeros for the rest.
    cube.smoothing = {7};
    const std::string flagged =
        Chunk(NAMED_OBJECT, Text("Flags"), Chunk(OBJ_HIDDEN), Chunk(OBJ_FROZEN),
              Chunk(N_TRI_OBJECT, Chunk(MESH_COLOR, std::uint8_t{9}),
                    Chunk(MESH_TEXTURE_INFO, Word{2}, std::vector(21, 5.0f)),
                    Chunk(FACE_ARRAY, Word{0}, Chunk(MSH_BOXMAP, std::vector(6, Text("a long side name"))))));
    // The camera stands between the two meshes. It must not count, so the cube has index 1.
    ASSERT_TRUE(Load(SceneFile(flagged + Camera("Cam", {}, {}) + cube.Bytes())));
    ASSERT_EQ(FtkGetMeshCount(database), 2);

    const FtkMeshObject first = FtkGetMeshByIndex(database, 0).value();
    EXPECT_TRUE(first.hidden && first.frozen && !first.matte && !first.procedural);
    EXPECT_EQ(first.color, 9);
    EXPECT_EQ(first.mapping.value().cylindrical_icon_height, 5);
    EXPECT_EQ(first.box_map.value()[5], "a long side name");

    const FtkMeshObject second = FtkGetMeshByIndex(database, 1).value();
    EXPECT_EQ(second.name, "Cube");
    EXPECT_EQ(second.local_matrix, FtkMatrix{});
    EXPECT_THAT(second.smoothing_masks, ElementsAre(7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    ASSERT_EQ(second.material_groups.size(), 2u);
    EXPECT_THAT(second.material_groups[1].faces, ElementsAre(2));

    EXPECT_FALSE(FtkGetMeshByIndex(database, 2));
    EXPECT_FALSE(FtkErrorPending(context));
    // Reading a camera as a mesh is a caller's mistake, unlike the index past the end above, so it
    // does leave an error.
    EXPECT_FALSE(FtkReadMeshObject(context, *database.objects.cameras[0]));
    EXPECT_EQ(FirstError(), ERR_WRONG_OBJECT);
}

TEST_F(Records, NewRecordsHaveDefaultItems) {
    // Texture vertices are asked for and get one entry per vertex, 3 in all. Smoothing masks are
    // not asked for and stay empty.
    const FtkMeshObject mesh = FtkInitMeshObject(3, 2, FtkMeshArrays::kTextureVertices);
    EXPECT_THAT(mesh.faces.at(1).vertices, ElementsAre(0, 1, 2));
    EXPECT_EQ(mesh.texture_vertices.size(), 3u);
    EXPECT_TRUE(mesh.smoothing_masks.empty());
    // The arguments are key counts, one for each track, so only the track with a count above zero
    // gets default values.
    EXPECT_THAT(FtkInitObjectMotion(0, 0, 1, 0, 0).scale.values, ElementsAre(Point{1, 1, 1}));
    EXPECT_THAT(FtkInitCameraMotion(0, 2, 0, 0).field_of_view.values, ElementsAre(60, 60));
    EXPECT_THAT(FtkInitOmniMotion(0, 1).color.values, ElementsAre(Point{1, 1, 1}));
    EXPECT_THAT(FtkInitSpotMotion(0, 0, 0, 1, 0, 0).falloff.values, ElementsAre(90));
}

TEST_F(Records, MaterialLibraryGivesMaterialsButNoScene) {
    ASSERT_TRUE(Load(Chunk(
        MLIBMAGIC,
        Material("M",
                 Chunk(MAT_DIFFUSE, Chunk(COLOR_24, Rgb{1, 1, 1}), Chunk(LIN_COLOR_24, Rgb{255, 51, 0})) +
                     Percent(MAT_XPFALL, 40) + Chunk(MAT_XPFALLIN) + Chunk(MAT_TWO_SIDE) +
                     Chunk(XDATA_SECTION) + Chunk(MAT_TRANSPARENCY, Chunk(FLOAT_PERCENTAGE, 0.5f)) +
                     Chunk(MAT_SXP_BUMP_DATA, 1) +
                     Chunk(MAT_ACUBIC, Word{0}, Word{0x11}, Dword{64}, Dword{2}) +
                     Map(MAT_BUMPMAP, "sixteen_char.png",
                         Chunk(MAT_BUMP_PERCENT, Word{60}) + Chunk(INT_PERCENTAGE, Word{30}))))));
    const FtkMaterial material = FtkGetMaterialByIndex(database, 0).value();
    // Of the two colors, the linear one wins: 51 / 255 = 0.2.
    EXPECT_THAT(material.diffuse, ElementsAre(1, 0.2f, 0));
    // The chunk MAT_XPFALLIN holds no value of its own, it only turns the sign of the 40 percent.
    EXPECT_EQ(material.transparency_falloff, -0.4f);
    // A float percentage is already a fraction and is taken as it is, while whole percentages are
    // divided by 100.
    EXPECT_EQ(material.transparency, 0.5f);
    EXPECT_TRUE(material.two_sided);
    EXPECT_EQ(material.bump_map.name, "sixteen_char.png");
    // The map holds two percentages, and the bump's own 60 is used although the general 30 comes
    // after it.
    EXPECT_EQ(material.bump_map.percent, 0.6f);
    // The data chunk stands outside the map chunk, directly in the material, and still ends up
    // with the bump map. Its 4 bytes are the one integer written.
    EXPECT_EQ(material.bump_map.procedural_data.size(), 4u);
    EXPECT_THAT(material.auto_reflection.options, ElementsAre(false, true));
    EXPECT_FALSE(FtkGetMeshSet(database));
    EXPECT_FALSE(FtkErrorPending(context));

    // A library has no mesh set, and asking for that gives just an empty result. Asking for a mesh
    // is an error, so it comes after the check that none is pending.
    EXPECT_FALSE(FtkGetMeshByIndex(database, 0));
    EXPECT_EQ(FirstError(), ERR_WRONG_DATABASE);
}

TEST_F(Records, TilingFlagsGiveTilingAndTint) {
    // Each case holds the flags, the expected tiling and the expected tint. Tiling and tint come
    // from separate bits: adding 0x010 to 0x001 moves the tiling from 3 to 2, and adding 0x080 to
    // 0x040 moves the tint from 1 to 3.
    const std::array<int, 3> cases[] = {{0x011, 2, 0}, {0x001, 3, 0}, {0x0C0, 1, 3},
                                        {0x280, 1, 2}, {0x040, 1, 1}, {0x240, 1, 4}};
    for (const auto& [flags, tiling, tint] : cases) {
        ASSERT_TRUE(Load(SceneFile(Material("M", Map(MAT_TEXMAP, "a", Chunk(MAT_MAP_TILING, Word(flags)))))));
        const FtkTextureMap map = FtkGetMaterialByIndex(database, 0).value().texture_map;
        EXPECT_EQ(static_cast<int>(map.tiling), tiling) << flags;
        EXPECT_EQ(static_cast<int>(map.tint), tint) << flags;
    }
}

TEST_F(Records, MaterialStopsAtWhatItCannotRead) {
    // A chunk that doesn't belong in a material and a color chunk without a usable color inside
    // fail with different errors.
    const std::pair<std::string, FtkError> cases[] = {
        {Chunk(MAT_DECAL), ERR_INVALID_CHUNK},
        {Chunk(MAT_DIFFUSE, Chunk(COLOR_F, Point{})), ERR_UNFOUND_CHUNK}};
    for (const auto& [chunk, error] : cases) {
        // Loading succeeds, because the contents of a material are only examined when it is read.
        // The bad chunk stands before MAT_TWO_SIDE, so the flag stays unset while the name, read
        // earlier, is kept.
        ASSERT_TRUE(Load(SceneFile(Material("M", chunk + Chunk(MAT_TWO_SIDE)))));
        const FtkMaterial material = FtkReadMaterial(context, *Find(MAT_ENTRY));
        EXPECT_EQ(FirstError(), error);
        EXPECT_EQ(material.name, "M");
        EXPECT_FALSE(material.two_sided);
    }
}

TEST_F(Records, LightsAndCamerasHaveTheirSettings) {
    ASSERT_TRUE(Load(
        SceneFile(Light("Spot", {},
                        Spot({4, 5, 6}, 20, 30,
                             Chunk(DL_LOCAL_SHADOW2, 2.0f, 4.0f, Word{128}) + Chunk(DL_SPOT_ROLL, 9.0f))) +
                  Light("Omni", {1, 2, 3},
                        Chunk(COLOR_F, Point{}) + Chunk(COLOR_24, Rgb{255, 0, 0}) +
                            Chunk(DL_EXCLUDE, Text("A")) + Chunk(DL_EXCLUDE, Text("B"))) +
                  Camera("Cam", {}, {}, 48, 0, Chunk(CAM_SEE_CONE)))));
    EXPECT_EQ(FtkGetOmnilightCount(database), 1);
    const FtkLight omni = FtkGetOmnilightByIndex(database, 0).value();
    // The omni light has two plain colors, black and then red, and the later one holds.
    EXPECT_THAT(omni.color, ElementsAre(1, 0, 0));
    EXPECT_THAT(omni.exclusions, ElementsAre("A", "B"));
    EXPECT_FALSE(omni.spot);

    // Spotlights and omni lights are counted separately, so both are found at index 0.
    const FtkSpot spot = FtkGetSpotlightByIndex(database, 0).value().spot.value();
    EXPECT_EQ(spot.cone.falloff, 30);
    EXPECT_EQ(spot.roll, 9);
    EXPECT_EQ(spot.shadows.map_size, 128);
    // Having its own shadow settings doesn't make a light cast shadows; the two flags are
    // independent.
    EXPECT_TRUE(spot.has_local_shadows && !spot.cast_shadows);

    const FtkCamera camera = FtkGetCameraByIndex(database, 0).value();
    // The lens of 48 gives 2400 / 48 = 50 degrees.
    EXPECT_EQ(camera.field_of_view, 50);
    EXPECT_TRUE(camera.show_cone);
}

TEST_F(Records, LinearColorsReplacePlainOnes) {
    const auto grey = [](FtkTag tag, float level) { return Chunk(tag, Point{level, level, level}); };
    ASSERT_TRUE(
        Load(SceneFile(Chunk(AMBIENT_LIGHT, grey(COLOR_F, 1), Chunk(LIN_COLOR_24, Rgb{128, 64, 0})) +
                       Chunk(USE_SOLID_BGND) + Chunk(USE_BIT_MAP) + Chunk(BIT_MAP, Text("sky.tga")) +
                       Chunk(V_GRADIENT, 0.25f, grey(COLOR_F, 1), grey(LIN_COLOR_F, 3), grey(COLOR_F, 2)))));
    // The levels come out as hundredths: 128 / 255 = 0.502 becomes 0.5, and 64 / 255 = 0.251
    // becomes 0.25.
    EXPECT_THAT(FtkGetMeshSet(database).value().ambient_light, ElementsAre(0.5f, 0.25f, 0));
    const FtkBackground background = FtkGetBackground(database);
    // The file asks for both the solid color and the bitmap, and the bitmap, which comes second,
    // is the one in use.
    EXPECT_EQ(background.kind, FtkBackground::Kind::kBitmap);
    EXPECT_EQ(background.bitmap_name, "sky.tga");
    EXPECT_EQ(background.gradient_midpoint, 0.25f);
    // The linear color 3 replaces the plain 1 before it instead of taking a place of its own. The
    // plain 2 is therefore the second color, and the third keeps its default of zeros.
    EXPECT_THAT(background.gradient_colors, ElementsAre(Point{3, 3, 3}, Point{2, 2, 2}, Point{}));
}

TEST_F(Records, ParentsGoByIdentifierOrElseByPosition) {
    const auto parents = [this](std::array<int, 3> ids, std::array<int, 3> parent_ids) {
        EXPECT_TRUE(Load(SceneFile(
            "", Node(AMBIENT_NODE_TAG, "ambient", 99) +
                    Node(OBJECT_NODE_TAG, "box", ids[0], parent_ids[0], Chunk(INSTANCE_NAME, Text("one"))) +
                    Node(OBJECT_NODE_TAG, "b", ids[1], parent_ids[1]) +
                    Node(OBJECT_NODE_TAG, "c", ids[2], parent_ids[2]))));
        FtkStringList names;
        for (int i = 0; i < FtkGetObjectMotionCount(database); ++i)
            names.push_back(FtkGetObjectMotionByIndex(database, i).value().parent_name);
        return names;
    };
    // All nodes have identifiers, so parents are looked up by them: 7 is the box, 5 is b. The
    // ambient node has 99 but can't be a parent, so the box has none.
    EXPECT_THAT(parents({7, 5, 3}, {99, 7, 5}), ElementsAre("", "box.one", "b"));
    // One node lacks an identifier, so parent numbers are taken as positions. The ambient node
    // isn't counted, which makes the box 0 and b 1.
    EXPECT_THAT(parents({7, kNoId, 3}, {kNoParent, 0, 1}), ElementsAre("", "box.one", "b"));
    // This search takes the full name with the instance part, the next one only the node's own
    // name.
    EXPECT_EQ(FtkFindNodeByName(database, "box.one", OBJECT_NODE_TAG), Find(OBJECT_NODE_TAG));
    EXPECT_EQ(FtkFindNodeChunk(database, "box", OBJECT_NODE_TAG), Find(OBJECT_NODE_TAG));
}

TEST_F(Records, CameraMotionsGoByName) {
    ASSERT_TRUE(
        Load(SceneFile("", Node(CAMERA_NODE_TAG, "A", 0, kNoParent, Track<float>(ROLL_TRACK_TAG, {{3, 9}})) +
                               Node(CAMERA_NODE_TAG, "A", 1) + Node(CAMERA_NODE_TAG, "B", 2) +
                               Node(TARGET_NODE_TAG, "A", 3, 2))));
    EXPECT_THAT(FtkGetCameraMotionNames(database), ElementsAre("A", "A", "B"));
    const FtkCameraMotion second = FtkGetCameraMotionByIndex(database, 1).value();
    // Motions are put together by name, so the second A gets the roll key that only the first A
    // has in the file.
    EXPECT_THAT(second.roll.values, ElementsAre(9));
    EXPECT_EQ(second.target.parent_name, "B");
    // B has no target node, which gives an empty parent name and no error.
    EXPECT_EQ(FtkGetCameraMotionByIndex(database, 2).value().target.parent_name, "");
    EXPECT_FALSE(FtkGetCameraMotionByIndex(database, 3));
}

}  // namespace
}  // namespace zntkit::test::studio
