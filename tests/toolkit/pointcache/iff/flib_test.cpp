/*
 * Checks the IFF reader and writer on byte strings assembled by the builder helpers. Reading tests
 * put bytes into one file through Given and mostly compare the text that Outline makes by walking
 * all groups and chunks. Writing tests go through awIffFile and compare the finished bytes, or
 * read them back. The fixture's iff member owns the open file, so a FlibFile pointer is good until
 * the next Open or Given.
 */
#include <gtest/gtest.h>

#include <thread>

#include "tests/support/point_cache_builder.h"
#include "tests/support/temp_folder.h"
#include "toolkit/pointcache/iff/flib_read.h"
#include "toolkit/pointcache/iff/iff_file.h"

namespace zntkit::test {
namespace {

using enum FlibCode;

// Spells an id as its four characters, since the first one sits in the highest byte.
std::string TextOf(awIffId id) {
    return BigEndian(id.value());
}

struct FlibTest : testing::Test {
    // The old file is closed first because the same path is opened again, perhaps for writing.
    // When opening fails the result is null, and the reason is left in FlibLastError.
    FlibFile* Open(const char* mode) {
        iff.close();
        iff.adopt(FlibOpen(folder.Path("file.iff").c_str(), mode));
        return iff.file();
    }

    FlibFile* Given(const std::string& bytes) {
        // Closed before the bytes are replaced, so that an open writer cannot add its own data
        // afterwards.
        iff.close();
        folder.Write("file.iff", bytes);
        return Open("r");
    }

    // The chunks of a file as "TYPE(TAG:size ...)", up to the first error, which shows as "!code".
    static std::string Outline(FlibFile* file) {
        std::string text;
        FlibCode code = kOk;
        while (code == kOk) {
            awIffId id;
            std::uint32_t size = 0;
            // Entering is tried first; kPlainChunk says that the next item is a chunk and not a
            // group, and it is then read as one.
            code = FlibEnterGroup(file, nullptr, &id);
            if (code == kOk) {
                text += TextOf(id) + "(" + Outline(file);
                // The nested call returns its error as text only, so code is still kOk here.
                // Stopping at the mark keeps the bracket open and shows how deep the fault was, as
                // in "AAAA(!14".
                if (text.find('!') != text.npos) return text;
                text += ")";
                code = FlibLeaveGroup(file);
            } else if (code == kPlainChunk) {
                FlibGetChunk(file, &id, &size);
                text += TextOf(id) + ":" + std::to_string(size) + " ";
                code = FlibEndChunk(file);
            }
        }
        // kEnd closes a group as well as the file, and is the one code that counts as a normal
        // finish.
        return code == kEnd ? text : text + "!" + std::to_string(static_cast<int>(code));
    }

