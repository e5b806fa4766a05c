#include "tests/support/fbx7_sample_scene.h"
#include "tests/support/loaded_model.h"
#include "tests/support/temp_folder.h"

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

}  // namespace
}  // namespace zntkit::test
