#include "tests/support/fbx7_sample_scene.h"
#include "tests/support/loaded_model.h"
#include "tests/support/temp_folder.h"
#include "toolkit/core/limits.h"

namespace zntkit::test {
namespace {

TEST(Fbx7AtTheHost, SceneGivesTheSameFramesAsInVersion6) {
    const TempFolder folder;
    const LoadedModel expected{folder.Write("six.fbx", BuildFbx(sample::SceneInVersion6()))};
    for (const FbxEncoding encoding : kAllFbxEncodings) {
        SCOPED_TRACE(NameOf(encoding));
        const LoadedModel model{folder.Write("seven.fbx", v7::Build(sample::SceneInVersion7(), encoding))};
        EXPECT_EQ(model->GetDuration(), expected->GetDuration());
        for (const std::uint32_t milliseconds : {0, 500, 1900}) {
            EXPECT_EQ(model.Json(milliseconds), expected.Json(milliseconds)) << milliseconds;
        }
    }
}

TEST(Fbx7AtTheHost, Version8GivesNoFrame) {
    const TempFolder folder;
    for (const FbxEncoding encoding : v7::kEncodings) {
        const std::string path = folder.Write(
            "eight.fbx", BuildFbx(sample::SceneInVersion7(), {.encoding = encoding, .version = 8000}));
        EXPECT_EQ(LoadedModel{path}.FindFrame(), nullptr);
    }
}

// Each of `models` carries the one mesh, a polygon of `corners` corners that go round `vertices` points.
Block ModelsOfOneMesh(int models, int corners, int vertices = 3) {
    using namespace v7;
    constexpr Id kMesh = 1;
    std::vector<int> polygon(corners);
    for (int corner = 0; corner < corners; ++corner)
        polygon[corner] = corner % vertices;
    polygon.back() = ~polygon.back();
    Block objects{Object(
        "Geometry", kMesh, "Fan", "Mesh",
        {{"Vertices", Array<double>({0, 0, 0, 1, 0, 0, 0, 1, 0})}, {"PolygonVertexIndex", Array(polygon)}})};
    Block connections;
    for (Id model = 2; model < 2 + models; ++model) {
        objects.push_back(Model(model, "Copy"));
        connections.push_back(Connect(model, 0));
        connections.push_back(Connect(kMesh, model));
    }
    return Sections(objects, connections);
}

TEST(Fbx7AtTheHost, ModelsThatRepeatOneMeshPastTheLimitGiveNoFrame) {
    const TempFolder folder;
    // Each record of the mesh takes about 17 MB, and the file less than 10 KB.
    constexpr int kCorners = 100'000;
    const LoadedModel pair{
        folder.Write("pair.fbx", v7::Build(ModelsOfOneMesh(2, kCorners), FbxEncoding::kCompressed))};
    ASSERT_EQ(pair.Frame().meshCount, 2U);
    EXPECT_EQ(pair.Frame().meshes[1].triangleCount, kCorners - 2);

    const std::string many = v7::Build(ModelsOfOneMesh(10, kCorners), FbxEncoding::kCompressed);
    const LoadedModel model{folder.Write("many.fbx", many)};
    EXPECT_LT(many.size(), 10'000U);
    EXPECT_EQ(model.FindFrame(), nullptr);
    EXPECT_EQ(model->GetState(), LoaderStateDone);
}

// The limit follows the size of the file that is opened, also where the path leaves its ".fbx" out, and where
// that file is the project in a data folder.
TEST(Fbx7AtTheHost, TheLimitOfRepeatsFollowsTheFileThatThePathOpens) {
    const TempFolder folder;
    // Five records of the mesh take more than the least limit, but far less than the file's share.
    const std::string five = v7::Build(ModelsOfOneMesh(5, 100'000), FbxEncoding::kBinary);
    ASSERT_GT(std::ssize(five) * limits::kRepeatedBytesPerFileByte, 4 * limits::kMinRepeatedBytes);
    folder.Write("five.fbx", five);
    folder.Write("kept.fbd/Project.bin", five);
    for (const char* name : {"five.fbx", "five", "kept"}) {
        const LoadedModel model{folder.Path(name)};
        ASSERT_NE(model.FindFrame(), nullptr) << name;
        EXPECT_EQ(model.Frame().meshCount, 5U);
    }
}

TEST(Fbx7AtTheHost, ArraysThatInflatePastTheLimitGiveNoFrame) {
    const TempFolder folder;
    // 32 MiB of indices, all of one point, whose records would take 1.3 GB, from a file of about 150 KB.
    constexpr int kCorners = 1 << 23;
    const std::string file = v7::Build(ModelsOfOneMesh(1, kCorners, 1), FbxEncoding::kCompressed);
    ASSERT_LT(std::ssize(file) * limits::kInflatedBytesPerFileByte, limits::kMinInflatedBytes);
    const LoadedModel model{folder.Write("polygon.fbx", file)};
    EXPECT_EQ(model.FindFrame(), nullptr);
    EXPECT_EQ(model->GetState(), LoaderStateDone);
}

}  // namespace
}  // namespace zntkit::test
