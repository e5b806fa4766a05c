/*
 * Checks that a reader can answer a file's read options, the summary of its content, without a
 * scene import. The constructor writes one legacy file, ReadOptions opens it by path, and
 * WithWritableFile opens it through a stream that may write. Asked for a scan, the reader counts
 * the content itself; asked for none, it answers what the file already stores, or null. A scan
 * through a writable stream stores its result in the file, so the order of the calls on the shared
 * reader and path decides what a test sees.
 */
#include "tests/toolkit/readers/fbx/v5/fixture.h"
#include "toolkit/io/file/streams/file.h"
#include "toolkit/readers/fbx/v5/reader.h"

namespace zntkit::test::fbx5 {
namespace {

using Options = KFbxStreamOptionsFbxReader;

class Fbx5Summary : public ImportTest {
protected:
    Fbx5Summary() {
        const Block info{{"Type", "UserData"},
                         {"MetaData", Block{{"Title", "Harbour"}}},
                         {"Thumbnail", Block{{"Size", 64}, {"ImageData", Ints({7, 8})}}}};
        // Used twice below, so two groups of two constraints make the count of 4: those inside the
        // groups are counted, not the groups.
        const Block group{{"Constraint", "A"}, {"Constraint", "B"}};
        folder.Write("model.fbx",
                     BuildFbx({Null("~fbxexport~"),
                               {"ACTOR", Block{}},
                               {"Constraints", Block{{"Group", group}, {"Group", group}}},
                               Media({Clip("A", {}), {"Video", "Live", Block{{"Type", "Live"}}}}),
                               {"SceneGenericPersistence", Block{{"SceneInfo", info}}},
                               Takes({{"Comments", "Slowly"}})},
                              {.version = kLegacyVersion}));
    }

    Owned<Options> ReadOptions(bool parse_file) {
        EXPECT_TRUE(reader.FileOpen(path));
        return Owned<Options>(KFbxObjectCast<Options>(reader.GetReadOptions(parse_file).release()));
    }

    // A failed ASSERT leaves this helper before `use` runs. The reader is closed while the stream
    // still exists, because the stream dies with this scope.
    void WithWritableFile(const std::function<void()>& use) {
        KFile stream;
        ASSERT_TRUE(stream.Open(path, "r+b"));
        ASSERT_TRUE(reader.FileOpen(stream));
        use();
        reader.FileClose();
    }

    static void ExpectContent(const Owned<Options>& options) {
        ASSERT_TRUE(options);
        EXPECT_TRUE(options->IsOn(fbx_option::kTemplate));
        EXPECT_EQ(options->GetOption(fbx_option::kActorCount).Get<int>(), 1);
        EXPECT_EQ(options->GetOption(fbx_option::kConstraintCount).Get<int>(), 4);
        EXPECT_EQ(options->GetOption(fbx_option::kMediaCount).Get<int>(), 1);
        ASSERT_NE(options->GetDocumentInfo(), nullptr);
        EXPECT_EQ(options->GetDocumentInfo()->Title, "Harbour");
        EXPECT_EQ(options->GetDocumentInfo()->GetThumbnail()->GetThumbnailImage()[1], 8);
        ASSERT_EQ(options->take_infos.size(), 1u);
        EXPECT_EQ(options->take_infos[0].description, "Slowly");
    }

    const std::string path = folder.Path("model.fbx");
    KFbxReaderFbx reader{*manager, *Make<KFbxImporter>()};
};

TEST_F(Fbx5Summary, ScanCountsTheContentAndLeavesTheFileAlone) {
    const std::string before = folder.Read("model.fbx");
    // The fresh file stores no summary yet, so without a scan there is nothing to answer.
    EXPECT_FALSE(ReadOptions(false));
    ExpectContent(ReadOptions(true));
    EXPECT_EQ(folder.Read("model.fbx"), before);
}

TEST_F(Fbx5Summary, WritableStreamKeepsTheScanAndCanHaveItRewritten) {
    WithWritableFile([&] { EXPECT_TRUE(reader.GetReadOptions(true)); });
    const Owned<Options> options = ReadOptions(false);
    // A failed ASSERT in the helper ends just the helper, so the test has to stop here itself
    // before it dereferences the options.
    ASSERT_NO_FATAL_FAILURE(ExpectContent(options));

    options->GetDocumentInfo()->Title = "Port";
    options->take_infos[0].description = "Fast";
    WithWritableFile([&] { reader.RewriteSummary(*options); });
    const Owned<Options> rewritten = ReadOptions(false);
    ASSERT_TRUE(rewritten);
    EXPECT_EQ(rewritten->GetDocumentInfo()->Title, "Port");
    EXPECT_EQ(rewritten->take_infos[0].description, "Fast");
}

}  // namespace
}  // namespace zntkit::test::fbx5
