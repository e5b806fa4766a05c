#include "platform/file_system.h"
#include "tests/support/fbx7_sample_scene.h"
#include "tests/support/loaded_model.h"
#include "tests/support/studio_builder.h"
#include "tests/support/temp_folder.h"

namespace zntkit::test {
namespace {

// Nobody can read these files, so this is what says what is in them. ZNT_KEEP_TEST_FILES gives new ones.
TEST(Samples, BinaryOnesAreWhatTheBuildersWrite) {
    const std::pair<std::string, std::string> samples[] = {
        {"turning_boxes.3ds", studio::SampleFile("wood.tga")},
        {"sliding_crate_7.fbx", v7::Build(sample::SceneInVersion7(), FbxEncoding::kBinary)},
    };
    const TempFolder folder;
    for (const auto& [name, bytes] : samples) {
        EXPECT_GT(LoadedModel{folder.Write(name, bytes)}.Frame().meshCount, 0u) << name;
        EXPECT_TRUE(platform::ReadWholeFile(ZNT_SAMPLES_FOLDER "/" + name) == bytes) << name;
    }
}

}  // namespace
}  // namespace zntkit::test
