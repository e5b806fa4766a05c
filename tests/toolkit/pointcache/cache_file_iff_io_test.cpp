/*
 * Checks the binary channel files of a point cache: writing and appending blocks, finding them by
 * time and channel, and failing without leaving a file open. A file is a header followed by
 * blocks, each with a time and then pairs of channel name and data. Reading goes the same way:
 * seek a block, find a channel in it, read the size, then read the data. Expected bytes come from
 * the shared builders, so the writer is compared with something other than the reader.
 */
#include "toolkit/pointcache/cache_file_iff_io.h"

#include <gmock/gmock.h>

#include <numeric>

#include "tests/support/point_cache_builder.h"
#include "tests/support/temp_folder.h"

namespace zntkit::test {
namespace {

using awString::IString;
using Mode = awCacheFileIO::Mode;

struct ChannelFileTest : testing::Test {
    // Replaces the file's content on each call and opens it with the shared reader, so a test can
    // try several contents in a row.
    bool Open(const std::string& bytes) {
        folder.Write("ä.mc", bytes);
        return reader.Open(path);
    }

    TempFolder folder;
    // The folder must be declared before the path, which is made from it. The non-ASCII file name
    // also takes the path through its conversion from UTF-8.
    IString path = awString::fromUtf8(folder.Path("ä.mc").c_str());
    awCacheFileIffIO reader{Mode::kRead};
};

TEST_F(ChannelFileTest, ReadsWhatWasWrittenAndAppended) {
    std::vector<double> doubles(1500);
    // The values are -0.25, 0.75, 1.75 and so on, which doubles hold exactly, so they can be
    // compared for equality later.
    std::iota(doubles.begin(), doubles.end(), -0.25);
    const float floats[] = {1.5, -2, 3};

    awCacheFileIffIO writer(Mode::kWrite);
    ASSERT_TRUE(writer.Open(path) && writer.WriteHeader(u"0.1", -250, 500));
    // Within a block the time comes first, and each name directly before its data. Vector arrays
    // are counted in vectors, so 500 of them use up the same 1500 doubles.
    EXPECT_TRUE(writer.BeginBlock() == FlibCode::kOk && writer.WriteTime(-250) &&
                writer.WriteChannelName(u"wéights") && writer.WriteDoubleArray(doubles.data(), 1500) &&
                writer.WriteChannelName(u"") && writer.WriteDoubleVectorArray(doubles.data(), 500) &&
                writer.EndBlock() == FlibCode::kOk);
    writer.Close();
    // The update mode keeps what is there and adds its block after the last one. The header
    // already names 500 as the end, so it needs no change.
    awCacheFileIffIO updater(Mode::kUpdate);
    EXPECT_TRUE(updater.Open(path) && updater.BeginBlock() == FlibCode::kOk && updater.WriteTime(500) &&
                updater.WriteChannelName(u"cloth") && updater.WriteFloatVectorArray(floats, 1) &&
                updater.EndBlock() == FlibCode::kOk);
    updater.Close();
    EXPECT_EQ(folder.Read("ä.mc"), McHeader(-250, 500) +
                                       McBlock(-250, McSample("wéights", doubles, "DoubleArray") +
                                                         McSample("", doubles, "DoubleVectorArray")) +
                                       McBlock(500, McSample("cloth", {1.5, -2, 3})));

    ASSERT_TRUE(reader.Open(path));
    EXPECT_EQ(reader.GetVersion(), u"0.1");
    EXPECT_EQ(reader.GetStartTime(), -250);
    CacheTime found = 0;
    float point[3] = {};
    ASSERT_TRUE(reader.SeekBlockAtTime(500, found) && reader.FindChannel(u"cloth"));
    // The size has to be read between finding the channel and reading its data, and evaluating it
    // as the argument does just that.
    EXPECT_TRUE(reader.ReadFloatVectorArray(point, reader.ReadSize()));
    EXPECT_THAT(point, testing::ElementsAreArray(floats));
    // 0 lies between the stored times -250 and 500, but a block is found only at its exact time.
    EXPECT_FALSE(reader.SeekBlockAtTime(0, found));

    IString name = u"stale";
    std::vector<double> read(1500);
    ASSERT_TRUE(reader.SeekBlockAtTime(-250, found) && reader.FindChannel(u"wéights"));
    // A count of 1499 for 1500 stored values is refused. The reader can still go on to the next
    // channel's name after that.
    EXPECT_FALSE(reader.ReadDoubleArray(read.data(), reader.ReadSize() - 1));
    // The second channel has an empty name, which must replace "stale" and still count as a
    // successful read.
    EXPECT_TRUE(reader.ReadChannelName(name) && name.isEmpty());
    EXPECT_TRUE(reader.ReadDoubleVectorArray(read.data(), reader.ReadSize()));
    EXPECT_EQ(read, doubles);
    // The block has no third channel, so the name read fails and does not run on into the next
    // block.
    EXPECT_FALSE(reader.ReadChannelName(name));
}

TEST_F(ChannelFileTest, ABadHeaderLeavesNoFileOpen) {
    const std::string times = IffChunk("STIM", BigEndian(0)) + IffChunk("ETIM", BigEndian(1));
    // The three contents are a block with no header before it, a header group with nothing but its
    // two times, and a header cut off after 47 bytes. The same reader takes them in turn, so each
    // failure must leave it ready for another Open.
    for (const std::string& bytes : {McBlock(0, ""), IffGroup("CACH", times), McHeader().substr(0, 47)}) {
        EXPECT_FALSE(Open(bytes));
        EXPECT_FALSE(reader.IsOpen());
    }
    EXPECT_FALSE(reader.Open(u""));
}

TEST_F(ChannelFileTest, SeekingPassesForeignGroupsAndBlocksWithoutATime) {
    // The wanted 250 is last, behind a block for another time, a group of another type and a block
    // without a time.
    ASSERT_TRUE(
        Open(McHeader() + McBlock(500, "") + IffGroup("NOTE", "") + McBlock({}, "") + McBlock(250, "")));
    CacheTime found = 0;
    EXPECT_TRUE(reader.SeekBlockAtTime(250, found));
    // The block for 500 stands before the one just found, so seeking must also work backwards.
    EXPECT_TRUE(reader.SeekBlockAtTime(500, found));
    EXPECT_EQ(found, 500);
}

TEST_F(ChannelFileTest, AWriteThatFailsSaysSo) {
    // Nothing is open yet, so the write fails. Further down a file is open, but in read mode, and
    // the header is refused too.
    EXPECT_FALSE(reader.WriteTime(0));
    ASSERT_TRUE(Open(McHeader()));
    EXPECT_FALSE(reader.WriteHeader(u"0.1", 0, 1));
}

}  // namespace
}  // namespace zntkit::test
