/*
 * Checks a loader through the calls that a host makes: set options, step Load until the loader is
 * done, then ask for frames. Some tests step the fixture's own loader by hand, and others hand a
 * file and its options to LoadedModel, which counts the steps. All of them start from a folder of
 * their own with a quad in it, whose accented path also puts the UTF-16 conversion to use. From
 * there they follow who owns a frame, how a cache file replaces the steps and how the pool reuses
 * its slots.
 */
#include <cstring>
#include <limits>

#include "platform/file_system.h"
#include "tests/support/loaded_model.h"
#include "tests/support/record_matchers.h"
#include "tests/support/temp_folder.h"

namespace zntkit::test {
namespace {

using testing::ElementsAre;

// The four corners share one texture coordinate outside 0 to 1, which must come out as 0.75, 0.5.
constexpr char kQuad[] = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt -0.25 1.5\nf 1/1 2/1 3/1 4/1\n";

// Returns a copy, so a list taken earlier does not change with a later SetOption.
std::vector<int> OptionsOf(I3DLoader& loader) {
    return {loader.GetOptions(), loader.GetOptions() + LoaderOptionCount};
}

class Loader : public testing::Test {
protected:
    // Must stay above quad, whose initializer already writes into the folder.
    TempFolder folder;
    const std::string quad = folder.Write("modèles/quad.obj", kQuad);
    const znthost::LoaderPtr loader = BuiltLibrary().NewLoader();
    S3DFrame* frame = nullptr;

