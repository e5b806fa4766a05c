/*
 * Loads FBX 6 scenes through the library and checks what arrives in the frames: geometry,
 * materials, camera, light, motion, NURBS surfaces and vertex caches, also for a scene with
 * contradictory links. The parameterized tests run once per encoding on a model.fbx that the
 * fixture writes. The plain tests at the end look at files around the model: which file a name
 * opens, and what becomes of a folder made for embedded media.
 */
#include "platform/file_system.h"
#include "tests/support/every_format.h"
#include "tests/support/fbx_sample_scene.h"
#include "tests/support/loaded_model.h"
#include "tests/support/point_cache_builder.h"
#include "tests/support/record_matchers.h"
#include "tests/support/temp_folder.h"

namespace zntkit::test {
namespace {

using namespace fbx6;

// The last index of a polygon is stored as its complement: -3 is ~2, so the corners are 0, 1 and
// 2.
FbxField Triangle(const char* name) {
    return Model(name, "Mesh",
                 {{"Vertices", Doubles({0, 0, 0, 1, 0, 0, 0, 1, 0})}, {"PolygonVertexIndex", 0, 1, -3}});
}

class Fbx6AtTheHost : public testing::TestWithParam<FbxEncoding> {
protected:
    std::string Write(const Block& fields) const {
        return folder.Write("model.fbx", BuildFbx(fields, {.encoding = GetParam()}));
    }

