/*
 * Checks that a model's frame keeps its content through cloning, block copying and a cache file,
 * for both mesh layouts, and that damaged cache files are refused. The layout tests share one
 * fixture, which builds a sample frame and flattens it into bytes before a test starts; every
 * later copy is flattened the same way and compared with those bytes. Separate tests cover cache
 * names, stub frames, error texts and the reduction of texture paths to file names.
 */
#include <gtest/gtest.h>

#include "loader/cache_file.h"
#include "loader/records/engine_errors.h"
#include "loader/records/frame.h"
#include "loader/texture_paths.h"
#include "platform/file_system.h"
#include "platform/unicode.h"
#include "tests/loader/sample_frame.h"
#include "tests/support/temp_folder.h"

namespace zntkit::loader {
namespace {

class EachLayout : public testing::TestWithParam<S3DMeshLayout> {
protected:
    // Declaration order matters here: the frame points into the matrices, so they are built before
    // it and destroyed after it. The content is taken while the frame is still whole, since tests
    // reset or replace it.
    MatrixStore matrices;
    FramePtr frame = MakeSampleFrame(GetParam(), matrices);
    const std::string content = FrameContent::Of(frame.get());
    test::TempFolder folder;
    const std::string model = folder.Write("v1.0/car.fbx", "model");