    TempFolder folder;
    awIffFile iff;
};

TEST_F(FlibTest, ReadsSoundStructuresAndNamesTheFaultOfOthers) {
    const std::string odd = "12345";
    const std::string last = IffChunk("LAST", "");
    const std::string gend = IffHeader("GEND", 0);
    // The text before the mark shows what could still be read. A chunk "12" padded to 2 bytes
    // inside a FOR4, which pads to 4, is listed as DATA:2 and fails with 16 only after that.
    // Special sizes appear as plain decimals, so 2147483649 is 0x80000001.
    const std::pair<std::string, std::string> rows[] = {
        {IffGroup("AAAA", "") + IffGroup("BBBB", last), "AAAA()BBBB(LAST:0 )"},
        {IffGroup("AAAA", IffChunk("DATA", odd, 2) + last, "FORM"), "AAAA(DATA:5 LAST:0 )"},
        {IffGroup("AAAA", IffGroup("BBBB", IffChunk("DATA", odd) + last, "FORM")),
         "AAAA(BBBB(DATA:5 LAST:0 ))"},
        {IffGroup("AAAA", IffChunk("DATA", "123456789", 8) + last, "FOR8"), "AAAA(DATA:9 LAST:0 )"},
        {IffGroup("AAAA", IffGroup("BBBB", "", "PRO4"), "LIS4"), "AAAA(BBBB())"},
        {IffHeader("FOR4", 0) + "AAAA" + last + gend + IffGroup("BBBB", ""), "AAAA(LAST:0 )BBBB()"},
        {IffHeader("FOR4", kIffPendingSize) + "AAAA" + last, "AAAA(LAST:0 )"},
        {IffGroup("AAAA", IffHeader("FRAM", 0) + "123456" + IffHeader("GRUP", 0) + "12", "FORM"),
         "AAAA(FRAM:6 GRUP:2 )"},
        {last, "!12"},
        {IffGroup("AAAA", "", "PRO4"), "!12"},
        {IffGroup("AAAA", "", "FORX"), "!12"},
        {IffHeader("FOR4", 0x80000004) + "AAAA", "!12"},
        {IffGroup("AAAA", "", "FOR2"), "!34"},
        {IffChunk("FOR4", "AA"), "!13"},
        {IffHeader("FOR4", 0x7FFFFF00) + "AAAA", "!16"},
        {IffGroup("AAAA", IffGroup("BBBB", "", "PROP")), "AAAA(!14"},
        {IffGroup("AAAA", "1234"), "AAAA(!5"},
        {IffGroup("AAAA", IffChunk("INCL", "")), "AAAA(!10"},
        {IffGroup("AAAA", gend + last), "AAAA(!19"},
        {IffGroup("AAAA", IffHeader("DATA", 4)) + last, "AAAA(!16"},
        {IffHeader("FOR4", 0) + "AAAA" + IffHeader("DATA", 0x7FFFFF00), "AAAA(!16"},
        {IffGroup("AAAA", IffChunk("DATA", "12", 2)) + last, "AAAA(DATA:2 !16"},
        {IffGroup("AAAA", IffHeader("DATA", kIffPendingSize)), "AAAA(DATA:2147483649 !27"},
        {IffGroup("AAAA", IffHeader("DATA", kIffStreamedSize) + "1234"), "AAAA(DATA:2147483650 !15"},
    };
    // Each row replaces the file and starts again at its first byte.
    for (const auto& [bytes, outline] : rows) {
        EXPECT_EQ(Outline(Given(bytes)), outline);
    }
}

TEST_F(FlibTest, LeavesAGroupThatWasWrittenToAPipe) {
    const std::string group = IffHeader("FOR4", kIffStreamedSize) + "AAAA";
    const std::string gend = IffHeader("GEND", 0);
    // Two nested groups and a chunk, none with a known size. The chunk's data begins with the
    // letters EOVC, which must not be taken for the end marker; the real one follows with its
    // proper size. Leaving the outer group has to pass both GEND marks and stop right before NEXT.
    FlibFile* file = Given(group + group + IffHeader("DATA", kIffStreamedSize) + "EOVC1234" +
                           IffHeader("EOVC", kIffUnknownSize) + gend + gend + IffGroup("NEXT", ""));
    ASSERT_EQ(FlibEnterGroup(file, nullptr, nullptr), kOk);
    EXPECT_EQ(FlibLeaveGroup(file), kOk);
    EXPECT_EQ(Outline(file), "NEXT()");
}

TEST_F(FlibTest, NestingIsBounded) {
    std::string bytes;
    // None of these groups is ever closed, so leaving the first means looking through all those
    // inside it. The depth must end in an error and not in an exhausted stack.
    for (int i = 0; i < 100'000; ++i) {
        bytes += IffHeader("FOR4", 0) + "DEEP";
    }
    FlibFile* file = Given(bytes);
    ASSERT_EQ(FlibEnterGroup(file, nullptr, nullptr), kOk);
    EXPECT_EQ(FlibLeaveGroup(file), kBadSize);
}

TEST_F(FlibTest, ReadsStayInsideTheCurrentChunk) {
    FlibFile* file =
        Given(IffGroup("AAAA", IffChunk("NONE", "") + IffChunk("TEXT", "ab\ncde") + IffChunk("LAST", "z")));
    awIffId tag;
    char line[8];
    // A whole chunk can be read only inside a group.
    EXPECT_FALSE(FlibReadChunk(file, &tag, nullptr));
    EXPECT_EQ(FlibLastError(), kWholeChunkAtTopLevel);
    ASSERT_EQ(FlibEnterGroup(file, nullptr, nullptr), kOk);
    EXPECT_FALSE(FlibReadChunk(file, &tag, nullptr));
    // The chunk is empty, so there is no data to point to, but its tag is still reported.
    EXPECT_EQ(tag, "NONE");

    ASSERT_EQ(FlibGetChunk(file, nullptr, nullptr), kOk);
    EXPECT_STREQ(FlibReadLine(file, line, sizeof line), "ab\n");
    // Room for two characters means one letter and the terminator.
    EXPECT_STREQ(FlibReadLine(file, line, 2), "c");
    // Eight bytes are asked for and "de" is left. The read delivers those two and reports the
    // chunk's end, without running on into LAST.
    EXPECT_EQ(FlibRead(file, line, sizeof line), 2U);
    EXPECT_EQ(FlibLastError(), kPastChunkEnd);
    // Puts the "e" back, so the next line starts with it.
    EXPECT_EQ(FlibUnread(file, 1), 1U);
    EXPECT_STREQ(FlibReadLine(file, line, sizeof line), "e");
    EXPECT_EQ(FlibEndChunk(file), kOk);
    EXPECT_EQ(*FlibReadChunk(file, &tag, nullptr), std::byte{'z'});
}

TEST_F(FlibTest, RefusesToOpenWhatCannotBeRead) {
    EXPECT_FALSE(Open("a"));
    EXPECT_EQ(FlibLastError(), kBadOpenArguments);
    EXPECT_FALSE(Given(""));
    EXPECT_FALSE(FlibOpen(folder.Path().c_str(), "r"));
    // The last error belongs to a thread. This failure elsewhere, and closing null, must leave the
    // kSystem from opening the folder in place.
    std::thread([] { FlibOpen(nullptr, "r"); }).join();
    EXPECT_EQ(FlibClose(nullptr), 0);
    EXPECT_EQ(FlibLastError(), kSystem);
}

TEST_F(FlibTest, WritesTheSameThroughAnyBufferAndClosesWhatIsOpen) {
    // A buffer of 5 cannot hold even one 8-byte header, and 40 cannot hold the whole file. Sizes
    // that become known late must still reach headers that have already left the buffer.
    for (const std::uint32_t capacity : {0U, 5U, 16U, 40U, kFlibWriteBufferSize}) {
        ASSERT_EQ(FlibSetWriteBuffer(Open("w"), capacity), kOk);
        iff.beginGroup(kIffFOR4, "AAAA");
        iff.writeChunk("NONE", 0, nullptr);
        iff.writeChunk("DATA", 5, "12345");
        iff.beginGroup(kIffFORM, "BBBB");
        iff.beginChunk("TEXT");
        iff.writeString("ab");
        // The chunk and both groups are still open; closing has to end them from the inside out
        // and fill in their sizes.
        EXPECT_EQ(iff.close(), 0);
        EXPECT_EQ(folder.Read("file.iff"),
                  IffGroup("AAAA", IffChunk("NONE", "") + IffChunk("DATA", "12345") +
                                       IffGroup("BBBB", IffChunk("TEXT", {"ab", 3}), "FORM")));
    }
    // Nothing is open any more, so a second close reports failure.
    EXPECT_EQ(iff.close(), -1);
}

TEST_F(FlibTest, ReadsBackEveryAlignmentThatItWrites) {
    FlibFile* file = Open("w+");
    // Five bytes of text need 1, 7 or 3 bytes of padding in FORM, FOR8 and FOR4. Going back to
    // FORM after FOR8 checks that the wider alignment ends with its group.
    for (const awIffId tag : {kIffFORM, kIffFOR8, kIffFORM, kIffFOR4}) {
        iff.beginGroup(tag, tag);
        iff.beginChunk("TEXT");
        iff.writeString("1234");
        iff.endChunk();
        iff.writeChunk("DATA", 1, "1");
        ASSERT_EQ(iff.endGroup(), kOk);
    }
    ASSERT_EQ(FlibSeek(file, 0, FlibWhence::kStart), kOk);
    EXPECT_EQ(Outline(file),
              "FORM(TEXT:5 DATA:1 )FOR8(TEXT:5 DATA:1 )FORM(TEXT:5 DATA:1 )FOR4(TEXT:5 DATA:1 )");
}

TEST_F(FlibTest, RefusesToWriteWhatCouldNotBeRead) {
    FlibFile* file = Open("w");
    EXPECT_EQ(iff.writeChunk("DATA", 1, "1"), kNotAllowedAtTopLevel);
    EXPECT_EQ(iff.beginGroup(kIffFOR4, "\x80___"), kBadGroupType);
    ASSERT_EQ(iff.beginGroup(kIffFOR4, "AAAA"), kOk);
    // A refused call must leave the open group usable, as the later calls build on it.
    EXPECT_EQ(iff.beginGroup(kIffPRO4, "BBBB"), kPropOutsideList);
    EXPECT_EQ(iff.writeChunk("DATA", kIffUnknownSize, ""), kBadSize);
    EXPECT_EQ(iff.beginChunk("DATA", 0x7FFFFFFF), kPastChunkEnd);
    ASSERT_EQ(iff.beginChunk("DATA", 2), kOk);
    // Three bytes do not fit the declared two, so none are written. The chunk then ends short of
    // its size, which is an error as well.
    EXPECT_EQ(FlibWrite(file, "123", 3), 0U);
    EXPECT_EQ(iff.endChunk(), kBadSize);
}

}  // namespace
}  // namespace zntkit::test