    // A member of the fixture is destroyed after the test's body, so the models that a test keeps
    // in local variables go before the folder does.
    TempFolder folder;
};

INSTANTIATE_TEST_SUITE_P(, Fbx6AtTheHost, testing::Values(FbxEncoding::kAscii, FbxEncoding::kBinary),
                         [](const auto& test) { return NameOf(test.param); });

TEST_P(Fbx6AtTheHost, SceneGivesItsTrianglesTextureCameraLightAndMotion) {
    // The crate moves two units a second along X: 1 at 500 ms here, and 3 at 1500 ms at the end of
    // the test.
    const LoadedModel model{Write(sample::SceneInVersion6())};
    const S3DFrame& frame = model.Frame(500);
    ASSERT_EQ(frame.meshCount, 1u);
    const S3DMesh& mesh = frame.meshes[0];
    EXPECT_STREQ(mesh.name, "Crate");
    EXPECT_THAT(TranslationOf(mesh.matrix), Floats(1, 0, 0));

    ASSERT_EQ(mesh.groupCount, 1u);
    const S3DTriangleGroup& group = mesh.groups[0];
    ASSERT_EQ(group.triangleCount, 12u);
    const S3DVertex& corner = group.triangles[2].vertices[1];
    EXPECT_THAT(corner.position, Floats(1, 0, -1));
    EXPECT_THAT(corner.normal, Floats(1, 0, 0));
    EXPECT_EQ(std::pair(corner.u, corner.v), std::pair(1.0f, 1.0f));
    EXPECT_THAT(mesh.materials[group.material].diffuse, Floats(0.75, 0.5, 0.25));
    ASSERT_EQ(group.diffuseTexture, 0);
    // The test writes no wood.tga, so the path is made from the model's folder whether or not the
    // picture exists.
    EXPECT_EQ(platform::ToUtf8(mesh.diffuseTextures[0].path), platform::NativePath(folder.Path("wood.tga")));

    const S3DCamera& camera = frame.cameras[0];
    EXPECT_STREQ(camera.name, "Viewer");
    EXPECT_THAT(camera.eye, Floats(2, 1, 10));
    EXPECT_THAT(camera.target, Floats(2, 1, 0));
    EXPECT_THAT((std::vector{camera.fieldOfView, camera.aspect, camera.nearPlane, camera.farPlane}),
                Floats(40, 1.5, 0.5, 100));
    ASSERT_EQ(frame.lightCount, 1u);
    EXPECT_THAT(frame.lights[0].position, Floats(5, 8, 5));

    EXPECT_EQ(model->GetDuration(), 2000);
    EXPECT_THAT(TranslationOf(model.Frame(1500).meshes[0].matrix), Floats(3, 0, 0));
}

TEST_P(Fbx6AtTheHost, SampleFileIsThatScene) {
    // A sample that cannot be read becomes an empty file, which has no scene to match. It is
    // copied into the folder of the built scene because texture paths depend on the model's folder
    // and would differ otherwise.
    const std::string sample = platform::ReadWholeFile(ZNT_SAMPLES_FOLDER "/sliding_crate.fbx").value_or("");
    EXPECT_EQ(LoadedModel{folder.Write("sample.fbx", sample)}.Json(500),
              LoadedModel{Write(sample::SceneInVersion6())}.Json(500));
}

TEST_P(Fbx6AtTheHost, NurbsSurfaceArrivesAsAMesh) {
    // Order 2 with two points each way is a single flat patch, its points given as x, y, z and
    // weight. Two steps each way cut it into 2 * 2 = 4 quads, so 8 triangles. The option asks for
    // the bounding box that the last check reads.
    const LoadedModel model{
        Write(Scene({Model("Sheet", "Nurb",
                           {{"NurbOrder", 2, 2},
                            {"Form", "Open", "Open"},
                            {"Step", 2, 2},
                            {"Dimensions", 2, 2},
                            {"Points", Doubles({0, 0, 0, 1, 4, 0, 0, 1, 0, 2, 0, 1, 4, 2, 0, 1})},
                            {"KnotVectorU", Doubles({0, 0, 1, 1})},
                            {"KnotVectorV", Doubles({0, 0, 1, 1})}})},
                    {Connect("Model::Sheet")})),
        {LoaderOptionBoundingBox}};
    ASSERT_EQ(model.Frame().meshCount, 1u);
    const S3DMesh& mesh = model.Frame().meshes[0];
    EXPECT_EQ(mesh.triangleCount, 8u);
    EXPECT_THAT(mesh.bboxMax, Floats(4, 2, 0));
}

TEST_P(Fbx6AtTheHost, VertexCacheBesideTheFilePlays) {
    // The two samples differ in Z alone, 0 and then 5, so the second corner tells which one is
    // shown: the first at 0 ms, the second at 34 ms.
    folder.Write("caches/wave.pc2", Pc2File({{0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 0, 5, 1, 0, 5, 0, 1, 5}}));
    // The absolute name leads to a place that the test never writes, so the cache has to be found
    // by its relative name, whose backslash must work as a separator on every platform.
    const LoadedModel model{Write(
        Scene({Triangle("Flag"),
               {"Deformer", "Deformer::Wave", "VertexCacheDeformer", Block{}},
               {"Cache", "Cache::Wave", "",
                Block{Properties({Property("CacheFileName", "KString", "", "caches\\wave.pc2"),
                                  Property("CacheAbsoluteFileName", "KString", "", "Q:\\gone\\wave.pc2"),
                                  Property("CacheFileType", "enum", "", 1)})}}},
              {Connect("Model::Flag"), Connect("Deformer::Wave", "Model::Flag"),
               Connect("Cache::Wave", "Deformer::Wave")},
              {{"Takes", Block{Take("Wind", 1, {{"Model", "Model::Flag", Block{}}})}}}))};
    EXPECT_THAT(model.Frame(0).meshes[0].groups[0].triangles[0].vertices[1].position, Floats(1, 0, 0));
    EXPECT_THAT(model.Frame(34).meshes[0].groups[0].triangles[0].vertices[1].position, Floats(1, 0, 5));
}

TEST_P(Fbx6AtTheHost, HostileSceneEndsCleanly) {
    // Both layers refer to the same normals, so they are placed twice on one mesh.
    FbxField twice_placed = Triangle("Twice");
    twice_placed.Add(
        Block{Element("LayerElementNormal", "AllSame", "Direct", {{"Normals", Doubles({0, 0, 1})}}),
              Layer(0, {{"LayerElementNormal", 0}}), Layer(1, {{"LayerElementNormal", 0}})});
    // A and B are each other's parents, and B is also its own and a child of the root, so a walk
    // that followed every link would not end. Huge claims 65536 * 65536 points, which is 2^32 and
    // wraps to 0 in 32 bits, and supplies none.
    const LoadedModel model{
        Write(Scene({twice_placed, Triangle("A"), Triangle("B"),
                     Model("Huge", "Nurb", {{"NurbOrder", 4, 4}, {"Dimensions", 65536, 65536}}),
                     Model("First", "CameraSwitcher"), Model("Second", "CameraSwitcher")},
                    {Connect("Model::Twice"), Connect("Model::Huge"), Connect("Model::A", "Model::B"),
                     Connect("Model::B", "Model::A"), Connect("Model::B", "Model::B"), Connect("Model::B"),
                     Connect("Model::First"), Connect("Model::Second")}))};
    std::vector<std::string> drawn;
    for (const S3DMesh& mesh : std::span(model.Frame().meshes, model.Frame().meshCount)) {
        // Models without triangles are left out, so the test does not depend on whether Huge gets
        // a record. The matcher below wants each name exactly once, so a model drawn again through
        // the cycle would fail it.
        if (mesh.triangleCount > 0) drawn.emplace_back(mesh.name);
    }
    EXPECT_THAT(drawn, testing::UnorderedElementsAre("Twice", "A", "B"));
}

// A name without a known extension is read as FBX, from the file of that name with ".fbx" added.
TEST(Fbx6ByName, OtherExtensionOpensTheNameWithFbxAdded) {
    const TempFolder folder;
    const std::string scene = BuildFbx(sample::SceneInVersion6());
    folder.Write("crate.xyz.fbx", scene);
    folder.Write("crate.fbx", scene);
    // This file exists under the very name that is asked for, but lone.xyz.fbx does not, so no
    // frame may come.
    folder.Write("lone.xyz", scene);
    for (const char* name : {"crate.xyz", "crate"})
        EXPECT_NE(LoadedModel{folder.Path(name)}.FindFrame(), nullptr) << name;
    EXPECT_EQ(LoadedModel{folder.Path("lone.xyz")}.FindFrame(), nullptr);
}

// The folders of the system's temporary folder that hold a file of that name.
std::vector<std::string> PrivateFoldersHolding(const std::string& name) {
    std::vector<std::string> folders;
    const std::string temporary = platform::TempFolder();
    // A temporary folder that cannot be listed counts as an empty one.
    for (const platform::FolderEntry& entry :
         platform::ListFolder(temporary).value_or(std::vector<platform::FolderEntry>{})) {
        const std::string folder = temporary + '/' + entry.name;
        if (entry.name.starts_with("znt-media-") && platform::GetStatus(folder + '/' + name))
            folders.push_back(folder);
    }
    return folders;
}

// Nothing in a frame names what went there, so it goes with the loader; every load used to leave one more.
TEST(MediaAtTheHost, PrivateMediaFolderGoesWithTheLoader) {
    const TempFolder folder;
    // Named after the test's own folder, so that other tests' private folders don't count.
    const std::string name = "bark-" + folder.Path().substr(folder.Path().find_last_of("/\\") + 1) + ".png";
    const ModelFiles model =
        every_format::EmbeddedImage("Blocked", name.c_str(), "picture", true, FbxEncoding::kBinary);
    // A file has the name of the folder that would take the embedded picture beside the model, so
    // the picture has to go to a private folder under the system's temporary one.
    folder.Write("Blocked.fbm", "a file in the way");
    // Declared outside the block, as the paths are needed after the loader is gone. They are
    // gathered while it still lives, when exactly one folder must hold the picture.
    std::vector<std::string> used;
    {
        const LoadedModel loaded{model.WriteTo(folder)};
        EXPECT_TRUE(loaded.FindFrame());
        used = PrivateFoldersHolding(name);
        EXPECT_EQ(used.size(), 1u);
    }
    for (const std::string& path : used) {
        // Links are not followed, so a link left behind with a missing target still counts as
        // something that remains.
        EXPECT_FALSE(platform::GetStatus(path, platform::Links::kDoNotFollow)) << path;
    }
}

}  // namespace
}  // namespace zntkit::test