    FramePtr Reread() { return ReadCache(model, GetParam(), matrices); }
};

INSTANTIATE_TEST_SUITE_P(, EachLayout, testing::Values(S3DMeshLayout::kGroups, S3DMeshLayout::kIndexed));

TEST_P(EachLayout, CloneOutlivesItsSourceAndSharesOnlyTheMatrices) {
    const FramePtr clone = NewClone(*frame);
    frame.reset();
    EXPECT_EQ(FrameContent::Of(clone.get()), content);
    EXPECT_EQ(clone->textPoints->matrices, matrices.front().data());
    // The first mesh has no materials, so the content would be the same for a null pointer; the
    // clone must still give it an array.
    EXPECT_NE(clone->meshes[0].materials, nullptr);
}

TEST_P(EachLayout, BlockCopyFitsTheStatedSizeAndOutlivesItsSource) {
    EXPECT_EQ(GetFrameByteSize(*frame), content.size());
    // The stated size counts the matrices, but the block doesn't hold them: it keeps pointing into
    // the store, so their 32 floats, 128 bytes, come off.
    std::vector<char> block(GetFrameByteSize(*frame) - matrices.front().size() * sizeof(float));
    CopyFrameInto(block.data(), *frame);
    frame.reset();
    EXPECT_EQ(FrameContent::Of(reinterpret_cast<const S3DFrame*>(block.data())), content);
}

TEST_P(EachLayout, CacheFileGivesTheFrameBackAndHoldsNoAddress) {
    WriteCache(model, *frame);
    const std::string file = folder.Read("v1.0/car.cache");
    EXPECT_EQ(file.size(), sizeof(S3DCacheHeader) + content.size());
    // Only the model and its cache may be in the folder, so writing leaves no other file behind.
    EXPECT_EQ(platform::ListFolder(folder.Path("v1.0"))->size(), 2u);

    const FramePtr reread = Reread();
    ASSERT_TRUE(reread);
    EXPECT_EQ(FrameContent::Of(reread.get()), content);
    // The reread frame lives at other addresses than the first, which is still alive, so any
    // address written to the file would make the two files differ.
    WriteCache(model, *reread);
    EXPECT_EQ(folder.Read("v1.0/car.cache"), file);
}

TEST_P(EachLayout, TruncatedCacheFileIsRefused) {
    WriteCache(model, *frame);
    const std::string file = folder.Read("v1.0/car.cache");
    // Steps of 37 bytes start with the empty file and stop short of the whole one.
    for (std::size_t size = 0; size < file.size(); size += 37) {
        folder.Write("v1.0/car.cache", file.substr(0, size));
        EXPECT_FALSE(Reread()) << size;
    }
    // A refused read must leave nothing in the store: the one entry is the sample's own.
    EXPECT_EQ(matrices.size(), 1u);
}

TEST_P(EachLayout, CacheFileThatWouldMisleadTheHostIsRefused) {
    // Each entry breaks one rule of a valid sample: a name or path without a terminator, a
    // material 2 where there are two, a transparency texture 0 where there are none, groups of 1 +
    // 1 triangles in a mesh of 3, or a current frame 2 of two.
    void (*const damages[])(S3DFrame&) = {
        [](S3DFrame& f) { std::fill(std::begin(f.cameras[2].name), std::end(f.cameras[2].name), 'x'); },
        [](S3DFrame& f) { std::fill_n(f.meshes[1].diffuseTextures->path, kS3DTextCapacity, u'x'); },
        [](S3DFrame& f) { f.lights->type = static_cast<S3DLightType>(3); },
        [](S3DFrame& f) { f.meshes[1].groups[1].material = 2; },
        [](S3DFrame& f) { f.meshes[1].groups[1].transparencyTexture = 0; },
        [](S3DFrame& f) { f.meshes[1].groups[1].triangleCount = 1; },
        [](S3DFrame& f) { f.meshes[0].materialCount = 0xFFFF'FFFF; },
        [](S3DFrame& f) {
            // The indexed layout gets vertex 4 where the last is 3; the other, which has no
            // indices, gets a vertex count without vertices.
            f.meshes[1].indices ? f.meshes[1].indices[2].indices[1] = 4 : f.meshes[1].vertexCount = 1;
        },
        [](S3DFrame& f) { f.textPoints->currentFrame = 2; },
    };
    for (const auto& damage : damages) {
        const FramePtr damaged = MakeSampleFrame(GetParam(), matrices);
        damage(*damaged);
        WriteCache(model, *damaged);
        EXPECT_FALSE(Reread()) << &damage - damages;
    }
}

TEST(CacheFile, NameIsCutOnlyInTheFileNameAndNeverReplacesTheModel) {
    EXPECT_EQ(FormatCachePath("E:\\a.b\\car"), "E:\\a.b\\car.cache");
    EXPECT_EQ(FormatCachePath("a/car.v2.fbx"), "a/car.v2.cache");
    // With the six characters of the extension the name would have 255, which is already too long
    // and gives an empty path.
    EXPECT_EQ(FormatCachePath(std::string(249, 'a')), "");

    const test::TempFolder folder;
    // This model's own path is also its cache path, so writing must leave it alone.
    WriteCache(folder.Write("car.cache", "model"), S3DFrame{});
    EXPECT_EQ(folder.Read("car.cache"), "model");
}

TEST(Frame, EmptyOneIs1032BytesAndItsBlockCopyHasNoLights) {
    EXPECT_EQ(GetFrameByteSize(S3DFrame{}), 1032u);
    S3DFrame block;
    CopyFrameInto(&block, S3DFrame{});
    EXPECT_EQ(block.lights, nullptr);
    // With no meshes the pointer still isn't null, unlike the lights: it points to the end of the
    // frame, where the arrays would begin.
    EXPECT_EQ(static_cast<void*>(block.meshes), &block + 1);
}

TEST(Frame, StubsHoldOneTriangleAndAreFreedByTheirOwnFunction) {
    // The stubs come as plain pointers that nothing else frees, so each goes back to the function
    // of its layout below.
    S3DFrame* groups = CreateStubFrameGroups();
    S3DFrame* indexed = CreateStubFrameIndexed();
    EXPECT_EQ(GetFrameByteSize(*groups), 1032u + 448 + 32 + 156);
    EXPECT_EQ(indexed->meshes->indices->indices[2], 2u);
    EXPECT_EQ(indexed->meshes->groups->triangles, nullptr);
    EXPECT_TRUE(FreeFrameGroups(groups));
    EXPECT_TRUE(FreeFrameIndexed(indexed));
    EXPECT_FALSE(FreeFrameGroups(nullptr));
}

TEST(EngineErrors, UnknownCodesShareOneText) {
    EXPECT_EQ(std::u16string_view{GetW3DErrorText(6)}, u"W3DERR_OUTOFMEMORY, Run out of system memory.\n");
    EXPECT_EQ(std::u16string_view{GetW3DErrorText(7)}, u"Unknown error.\n");
    EXPECT_EQ(std::u16string_view{GetW3DErrorText(0xFFFF'FFFF)}, u"Unknown error.\n");
}

TEST(TexturePaths, KeepOnlyTheFileName) {
    for (const char16_t* file : {u"D:\\art\\wood.tga", u"../../wood.tga", u"D:wood.tga", u"wood.tga"}) {
        EXPECT_EQ(ResolveTexturePath(u"scenes/car.fbx", file), u"scenes/wood.tga");
    }
}

// The field must hold what the file name of the whole path, converted, cut to fit, would give: with drives
// before characters of every length, malformed bytes, and cuts through a character of two units.
TEST(TexturePaths, AFieldTakesTheFileNameOfAPathOfAnyLength) {
    const std::string smile = "\xF0\x9F\x98\x80";
    std::string smiles;
    // Each smile takes four bytes in UTF-8 and two units in UTF-16. One letter before them shifts
    // every pair by a unit, so with and without it, a cut at a fixed length falls once between
    // pairs and once inside one.
    for (int i = 0; i < 200; ++i) {
        smiles += smile;
    }
    const std::string paths[] = {
        "D:\\art\\wood.tga",
        "../../wood.tga",
        "D:wood.tga",
        "wood.tga",
        "art/D:wood.tga",
        "\xC3\xA9:wood.tga",
        "\xC3:wood.tga",
        smile + ":wood.tga",
        "::wood.tga",
        "art\\",
        "D:",
        "\xF0\x9F:wood.tga",
        "art\\" + std::string(300, 'w'),
        "D:" + std::string(300, 'w'),
        "art/" + smiles,
        "a" + smiles,
        "D:" + smiles,
        "D:a" + smiles,
        "\xE2\x82" + smiles,
    };
    for (const std::string& path : paths) {
        char16_t expected[kS3DTextCapacity];
        SetText(expected, ResolveTexturePath(u"", platform::ToUtf16(path)));
        char16_t field[kS3DTextCapacity];
        // The filler shows up any unit left unwritten, as the whole field is compared, not just
        // the text up to its terminator.
        std::fill(std::begin(field), std::end(field), u'#');
        SetTextureFileName(field, path);
        EXPECT_TRUE(std::equal(std::begin(field), std::end(field), std::begin(expected))) << path;
    }
}

}  // namespace
}  // namespace zntkit::loader
