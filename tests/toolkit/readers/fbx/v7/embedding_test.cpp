/*
 * Tests how files and blobs embedded in a version 7 file are unpacked. The helpers build entries
 * whose declared size can differ from the bytes in their chunks, and each test reads such a file
 * and then inspects the folder model.fbm beside it or the properties of a node. Most entries that
 * can't be used are left out while the read itself succeeds, so the tests check both the result
 * and the error that the reader keeps. Several lists end with a good entry to show that reading
 * goes on.
 */
#include <filesystem>
#include <limits>

#include "platform/file_system.h"
#include "tests/toolkit/readers/fbx/v7/fixture.h"

namespace zntkit::test::v7 {
namespace {

ZNT_FBX7_SUITE(Fbx7Embedding);

constexpr char kFirst25Bytes[] = "0123456789abcdefghijABCDE";

// Three chunks of ten bytes, spread over two fields. A size of 25 therefore ends inside the third
// chunk, and reading it right means going on from one field to the next and cutting the last
// chunk.
Block ThirtyBytes() {
    return {{"BinaryData", Raw("0123456789"), Raw("abcdefghij")}, {"BinaryData", Raw("ABCDEFGHIJ")}};
}

FbxField File(const std::string& name, int size = 25, Block consumers = {}) {
    return {"File", Block{{"Filename", name}, {"Content", size, ThirtyBytes()}, {"Consumers", consumers}}};
}

Block Embedding(const Block& files) {
    return {{"Embedding", files}};
}

// The iterator gives no fixed order, so a test that expects more than one name has to sort them or
// compare without order.
std::vector<std::string> FilesBelow(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            names.push_back(entry.path().lexically_relative(folder).generic_string());
    }
    return names;
}

TEST_P(Fbx7Embedding, ChunksUpToTheSizeLandInTheMediaFolder) {
    // The name with a backslash and a step up must be reduced to maps/b.png. The second entry for
    // twice replaces the first one, and its 3 bytes must not leave the tail of the earlier 25
    // behind.
    ASSERT_TRUE(Read(Embedding({File("a.png"),
                                File("maps\\old/../b.png", 30),
                                File("twice"),
                                File("twice", 3),
                                {"File", Block{{"Filename", "empty"}, {"Content", 0}}}})));
    EXPECT_EQ(ReaderError(), std::nullopt);
    EXPECT_EQ(folder.Read("model.fbm/a.png"), kFirst25Bytes);
    EXPECT_EQ(folder.Read("model.fbm/maps/b.png").size(), 30u);
    EXPECT_EQ(folder.Read("model.fbm/twice"), "012");
    EXPECT_TRUE(folder.Has("model.fbm/empty"));
    EXPECT_TRUE(
        platform::IsSameFile(scene->GetDocumentInfo()->DocumentEmbeddedUrl.Get(), folder.Path("model.fbm")));
}

TEST_P(Fbx7Embedding, NamesThatLeadElsewhereWriteNothing) {
    // Full paths, steps upwards, drive and stream names, network shares, device names and names
    // without a file part are all refused on each platform. The name ../model.fbm2/x begins with
    // the media folder's own name, so comparing the start of the path as text would not be enough
    // to refuse it.
    Block files{File(folder.Path("x"))};
    for (const char* name : {"../x", "/x", "\\x", "a/../../x", "../model.fbm2/x", "C:x", "x:stream",
                             "\\\\host\\share\\x", "NUL", "a/com1.png", "", ".", "a/"}) {
        files.push_back(File(name));
    }
    ASSERT_TRUE(Read(Embedding(files)));
    // The one file left is the scene file that the fixture wrote before the read.
    EXPECT_THAT(FilesBelow(folder.Path()), testing::ElementsAre("model.fbx"));
}

TEST_P(Fbx7Embedding, FileHoldsTheBytesThatTheChunksGive) {
    constexpr char kAll30Bytes[] = "0123456789abcdefghijABCDEFGHIJ";
    // The earlier content shows whether the entry for a negative size was acted on: the file must
    // end up empty, not untouched.
    folder.Write("model.fbm/negative", "earlier");
    ASSERT_TRUE(Read(Embedding(
        {File("short", 31), File("absurd", std::numeric_limits<int>::max()), File("negative", -1)})));
    EXPECT_EQ(ReaderError(), std::nullopt);
    EXPECT_EQ(folder.Read("model.fbm/short"), kAll30Bytes);
    EXPECT_EQ(folder.Read("model.fbm/absurd"), kAll30Bytes);
    EXPECT_EQ(folder.Read("model.fbm/negative"), "");
}

// Every value of an ascii file is a text, so there a value that isn't base64 is a chunk of nothing.
TEST_P(Fbx7Embedding, ChunkThatIsNoRawDataIsCorruptionInABinaryFileAndNothingInAnAsciiOne) {
    const FbxField broken{
        "File", Block{{"Filename", "broken"}, {"Content", 25, Block{{"BinaryData", Raw("0123456789"), 7}}}}};
    ASSERT_TRUE(Read(Embedding({broken, File("next")})));
    if (GetParam() == FbxEncoding::kAscii) {
        EXPECT_EQ(ReaderError(), std::nullopt);
        EXPECT_EQ(folder.Read("model.fbm/broken"), "0123456789");
    } else {
        EXPECT_EQ(ReaderError(), Error::kFileCorrupted);
        // The good first chunk must not stay behind as a partial file.
        EXPECT_FALSE(folder.Has("model.fbm/broken"));
    }
    EXPECT_EQ(folder.Read("model.fbm/next"), kFirst25Bytes);
}

TEST_P(Fbx7Embedding, LinksAreNeitherFollowedNorRemoved) {
    folder.Write("outside/victim", "mine");
    platform::MakeFolder(folder.Path("model.fbm"));
    // Creating links can fail, for example for lack of rights on Windows. The code then holds an
    // error, the entries are written as ordinary files, and only the check for the reader's error
    // is skipped.
    std::error_code no_links;
    std::filesystem::create_symlink(folder.Path("outside/victim"), folder.Path("model.fbm/file"), no_links);
    std::filesystem::create_directory_symlink(folder.Path("outside"), folder.Path("model.fbm/folder"),
                                              no_links);

    // One entry goes through a link to a file, one through a linked folder to an existing file,
    // and one would need a new folder behind the link.
    ASSERT_TRUE(Read(Embedding({File("file"), File("folder/victim"), File("folder/new/x")})));
    EXPECT_EQ(folder.Read("outside/victim"), "mine");
    EXPECT_FALSE(platform::IsFolder(folder.Path("outside/new")));
    EXPECT_TRUE(folder.Has("model.fbm/file"));
    if (!no_links) {
        EXPECT_EQ(ReaderError(), Error::kFileNotCreated);
    }
}

TEST_P(Fbx7Embedding, ConsumersGetTheNameInTheirPlace) {
    const Block urls{P("Maps", "Compound", ""), P("Maps|Url", "KString", "", "a.png|b.png"),
                     P("Other", "KString", "", "d.png")};
    // The index counts the names between the bars from 0, so 1 turns a.png|b.png into a.png|c.png.
    // The entries before it name an unknown object, a missing property and an index past the
    // single value of Other. They change nothing and must not keep the last one from being
    // applied.
    const Block consumers{{"Consumer", Id{99}, "Other", 0},
                          {"Consumer", Id{1}, "Missing", 0},
                          {"Consumer", Id{1}, "Other", 1},
                          {"Consumer", Id{1}, "Maps|Url", 1}};
    ASSERT_TRUE(
        Read(Sections({Model(1, "A", urls)}, {Connect(1, 0)}, Embedding({File("c.png", 25, consumers)}))));
    EXPECT_EQ(FindNode("A")->RootProperty.FindHierarchical("Maps|Url").Get<KString>(), "a.png|c.png");
    EXPECT_EQ(FindNode("A")->RootProperty.FindChild("Other").Get<KString>(), "d.png");
}

TEST_P(Fbx7Embedding, BlobPropertyHoldsItsSizeWithTheBytesThatTheChunksGive) {
    struct Case {
        int size;
        Block chunks;
        std::string bytes;  // "old" when the property keeps its value
        std::optional<Error> error;
    };
    // Unlike a file, a blob always gets its declared size, so 32 is filled up with two zero bytes.
    // That has a limit: a size of 1 << 30 for 30 bytes is refused as corrupt. Empty chunks add
    // nothing and don't end the data.
    std::vector<Case> cases = {
        {25, ThirtyBytes(), kFirst25Bytes, std::nullopt},
        {32, ThirtyBytes(), std::string("0123456789abcdefghijABCDEFGHIJ\0\0", 32), std::nullopt},
        {5,
         {{"BinaryData", Raw(""), Raw("ab")}, {"BinaryData", Raw(""), Raw("cdefg")}},
         "abcde",
         std::nullopt},
        {0, {}, "", std::nullopt},
        {-1, ThirtyBytes(), "old", Error::kFileNotCreated},
        {1 << 30, ThirtyBytes(), "old", Error::kFileCorrupted},
    };
    if (GetParam() != FbxEncoding::kAscii) {
        // The two good chunks add up to exactly 5 bytes, so only the number between them can cause
        // the error. An ascii file would read it as a chunk of nothing.
        cases.push_back({5, {{"BinaryData", Raw("ab"), 7, Raw("cde")}}, "old", Error::kFileCorrupted});
    }
    for (const Case& test : cases) {
        // The first entry gives the property a value that a refused second entry must leave in
        // place. Next shows that the reader finds its way to the following entry.
        const Block properties{P("Blob", "Blob", "", 3, Block{{"BinaryData", Raw("old")}}),
                               P("Blob", "Blob", "", test.size, test.chunks), P("Next", "int", "", 7)};
        ASSERT_TRUE(Read(Sections({Model(1, "A", properties)}, {Connect(1, 0)})));
        const KFbxPropertyHandle root = FindNode("A")->RootProperty;
        const auto blob = root.FindChild("Blob").Get<KFbxBlob>();
        const auto* const data = static_cast<const char*>(blob.GetData());
        EXPECT_EQ(data ? std::string(data, blob.GetSize()) : "", test.bytes) << test.size;
        EXPECT_EQ(ReaderError(), test.error) << test.size;
        EXPECT_EQ(root.FindChild("Next").Get<int>(), 7);
    }
}

}  // namespace
}  // namespace zntkit::test::v7
