/*
 * Loads 3DS files made in memory through the built library and checks the records that a host
 * receives. One test follows a whole scene at one second, and the other runs several loaders in
 * one process to show that they share no state that matters.
 */
#include <span>

#include "tests/support/loaded_model.h"
#include "tests/support/record_matchers.h"
#include "tests/support/studio_builder.h"
#include "tests/support/temp_folder.h"

namespace zntkit::test::studio {
namespace {

TEST(StudioFile, ReachesTheHostWithTextureLightsCameraAndMotion) {
    const TempFolder folder;
    const LoadedModel model{folder.Write("scene.3ds", SampleFile())};
    const S3DFrame& frame = model.Frame(1000);
    ASSERT_EQ(frame.meshCount, 2u);
    for (const S3DMesh& mesh : std::span(frame.meshes, frame.meshCount)) {
        EXPECT_EQ(mesh.triangleCount, 12u);
        ASSERT_EQ(mesh.diffuseTextureCount, 1u);
        EXPECT_TRUE(std::u16string_view(mesh.diffuseTextures[0].path).ends_with(u"wood.png"));
    }
    // The expected lengths are multiples of 2.54: 1, 3 and -2 of them here, and 9 for the camera's
    // eye.
    EXPECT_THAT(TranslationOf(frame.meshes[0].matrix), Floats(2.54, 7.62, -5.08));
    EXPECT_THAT(frame.cameras[0].eye, Floats(0, 0, 22.86));
    ASSERT_EQ(frame.lightCount, 2u);
    EXPECT_THAT(frame.lights[1].direction, Floats(-0.70711, -0.70711, 0));
}

TEST(StudioFile, LoadersDisturbNeitherEachOtherNorLaterOnes) {
    const TempFolder folder;
    // A file cut off after 200 bytes fails first, so that anything it left behind would show in
    // the loaders below.
    EXPECT_FALSE(LoadedModel{folder.Write("corrupt.3ds", SampleFile().substr(0, 200))}.FindFrame());

    const std::string paths[] = {folder.Write("cube.3ds", SceneFile(Cube("Cube").Bytes())),
                                 folder.Write("triangle.3ds", SceneFile(Triangle("T").Bytes()))};
    const znthost::LoaderPtr loaders[] = {BuiltLibrary().NewLoader(), BuiltLibrary().NewLoader()};
    // The loaders take turns step by step, and both must need equally many steps, since the loop
    // watches just the first.
    while (loaders[0]->GetState() != LoaderStateDone) {
        for (const int i : {0, 1})
            ASSERT_TRUE(loaders[i]->Load(platform::ToUtf16(paths[i]).c_str()));
    }
    for (const int i : {0, 1}) {
        S3DFrame* frame = nullptr;
        ASSERT_TRUE(loaders[i]->GetFrame(&frame, 0, false, false));
        EXPECT_EQ(frame->meshes[0].triangleCount, i == 0 ? 12u : 1u);
        loaders[i]->ReleaseReference();
    }
}

}  // namespace
}  // namespace zntkit::test::studio
