/*
 * The registry of readers and writers is asked which format a file name, extension or description
 * belongs to, and toolkit registration is run from several threads at once. A reader's id is its
 * position in the list, so the order of registration is part of what is checked.
 */
#include <gmock/gmock.h>

#include <thread>

#include "platform/model_file.h"
#include "tests/support/import_fixture.h"
#include "toolkit/io/import/xref_manager.h"

namespace zntkit {
namespace {

using StartupTest = ImportTest;

TEST_F(StartupTest, ExtensionChoosesTheReader) {
    // No reader has this id, so it shows whether the call wrote to its output. An unknown or empty
    // extension writes -1, while a name without a dot, or null, leaves the id as it was.
    constexpr int kUntouched = 99;
    const std::pair<const char*, int> cases[] = {
        {"scene.FBX", 0},      {"D:\\models\\scene.fbx", 0},
        {"scene.3DS", 1},      {"a.b.obj", 2},
        {"x.DAE", 3},          {"plan.dxf", -1},
        {"scene.", -1},        {"D:\\dir.obj\\scene", -1},
        {"scene", kUntouched}, {nullptr, kUntouched},
    };
    for (const auto& [name, expected] : cases) {
        int id = kUntouched;
        EXPECT_EQ(manager->GetIOPluginRegistry()->DetectReaderFileFormat(name, id),
                  expected >= 0 && expected != kUntouched);
        EXPECT_EQ(id, expected);
    }
}

// A model's path opens in the reader of the format that its extension chooses, so the two lists must agree.
TEST_F(StartupTest, EachModelFormatHasTheReaderOfItsExtension) {
    using platform::ModelFormat;
    const KFbxIOPluginRegistry& registry = *manager->GetIOPluginRegistry();
    std::vector<std::string> extensions;
    // The comparison is by order as well as content, so a new format must be added here at the
    // place where its reader is registered.
    for (const ModelFormat format :
         {ModelFormat::kFbx, ModelFormat::k3ds, ModelFormat::kObj, ModelFormat::kCollada})
        extensions.emplace_back(platform::ExtensionOf(format));
    std::vector<std::string> readers;
    for (const KFbxReaderInfo& reader : registry.GetReaders())
        readers.emplace_back(reader.extension);
    EXPECT_EQ(readers, extensions);
    EXPECT_EQ(registry.FindReaderIDByExtension(platform::ExtensionOf(ModelFormat::kFbx)),
              registry.GetFbxReaderIndex());
}

TEST_F(StartupTest, WritersAreListedButNameNoReader) {
    const KFbxIOPluginRegistry& registry = *manager->GetIOPluginRegistry();
    EXPECT_EQ(registry.FindReaderIDByDescription("fbx (*.FBX)"), 0);
    EXPECT_EQ(registry.FindReaderIDByDescription("FBX binary (*.fbx)"), -1);
    // The range runs one past each end of the four readers.
    for (int id = -1; id <= 4; ++id)
        EXPECT_EQ(registry.ReaderIsFBX(id), id == 0);

    std::vector<std::string> writers;
    // The digit is the number of versions a writer offers: "fbx6" is extension "fbx" with six
    // versions, and "dxf0" has none.
    for (const KFbxWriterInfo& writer : registry.GetWriters())
        writers.push_back(writer.extension + std::to_string(writer.versions.size()));
    EXPECT_THAT(writers,
                testing::ElementsAre("fbx6", "fbx6", "fbx6", "fbx1", "fbx1", "dxf0", "3ds0", "obj0", "dae0"));
    EXPECT_EQ(registry.GetFbxWriterIndex(), 0);
}

TEST(Startup, ThreadsMayRegisterWhileOthersCreateManagers) {
    // Each jthread joins when the vector is destroyed, so the test waits for all four threads.
    std::vector<std::jthread> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([] {
            for (int round = 0; round < 5; ++round) {
                // Registration is repeated in every round, twenty times in all, and each new
                // manager must still list four readers rather than duplicates.
                RegisterToolkit();
                const Owned<KFbxManager> manager(KFbxManager::Create());
                EXPECT_NE(manager->GetXRefManager(), nullptr);
                EXPECT_EQ(manager->GetIOPluginRegistry()->GetReaders().size(), 4u);
                EXPECT_TRUE(KFbxUIImporter::Create(manager.get(), "")->IsFbxFormat());
            }
        });
    }
}

}  // namespace
}  // namespace zntkit
