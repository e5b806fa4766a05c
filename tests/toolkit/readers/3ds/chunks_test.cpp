/*
 * Checks the chunk layer of the 3DS reader: the error stack, the file table, the primitive
 * readers, the tag catalogue and the chunk tree. Most tests build a scene as bytes, load it
 * through the fixture, look chunks up by tag and ask for their data, which is read from the file
 * on demand. Errors collect in the shared context, so the tests compare what was pushed and in
 * which order.
 */
#include "tests/toolkit/readers/3ds/database_fixture.h"
#include "toolkit/readers/3ds/chunks/catalogue.h"
#include "toolkit/readers/3ds/chunks/primitives.h"

namespace zntkit::test::studio {
namespace {

using enum FtkError;
using testing::ElementsAre;
using Chunks = DatabaseTest;

constexpr FtkTag kUnlisted{0x1234};

// Follows the sibling links, so the result shows the order of the direct children.
std::vector<FtkTag> ChildTags(const FtkChunk& parent) {
    std::vector<FtkTag> tags;
    for (const FtkChunk* child = parent.children.get(); child; child = child->sibling.get())
        tags.push_back(child->tag);
    return tags;
}

TEST_F(Chunks, ErrorStackKeepsTheFirstErrorsAndMarksOverflow) {
    // Pushing the code for no error must leave the stack empty.
    FtkPushError(context, NO_ERRORS);
    EXPECT_FALSE(FtkErrorPending(context));
    EXPECT_EQ(FtkBoundedLength(context, std::string(31, 'x'), 30), 31u);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(FtkBoundedLength(context, std::string(32, 'x'), 30), 0u);
    EXPECT_EQ(Errors(), std::vector(20, ERR_STRING_TOO_LONG));
    // The stack holds 20 entries and is full. One more replaces the last by N_ERRORS, so the
    // earlier errors remain and the loss is visible.
    FtkPushError(context, ERR_NO_MEM);
    EXPECT_EQ(Errors()[18], ERR_STRING_TOO_LONG);
    EXPECT_EQ(Errors()[19], N_ERRORS);
    EXPECT_STREQ(FtkErrorText(FtkError{20}), "Unknown error code was encountered");
}

TEST_F(Chunks, FileTableSharesFilesReusesSlotsAndFillsUp) {
    const std::string path = folder.Write("0", "x");
    // The order of the mode letters does not matter, and the same file in the same mode shares one
    // entry. The loop below can therefore fill the other slots exactly.
    EXPECT_EQ(FtkOpenFile(context, path, "rb"), FtkOpenFile(context, path, "br"));
    for (int i = 1; i < kFtkMaxOpenFiles; ++i)
        ASSERT_TRUE(FtkOpenFile(context, folder.Path(std::to_string(i)), "wb"));
    EXPECT_FALSE(FtkOpenFile(context, folder.Path("more"), "wb"));
    EXPECT_THAT(Errors(), ElementsAre(ERR_TOO_MANY_FILES));

    context.errors.Clear();
    FtkCloseFile(context, FtkFileByIndex(context, 7));
    EXPECT_FALSE(FtkIsFileIndexValid(context, 7));
    // A slot is free again, so this fails because of the mode. It must not use up the slot, which
    // the next file gets.
    EXPECT_FALSE(FtkOpenFile(context, path, "a"));
    EXPECT_THAT(Errors(), ElementsAre(ERR_INIT_FAILED));
    context.errors.Clear();
    EXPECT_EQ(FtkOpenFile(context, folder.Path("more"), "wb")->GetIndex(), 7);
}

TEST_F(Chunks, DatabaseOutlivesARewriteOfItsFile) {
    ASSERT_TRUE(Load(SceneFile(Chunk(MASTER_SCALE, 2.0f) + Chunk(kUnlisted, std::string(20'000, 'x')) +
                               Chunk(RAY_BIAS, 1.0f))));
    FtkFile* old = FtkCurrentFile(context);
    // The loaded database still needs the old content. It is kept under another name, while the
    // original path starts out empty.
    FtkFile* rewritten = FtkOpenFile(context, folder.Path("scene.3ds"), "wb");
    ASSERT_TRUE(rewritten);
    EXPECT_EQ(folder.Read("scene.3ds"), "");
    EXPECT_EQ(FtkTakeChunkData<float>(context, Find(MASTER_SCALE)), 2.0f);

    FtkDatabase unloaded(context);
    // A file that is being written cannot serve as a source, so no tree comes of it.
    FtkCreateDatabase(*rewritten, unloaded);
    EXPECT_FALSE(unloaded.top);

    const std::string aside = old->GetName();
    EXPECT_TRUE(platform::IsRegularFile(aside));
    // Closing the old file is what removes the copy set aside.
    FtkCloseFile(context, old);
    EXPECT_FALSE(platform::IsRegularFile(aside));
    EXPECT_FALSE(FtkErrorPending(context));
}

TEST_F(Chunks, PrimitivesTakeExactlyTheirBytes) {
    // Text adds a terminator, so "abc" with its seven fillers takes up the whole field of 11. The
    // flags 0x09 have bits 0 and 3 set, which announce tension and ease_to; the other values are
    // not in the file and read as 0.
    Open(Pack(std::string("\x01\x02"), Text("ten chars!"), Text("abc"), std::string(7, 'x'), 5, Word{0x09},
              0.5f, 0.25f, Word{7}));
    EXPECT_EQ(FtkReadWord(context), 0x0201);
    EXPECT_EQ(FtkReadNewString(context, 10), "ten chars!");
    EXPECT_EQ(FtkReadFixedString(context, 11), "abc");
    const FtkKey key = FtkReadKeyHeader(context);
    EXPECT_THAT((std::array{key.tension, key.continuity, key.bias, key.ease_to, key.ease_from}),
                ElementsAre(0.5f, 0, 0, 0.25f, 0));
    EXPECT_FALSE(FtkErrorPending(context));
    // One word is left. The first corner becomes 7, the others keep their defaults of 1 and 2, and
    // the short read is reported.
    EXPECT_THAT(FtkReadFace(context).vertices, ElementsAre(7, 1, 2));
    EXPECT_THAT(Errors(), ElementsAre(ERR_READING_FILE));
}

TEST_F(Chunks, CatalogueNamesEveryKnownTag) {
    int named = 0;
    for (int tag = 0; tag <= 0xFFFF; ++tag)
        named += std::string_view(FtkChunkTagName(static_cast<FtkTag>(tag))) != "UNKNOWN_CHUNK";
    // The number has to be changed along with the catalogue.
    EXPECT_EQ(named, 589);
    EXPECT_STREQ(FtkChunkTagName(FtkTag{0x4120}), "FACE_ARRAY");
    // The blank at the end is part of the name.
    EXPECT_STREQ(FtkChunkTagName(C_AUTO_WELD), "C_AUTO_WELD ");
}

// A prefix that disagreed with its layout would lose the children or read them as data.
TEST_F(Chunks, EveryPrefixIsAsLongAsItsData) {
    for (int value = 0; value <= 0xFFFF; ++value) {
        const FtkChunkInfo& info = FtkGetChunkInfo(static_cast<FtkTag>(value));
        // Tags without children have no prefix to skip, and the raw layout has no data of its own
        // to compare with.
        if (!info.prefix.has_children || info.layout == &kFtkRawLayout) continue;
        FtkChunk chunk(info.tag);
        chunk.length = 100;
        // Zero bytes make every count 0 and every string empty, so both ways of reading see the
        // shortest form.
        Open(std::string(100, '\0'));
        ASSERT_TRUE(FtkSkipChunkPrefix(context, chunk));
        const std::uint64_t prefix_size = FtkTell(context);
        // The layout reads the same bytes again from the start, and both have to stop at the same
        // place.
        FtkSeek(context, 0);
        EXPECT_EQ(info.layout->read(context, 100).type(), FtkInitChunkData(chunk).type()) << info.name;
        EXPECT_EQ(FtkTell(context), prefix_size) << info.name;
    }
}

TEST_F(Chunks, DataFollowsTheLayoutOfItsTag) {
    ASSERT_TRUE(Load(SceneFile(
        Chunk(VIEW_TOP, 9.0f, Point{1, 2, 3}) + Chunk(kUnlisted, 1) + Chunk(PARENT_NAME, Text("x")) +
        Chunk(DUMMY) + Chunk(SMOOTH_GROUP, std::vector<Dword>(65'546)) +
        Track<std::string>(MORPH_TRACK_TAG, {{1, Text("ten chars!")}, {2, Text("b")}}) +
        Chunk(VIEWPORT_DATA, std::array<Word, 7>{}, std::array<float, 6>{}, Text("Cam"),
              std::string(7, 'x')))));
    EXPECT_THAT(FtkTakeChunkData<FtkOrthoView>(context, Find(VIEW_TOP)).target, ElementsAre(1, 2, 3));
    EXPECT_EQ(FtkTakeChunkData<FtkBytes>(context, Find(kUnlisted)).size(), 4u);
    // A chunk without a value is no error, as the check at the end confirms.
    EXPECT_FALSE(FtkReadChunkData(context, *Find(PARENT_NAME)).has_value());
    EXPECT_FALSE(FtkReadChunkData(context, *Find(DUMMY)).has_value());
    // The count is kept in 16 bits, so 65,546 entries come back as 65,546 - 65,536 = 10.
    EXPECT_EQ(FtkTakeChunkData<FtkArray<Dword>>(context, Find(SMOOTH_GROUP)).size(), 10u);
    EXPECT_THAT(FtkTakeChunkData<FtkMorphTrack>(context, Find(MORPH_TRACK_TAG)).values,
                ElementsAre("ten chars!", "b"));
    EXPECT_EQ(FtkTakeChunkData<FtkViewportData>(context, Find(VIEWPORT_DATA)).camera_name, "Cam");
    EXPECT_FALSE(FtkErrorPending(context));
}

TEST_F(Chunks, ExtendedDataKeepsOnlyWhatMakesSense) {
    // A string entry that claims 999 bytes, far more than its chunk has.
    const std::string overlong = Pack(XDATA_STRING, Dword{999});
    ASSERT_TRUE(Load(SceneFile(
        Chunk(XDATA_ENTRY, overlong, Chunk(XDATA_APPNAME, Text("App")), Chunk(FOG), Chunk(XDATA_GROUP)) +
        Chunk(RAY_BIAS, 1.0f))));
    // The bad entry must not hide what follows: reading goes on with RAY_BIAS, and of the entry's
    // children only the application name is kept.
    EXPECT_THAT(ChildTags(*Find(MDATA)), ElementsAre(XDATA_ENTRY, RAY_BIAS));
    EXPECT_THAT(ChildTags(*Find(XDATA_ENTRY)), ElementsAre(XDATA_APPNAME));
    EXPECT_EQ(FtkTakeChunkData<std::string>(context, Find(XDATA_APPNAME)), "App");
}

TEST_F(Chunks, CopyTakesDataFromAFileAndDuplicatesTheRest) {
    ASSERT_TRUE(Load(SceneFile(Chunk(MASTER_SCALE, 2.0f))));
    FtkChunk& section = *Find(MDATA);
    // Loads the value into the chunk, so there is something for the copy to take.
    FtkReadChunkData(context, *Find(MASTER_SCALE));
    FtkInsertChildChunk(section, std::make_unique<FtkChunk>(PARENT_NAME)).data = std::string("made");
    FtkInsertChildChunk(section, std::make_unique<FtkChunk>(MAT_ENTRY));
    FtkInsertChildChunk(section, std::make_unique<FtkChunk>(NAMED_OBJECT));

    const auto copy = FtkCopyChunk(section);
    // The children were added in another order, so it is insertion that puts each in its place.
    EXPECT_THAT(ChildTags(*copy), ElementsAre(MAT_ENTRY, MASTER_SCALE, NAMED_OBJECT, PARENT_NAME));
    // The copy took the loaded value. The original can read it from the file again, which the loop
    // below relies on.
    EXPECT_FALSE(Find(MASTER_SCALE)->data.has_value());
    for (FtkChunk* tree : {copy.get(), &section}) {
        EXPECT_EQ(FtkTakeChunkData<float>(context, FtkFindChunk(tree, MASTER_SCALE)), 2.0f);
        EXPECT_EQ(FtkTakeChunkData<std::string>(context, tree->last_child), "made");
        // This chunk was made in memory and has no file behind it, so taking its data must leave
        // the value in place.
        EXPECT_TRUE(tree->last_child->data.has_value());
    }
    FtkClearChunk(section);
    // Clearing empties the section and turns it into a null chunk, but keeps its place among its
    // siblings.
    EXPECT_THAT(ChildTags(*database.top), ElementsAre(M3D_VERSION, NULL_CHUNK));
}

TEST_F(Chunks, BrokenStructureIsRefused) {
    std::string deep;
    // Every length is right: the outermost covers 5,000 headers and the innermost just its own. So
    // it is the depth that gets refused.
    for (int level = 5'000; level > 0; --level)
        deep += Pack(MDATA, static_cast<Dword>(level * kFtkChunkHeaderSize));
    // Lengths of 0 and 7 are wrong in opposite ways: the first is shorter than the chunk's own
    // header, the second runs one byte past the end of the section.
    for (const std::string& content :
         {Pack(kUnlisted, Dword{0}), Pack(kUnlisted, Dword{7}), Pack(kUnlisted, Dword{0xFFFF'FFFF}),
          std::string(3, 'x'), Chunk(FACE_ARRAY, Word{9}), Chunk(PIVOT, 1.0f), deep}) {
        EXPECT_FALSE(Load(SceneFile(content, Chunk(kUnlisted, std::string(99, '\0')))));
        EXPECT_EQ(FirstError(), ERR_INVALID_CHUNK);
    }
    EXPECT_TRUE(Load(SceneFile(Chunk(NAMED_OBJECT, Text(std::string(16, 'x'))))));
    EXPECT_FALSE(Load(SceneFile(Chunk(NAMED_OBJECT, Text(std::string(17, 'x'))))));
    // One failure leaves several entries, the cause first and then those of the callers it passed
    // through.
    EXPECT_THAT(Errors(), ElementsAre(ERR_READING_FILE, ERR_READING_DATABASE, ERR_READING_DATABASE,
                                      ERR_CREATING_DATABASE));
}

TEST_F(Chunks, DataMayNotReachBeyondItsChunk) {
    for (const std::string& content :
         {Chunk(POINT_ARRAY, Word{2}, Point{}), Chunk(CAM_RANGES, 1.0f),
          Chunk(POS_TRACK_TAG, Word{0}, Dword{0}, Dword{0}, Dword{0xFFFF'FFFF})}) {
        // Loading succeeds because the data is checked when it is read. The next chunk offers 99
        // more bytes, so a reader that watched just the end of the file would take them for data.
        ASSERT_TRUE(Load(SceneFile(content + Chunk(kUnlisted, std::string(99, '\0')))));
        FtkReadChunkData(context, *Find(MDATA)->children);
        EXPECT_EQ(FirstError(), ERR_INVALID_CHUNK);
    }
}

TEST_F(Chunks, LongChainOfSiblingsComesAndGoes) {
    // Each chunk owns its next sibling, so plain nested destruction would go 200,000 calls deep.
    // Building and freeing the chain must both work in a loop.
    EXPECT_TRUE(Load(SceneFile(Pack(std::vector(200'000, Chunk(kUnlisted))))));
}

}  // namespace
}  // namespace zntkit::test::studio