    // One call is one step, so a model takes several calls with the same path.
    bool Step(std::string_view path) { return loader->Load(platform::ToUtf16(path).c_str()); }
};

TEST_F(Loader, StartsWithItsDefaultsAndRefusesBadArguments) {
    const std::uint8_t on = 1;
    EXPECT_EQ(loader->GetState(), 1u);
    EXPECT_FALSE(loader->SetOption(LoaderOptionCount, &on));
    EXPECT_FALSE(loader->SetOption(LoaderOptionAnimate, nullptr));
    EXPECT_THAT(OptionsOf(*loader), ElementsAre(1, 0, 0, 0, 0, 0, 1));
    EXPECT_FALSE(loader->GetFrame(nullptr, 0, false, false));
    EXPECT_FALSE(loader->FreeFrame(nullptr));
    EXPECT_FALSE(loader.get_deleter()(nullptr));
    EXPECT_FALSE(loader->Load(nullptr));
}

TEST_F(Loader, StepsThroughItsStatesAndServesNothingBeforeTheLast) {
    // The checks at the top of the loop run in states 1 to 4, before the step that leads to the
    // next state.
    for (const std::uint32_t state : {2, 3, 4, 5}) {
        EXPECT_FALSE(loader->GetFrame(&frame, 0, false, false));
        EXPECT_EQ(loader->GetMemoryUsage(), 0u);
        EXPECT_TRUE(Step(quad));
        EXPECT_EQ(loader->GetState(), state);
    }
    ASSERT_TRUE(loader->GetFrame(&frame, 0, false, false));
    EXPECT_EQ(frame->meshCount, 1u);

    for (std::uint32_t option = 0; option < LoaderOptionCount; ++option) {
        const std::uint8_t value = 9;
        EXPECT_TRUE(loader->SetOption(option, &value));
    }
    // SetOption accepts every index below LoaderOptionCount, yet options 1, 4 and 5 keep their 0.
    // The others store the 9 as it is and do not reduce it to 1.
    EXPECT_THAT(OptionsOf(*loader), ElementsAre(9, 0, 9, 9, 0, 0, 9));
}

TEST_F(Loader, MissingModelFailsAtOnceAndABrokenOneQuietly) {
    EXPECT_FALSE(Step(folder.Path("missing.obj")));
    EXPECT_EQ(loader->GetState(), LoaderStateDone);
    EXPECT_FALSE(loader->GetFrame(&frame, 0, false, false));

    // The vertex lacks its third coordinate. Unlike the missing file, it takes the full four
    // steps, and the failure shows in there being no frame and nothing to prefetch, although the
    // pool is on.
    const LoadedModel broken{folder.Write("broken.obj", "v 1 2\n"), {LoaderOptionFramePool}};
    EXPECT_EQ(broken.GetSteps(), 4);
    EXPECT_EQ(broken.FindFrame(), nullptr);
    EXPECT_FALSE(broken->NeedsPrefetch());
}

TEST_F(Loader, QuadSplitsIntoFanFromFirstCorner) {
    const LoadedModel groups{quad};
    EXPECT_EQ(groups->GetMemoryUsage(), 1880u);
    // The fan gives corners 0, 1, 2 and then 0, 2, 3, so the last vertex of triangle 1 is the
    // fourth corner, at (0, 1, 0).
    const S3DVertex& last = groups.Frame().meshes->groups->triangles[1].vertices[2];
    EXPECT_THAT(last.position, Floats(0, 1, 0));
    EXPECT_THAT((std::array{last.u, last.v}), Floats(0.75, 0.5));

    const LoadedModel indexed{quad, {LoaderOptionIndexedMeshes}};
    EXPECT_EQ(indexed->GetMemoryUsage(), 1800u);
    EXPECT_THAT(indexed.Frame().meshes->indices[0].indices, ElementsAre(0, 1, 2));
    EXPECT_THAT(indexed.Frame().meshes->indices[1].indices, ElementsAre(0, 2, 3));
}

TEST_F(Loader, TextureIsLookedForBesideTheModel) {
    folder.Write("modèles/wood.mtl", "newmtl Wood\nmap_Kd D:\\art\\wood.tga\n");
    const LoadedModel model{
        folder.Write("modèles/plank.obj", std::string{"mtllib wood.mtl\nusemtl Wood\n"} + kQuad)};
    const S3DMesh& mesh = *model.Frame().meshes;
    ASSERT_EQ(mesh.groups->diffuseTexture, 0);
    // No wood.tga is ever written, so the path must be put together from the model's folder and
    // the bare file name, without finding the file.
    EXPECT_EQ(platform::ToUtf8(mesh.diffuseTextures->path), folder.Path("modèles/wood.tga"));
}

TEST_F(Loader, CacheFileReloadsInOneStepOrFallsBackToTheModel) {
    const std::string json = LoadedModel{quad, {LoaderOptionWriteCache, LoaderOptionIndexedMeshes}}.Json();
    EXPECT_EQ(folder.Read("modèles/quad.cache").size(), 1824u);
    const LoadedModel cached{quad, {LoaderOptionReadCache, LoaderOptionIndexedMeshes}};
    EXPECT_EQ(cached.GetSteps(), 1);
    EXPECT_EQ(cached.Json(), json);
    EXPECT_EQ(cached.FindFrame(40), nullptr);

    // Reads and writes the cache without indexed meshes. A file that is refused costs the four
    // steps of the model and is then replaced, so each call leaves a good file behind for the next
    // one.
    const auto steps_to_load = [&] {
        const LoadedModel model{quad, {LoaderOptionReadCache, LoaderOptionWriteCache}};
        EXPECT_EQ(model.Frame().meshes->triangleCount, 2u);
        return model.GetSteps();
    };
    EXPECT_EQ(steps_to_load(), 4);  // the file is of the other layout
    const std::string file = folder.Read("modèles/quad.cache");
    ASSERT_EQ(file.size(), 1904u);

    // The header comes before the frame record, which is why the file sizes are 24 + 1800 = 1824
    // with indices and 24 + 1880 = 1904 with groups.
    constexpr std::size_t kHeaderSize = 24;
    const auto patched = [&](std::size_t offset) {
        // Read as a little-endian integer, the bytes are 2147483647, far more meshes than the file
        // could hold. None of them is zero, so replace takes the whole literal.
        return std::string{file}.replace(kHeaderSize + offset, 4, "\xFF\xFF\xFF\x7F");
    };
    for (const std::string& damaged : {file.substr(0, 1903), patched(offsetof(S3DFrame, meshCount))}) {
        folder.Write("modèles/quad.cache", damaged);
        EXPECT_EQ(steps_to_load(), 4);
    }
    folder.Write("modèles/quad.cache", patched(offsetof(S3DFrame, time)));
    EXPECT_EQ(steps_to_load(), 1);  // a frame stored for a later start is still reached at 0 ms
}

TEST_F(Loader, FrameIsLentClonedOrCopiedAndFreedByOwnership) {
    const LoadedModel model{quad};
    S3DFrame* clone = nullptr;
    ASSERT_TRUE(model->GetFrameAtFraction(&clone, std::numeric_limits<float>::quiet_NaN(), true, true));
    // Words of eight bytes keep the block aligned for the pointers in the records: 1880 / 8 = 235
    // of them.
    std::vector<std::uint64_t> block(model->GetMemoryUsage() / sizeof(std::uint64_t));
    auto* copy = reinterpret_cast<S3DFrame*>(block.data());
    ASSERT_TRUE(model->GetFrame(&copy, 0, true, false));
    EXPECT_FALSE(model->GetFrame(&frame, 0, true, false));  // no block

    // With both flags false the pointer leads to the loader's own frame. While that is on loan,
    // FreeCurrentFrame leaves its meshes alone; after FreeFrame has given it back, the same call
    // empties it, and the surplus release in between must not upset the count.
    ASSERT_TRUE(model->GetFrame(&frame, 0, false, false));
    model->FreeCurrentFrame();
    EXPECT_TRUE(model->FreeFrame(frame));
    EXPECT_EQ(frame->meshCount, 1u);
    model->ReleaseReference();  // one too many
    model->FreeCurrentFrame();
    EXPECT_EQ(model.Frame().meshCount, 0u);

    // The loader's own frame is empty by now, so equal output shows that neither the clone nor the
    // copy leans on it.
    EXPECT_EQ(znthost::ToJson({*copy, 0, 0}), znthost::ToJson({*clone, 0, 0}));
    SetOption(*model, LoaderOptionFramePool);
    EXPECT_TRUE(model->FreeFrame(clone));
}

TEST_F(Loader, PoolPreparesTenFramesAheadAndWrapsAround) {
    // Two seconds at 30 frames per second, in which the mesh slides 4 along X.
    const LoadedModel model{ZNT_SAMPLES_FOLDER "/sliding_crate.fbx", {LoaderOptionFramePool}};
    const S3DFrame* first = &model.Frame(0);
    int prefetched = 0;
    for (; model->NeedsPrefetch(); ++prefetched) {
        model->Prefetch();
    }
    // Frame 0 was made by the request for it, and nine more make ten.
    EXPECT_EQ(prefetched, 9);
    // Frame k stands at 4 * k / 60, so 300 ms is frame 9, at 0.6.
    EXPECT_THAT(TranslationOf(model.Frame(300).meshes->matrix), Floats(0.6, 0, 0));

    ASSERT_TRUE(model->NeedsPrefetch());
    model->Prefetch();
    // Frame 10 is written into the slot of frame 0, so the old pointer now shows 4 * 10 / 60.
    EXPECT_THAT(TranslationOf(first->meshes->matrix), Floats(2.0 / 3, 0, 0));
    EXPECT_EQ(&model.Frame(330), first);

    // 76 wraps around to 76 - 61 = 15, and 4 * 15 / 60 = 1. A fraction above 1 does not wrap but
    // stops at the last frame, at 4.
    EXPECT_THAT(TranslationOf(model.Frame(2533).meshes->matrix), Floats(1, 0, 0));  // frame 76 of 61
    ASSERT_TRUE(model->GetFrameAtFraction(&frame, 7.0f, false, false));
    EXPECT_THAT(TranslationOf(frame->meshes->matrix), Floats(4, 0, 0));
}

TEST_F(Loader, LentPoolFrameSurvivesThePool) {
    const LoadedModel model{quad, {LoaderOptionFramePool}};
    ASSERT_TRUE(model->GetFrame(&frame, 99'000, true, true));
    // The frame is still out when the option changes twice, so its records must outlive the pool
    // that made them, and FreeFrame must accept it afterwards.
    SetOption(*model, LoaderOptionFramePool, 2);
    SetOption(*model, LoaderOptionFramePool, 0);
    EXPECT_EQ(frame->meshes->triangleCount, 2u);
    EXPECT_TRUE(model->FreeFrame(frame));
}

TEST_F(Loader, BlockSizedForCamerasIsNotOverrun) {
    SetOption(*loader, LoaderOptionBuildRecords, 0);
    while (loader->GetState() != LoaderStateDone) {
        Step(quad);
    }
    // Without records the frame has no meshes, and its bare size is what a host would allocate.
    ASSERT_EQ(loader->GetMemoryUsage(), sizeof(S3DFrame));
    loader->FreeCurrentFrame();
    SetOption(*loader, LoaderOptionFramePool);
    loader->Prefetch();
    SetOption(*loader, LoaderOptionFramePool, 0);

    const auto block = std::make_unique<S3DFrame>();
    frame = block.get();
    // GetFrame is not told how large the block is. The frame has grown to 1880 bytes since the
    // last report, so it has to refuse instead of writing past the end.
    EXPECT_FALSE(loader->GetFrame(&frame, 0, true, false));
    EXPECT_EQ(loader->GetMemoryUsage(), 1880u);
}

}  // namespace
}  // namespace zntkit::test
