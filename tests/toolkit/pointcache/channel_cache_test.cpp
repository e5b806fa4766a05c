/*
 * Checks how point caches are read and created, by writing small ones into a temporary folder and
 * reading them back through awCacheFileInterface, or through awCacheFileAccessor where file names
 * and cost are measured. A test usually calls Open with a described content, which writes the
 * files and opens them afresh, and then reads single values with X or ExpectX. Tests built on
 * EveryLayoutTest run four times, for both file layouts with sample caching on and off, and expect
 * the same sample values each time.
 */
#include <gmock/gmock.h>

#include <limits>

#include "tests/support/point_cache_builder.h"
#include "tests/support/temp_folder.h"
#include "toolkit/pointcache/cache_file_accessor.h"
#include "toolkit/pointcache/cache_file_iff_io.h"
#include "toolkit/pointcache/cache_file_interface.h"

namespace zntkit::test {
namespace {

using awString::fromUtf8;
using testing::ElementsAre;
using testing::FloatEq;
using testing::Optional;

// Not linear in time, so that interpolating between the wrong samples shows.
double ValueAt(double time) {
    // Gives 0, 625, 2500, 5625 and 10000 at the times 0, 250, 500, 750 and 1000.
    return time * time / 100;
}

// Each sample is one point whose x follows from its time. Passing {} as the rate leaves it empty
// and so describes an irregular channel; the default declares a sample every 250.
CacheChannel Cloth(std::initializer_list<CacheTime> times, std::optional<CacheTime> rate = 250) {
    CacheChannel channel{"cloth", {}, "FloatVectorArray", rate};
    for (const CacheTime time : times) {
        channel.samples[time] = {ValueAt(time), 1, 2};
    }
    return channel;
}

struct ChannelCacheTest : testing::Test {
    // Builds a new interface each time, so nothing cached by an earlier open reaches the next one.
    // It opens whatever the folder holds at that moment, which lets a test write or damage files
    // by hand first.
    bool Open(bool caching = true) {
        cache = std::make_unique<awCacheFileInterface>();
        if (!cache->OpenRead("cloth", folder.Path("tücher/").c_str())) return false;
        cache->SetSampleCaching(caching);
        return true;
    }

    bool Open(const ChannelCache& content, bool caching = true) {
        content.WriteTo(folder, "tücher/cloth");
        return Open(caching);
    }

    // The count states the one point that is expected. A failed read becomes nullopt, so it cannot
    // be mistaken for a value of 0.
    std::optional<float> X(CacheTime time, std::uint32_t channel = 0) {
        float point[3] = {};
        std::uint32_t count = 1;
        if (!cache->ReadSample(channel, time, point, count)) return std::nullopt;
        return point[0];
    }

    void ExpectX(CacheTime time, double expected) {
        EXPECT_THAT(X(time), Optional(FloatEq(static_cast<float>(expected)))) << "at " << time;
    }

    TempFolder folder;
    // Declared after the folder, so it is destroyed first and lets go of its files before the
    // folder is cleaned up.
    std::unique_ptr<awCacheFileInterface> cache;
};

// Per frame or one file; caching on or off.
struct EveryLayoutTest : ChannelCacheTest, testing::WithParamInterface<std::tuple<bool, bool>> {
    // The first parameter selects one file per frame, the second sample caching.
    bool OpenWith(std::vector<CacheChannel> channels) {
        return Open({std::move(channels), std::get<0>(GetParam())}, std::get<1>(GetParam()));
    }
};
INSTANTIATE_TEST_SUITE_P(Cache, EveryLayoutTest, testing::Combine(testing::Bool(), testing::Bool()));

TEST_P(EveryLayoutTest, InterpolatesAndHoldsTheEndsInBothDirections) {
    ASSERT_TRUE(OpenWith({Cloth({0, 250, 500, 750, 1000})}));
    // Time 100 lies 100/250 = 0.4 of the way from 0 to 250, and 800 lies 50/250 = 0.2 of the way
    // from 750 to 1000. Times outside the range, -50 and 3000, take the nearest end without
    // extrapolating.
    const std::map<CacheTime, double> expected = {
        {-50, ValueAt(0)},     {100, 0.6 * ValueAt(0) + 0.4 * ValueAt(250)},
        {500, ValueAt(500)},   {800, 0.8 * ValueAt(750) + 0.2 * ValueAt(1000)},
        {3000, ValueAt(1000)},
    };
    for (const auto& [time, x] : expected) {
        ExpectX(time, x);
    }
    // Going backwards on the same open cache checks that samples passed on the way forward can be
    // found again.
    for (auto row = expected.rbegin(); row != expected.rend(); ++row) {
        ExpectX(row->first, row->second);
    }
}

TEST_P(EveryLayoutTest, BridgesAMissingSample) {
    ASSERT_TRUE(OpenWith({Cloth({0, 250, 750, 1000})}));
    // The sample at 500 is missing although the rate promises it, so the weights come from the
    // real gap: (400 - 250) / 500 = 0.3. That gives 0.7 * 625 + 0.3 * 5625 = 2125.
    ExpectX(400, 0.7 * ValueAt(250) + 0.3 * ValueAt(750));
    // Jumping to the end first means the gap is met a second time from behind, now exactly at the
    // missing time.
    ExpectX(3000, ValueAt(1000));
    ExpectX(500, 0.5 * ValueAt(250) + 0.5 * ValueAt(750));
}

TEST_P(EveryLayoutTest, ARepairFindsASampleOffTheGrid) {
    // With a rate of 250, the sample at 100 is off the grid and the one at 250 is absent.
    // Interpolating from 0 to 500 would give 500 at time 100 instead of the stored 100.
    ASSERT_TRUE(OpenWith({Cloth({0, 100, 500})}));
    ExpectX(100, ValueAt(100));
}

TEST_P(EveryLayoutTest, FindsTheTimesOfEachIrregularChannel) {
    // A frame file with another base name, holding a cloth sample at 2750. If it were taken for
    // part of this cache, the value at 2700 would be mixed with its zeros.
    folder.Write("tücher/cachFrame11.mc", McHeader() + McBlock(2750, McSample("cloth", {0, 0, 0})));
    const CacheChannel flag{"flag", {{2500, {1, 0, 0}}, {2900, {5, 0, 0}}}, "FloatVectorArray", {}};
    ASSERT_TRUE(OpenWith({Cloth({2500, 2625, 3000}, {}), flag}));
    ExpectX(2625, ValueAt(2625));
    // The neighbours are 2625 and 3000, so the weight is 75 / 375 = 0.2.
    ExpectX(2700, 0.8 * ValueAt(2625) + 0.2 * ValueAt(3000));
    // The flag channel has no sample at 2625, where cloth has one. Its own neighbours count: 1 +
    // (100 / 400) * 4 = 2.
    EXPECT_EQ(X(2600, 1), 2);
}

TEST_P(EveryLayoutTest, ReadsDoublesPastChannelsWithoutSamples) {
    ASSERT_TRUE(OpenWith({{"scalar", {{0, {1}}, {250, {2}}}, "Double"},
                          {"ids", {{0, {1}}, {250, {2}}}, "Int32Array"},
                          {"weights", {{0, {0, 10}}, {250, {4, 20}}}, "DoubleArray"},
                          {"points", {{0, {0, 2, 4}}, {250, {2, 4, 8}}}, "DoubleVectorArray"}}));
    double numbers[3] = {};
    // Time 125 is halfway between the two samples, so each result is a plain mean.
    const auto read = [&](std::uint32_t channel, std::uint32_t count) {
        return cache->ReadSample(channel, 125, numbers, count);
    };
    EXPECT_TRUE(read(2, 2));
    // The third number stays 0, because two values were asked for and no more may be written.
    EXPECT_THAT(numbers, ElementsAre(2, 15, 0));
    EXPECT_TRUE(read(3, 1));
    EXPECT_THAT(numbers, ElementsAre(1, 3, 6));
    // A scalar and an integer array are listed as channels but cannot be read as samples, and
    // index 4 is past the list.
    EXPECT_FALSE(read(0, 1));
    EXPECT_FALSE(read(1, 1));
    EXPECT_FALSE(read(4, 1));
}

TEST_P(EveryLayoutTest, AnotherCountFailsAndIsToldOnlyWithoutCaching) {
    ASSERT_TRUE(OpenWith({Cloth({0, 250})}));
    float points[6] = {};
    std::uint32_t count = 2;
    EXPECT_FALSE(cache->ReadSample(0, 0, points, count));
    // The sample holds one point and two were asked for. Without caching the caller learns the
    // stored count of 1; with caching it gets 0. The refusal must not spoil the correct read that
    // follows.
    EXPECT_EQ(count, std::get<1>(GetParam()) ? 0U : 1U);
    ExpectX(250, ValueAt(250));
}

TEST_F(ChannelCacheTest, LooksChannelsUpByExactNameAndKeepsTheFirstOfTwo) {
    CacheChannel twin = Cloth({0});
    twin.type = "DoubleArray";
    ASSERT_TRUE(Open({{{"Points", {{0, {}}}}, Cloth({0}), twin}}));
    std::uint32_t index = 7;
    awCacheDataType type{};
    EXPECT_FALSE(cache->GetChannelIndex("points", index));
    // A failed lookup leaves the caller's index as it was.
    EXPECT_EQ(index, 7U);
    EXPECT_TRUE(cache->GetChannelIndex("cloth", index));
    EXPECT_TRUE(cache->GetChannelDataType(index, type));
    EXPECT_EQ(type, awCacheDataType::kFloatVectorArray);
    // The second cloth channel was dropped, so the valid indices are 0 and 1.
    EXPECT_FALSE(cache->GetChannelDataType(2, type));
}

TEST_F(ChannelCacheTest, OnlyAOneFileCacheNeedsItsDataToOpen) {
    EXPECT_FALSE(Open());
    folder.Write("tücher/cloth.xml", ChannelCache{{Cloth({0})}}.Xml());
    EXPECT_FALSE(Open());
    folder.Write("tücher/cloth.xml", ChannelCache{{Cloth({0})}, true}.Xml());
    // With a file per frame, the description is enough to open. The absent data shows when a
    // sample is read.
    ASSERT_TRUE(Open());
    EXPECT_FALSE(X(0));
}

TEST_F(ChannelCacheTest, AFrameFileNeedsNoTimeAndMayHoldUnlistedChannels) {
    folder.Write("tücher/cloth.xml", ChannelCache{{Cloth({2500, 2625}, 125)}, true}.Xml());
    // The block carries no time, so it must come from the name: 10 * 250 + 125 = 2625. The
    // stranger channel is not in the description and has to be stepped over.
    folder.Write("tücher/clothFrame10Tick125.mc",
                 McHeader() + McBlock({}, McSample("stranger", {1, 1, 1}) + McSample("cloth", {7, 8, 9})));
    ASSERT_TRUE(Open());
    EXPECT_EQ(X(2625), 7);
}

TEST_F(ChannelCacheTest, ACountThatWrapsToTheChunkSizeIsRefused) {
    ASSERT_TRUE(Open({{Cloth({0})}, true}));
    folder.Write(
        "tücher/clothFrame0.mc",
        McHeader() + McBlock(0, IffChunk("CHNM", {"cloth", 6}) + IffChunk("SIZE", BigEndian(0x40000001)) +
                                    IffChunk("FVCA", std::string(12, '\0'))));
    EXPECT_FALSE(X(0));
}

TEST_F(ChannelCacheTest, TimesAtTheLimitsDoNotOverflow) {
    using Range = std::numeric_limits<CacheTime>;
    // The distance between these two times does not fit in CacheTime, so neither the gap nor the
    // weight may be computed in that type. Time 0 is still expected to fall halfway, at 4.
    const CacheChannel wide{
        "cloth", {{Range::min(), {0, 0, 0}}, {Range::max(), {8, 0, 0}}}, "FloatVectorArray", Range::max()};
    ASSERT_TRUE(Open({{wide}}));
    ExpectX(Range::max() - 1, 8);
    ExpectX(0, 4);

    // A matching name with very large numbers; it must not disturb the search for the last real
    // sample.
    folder.Write("tücher/clothFrame99999999999Tick99999999999.mc", "");
    ASSERT_TRUE(Open({{Cloth({0, 250}, {})}, true}));
    ExpectX(Range::max(), ValueAt(250));
}

TEST_F(ChannelCacheTest, DamageAnywhereInTheDataIsSurvived) {
    const ChannelCache content{{Cloth({0, 250, 500})}};
    content.WriteTo(folder, "tücher/cloth");
    const std::string data = content.Files("cloth").at("cloth.mc");
    // Each byte is tried three ways: the file ends there, the byte becomes 0x80, or it becomes
    // zero.
    for (std::size_t at = 0; at < data.size(); ++at) {
        for (const std::string& damaged : {data.substr(0, at), std::string(data).replace(at, 1, "\x80"),
                                           std::string(data).replace(at, 1, 1, '\0')}) {
            folder.Write("tücher/cloth.mc", damaged);
            if (!Open()) continue;
            // The result is ignored, since damage may make the read fail or change its value. What
            // counts is that it returns.
            X(400);
            // Damage from the last block onwards leaves the first sample untouched, so it must
            // still be read correctly.
            if (at >= data.rfind("FOR4")) ExpectX(0, 0);
        }
    }
}

// Counts the attempts to enter a block, failed ones included, and otherwise behaves like its base.
struct CountingIO : awCacheFileIffIO {
    CountingIO() : awCacheFileIffIO(Mode::kRead) {}
    bool FindNextBlock() override {
        ++blocks_entered;
        return awCacheFileIffIO::FindNextBlock();
    }
    int blocks_entered = 0;
};

TEST_F(ChannelCacheTest, ReversePlayCostsLinearTimeAndBoundedMemory) {
    constexpr int kFrames = 100;
    for (const bool per_frame : {false, true}) {
        ChannelCache content{{}, per_frame};
        for (const char* name : {"a", "b", "c"}) {
            CacheChannel& channel =
                content.channels.emplace_back(CacheChannel{name, {}, "FloatVectorArray", {}});
            for (int frame = 0; frame < kFrames; ++frame) {
                channel.samples[frame * 250] = {1, 2, 3};
            }
        }
        content.WriteTo(folder, "cloth");
        awCacheFileAccessor accessor;
        // The cast relies on SetFileIO returning the very object it was given.
        auto& io = static_cast<CountingIO&>(accessor.SetFileIO(std::make_unique<CountingIO>()));
        ASSERT_TRUE(accessor.ReadDescription(u"cloth", fromUtf8(folder.Path("").c_str())));
        // A single data file is opened by hand here; with a file per frame there is none to open
        // yet.
        ASSERT_TRUE(per_frame || io.Open(accessor.GetDataFileName()));
        accessor.SetSampleCaching(true);

        float point[3];
        std::uint32_t stored = 0;
        // Starts past the last sample at 24750 and makes 251 steps with three reads each. The
        // limits below are 202 blocks for frame files and 302 for one file, so even one block per
        // read would exceed them.
        for (CacheTime time = kFrames * 250; time >= 0; time -= 100) {
            for (std::uint32_t channel = 0; channel < 3; ++channel) {
                ASSERT_TRUE(accessor.ReadSample(channel, time, 1, point, stored));
                ASSERT_LE(accessor.GetChannel(channel)->GetDataCount(), 4);
            }
        }
        // Once for the scan, once for the index of a single file, and once for the samples.
        EXPECT_LE(io.blocks_entered, (per_frame ? 2 : 3) * kFrames + 2);
    }
}

TEST(CacheFileNameTest, NamesAFrameFileByFrameAndTick) {
    awCacheFileAccessor accessor;
    accessor.SetFolder(u"D:/");
    accessor.SetBaseName(u"cloth");
    EXPECT_STREQ(accessor.GetFrameFileName(2500).utf8Text(), "D:/clothFrame10.mc");
    EXPECT_STREQ(accessor.GetFrameFileName(-250).utf8Text(), "D:/clothFrame-1.mc");
    // Time -125 belongs to frame 0 because the division by 250 rounds toward zero.
    EXPECT_STREQ(accessor.GetFrameFileName(-125).utf8Text(), "D:/clothFrame0.mc");
}

TEST_F(ChannelCacheTest, CreatingWritesJustAHeader) {
    const std::string path = folder.Path("");
    const auto create = [&](const char* name, int layout, CacheTime time_per_frame = 250) {
        cache = std::make_unique<awCacheFileInterface>();
        return cache->CreateWrite(path.c_str(), name, CacheWriteLayout{layout}, time_per_frame);
    };
    // An unknown layout, a frame length of zero and a missing folder are all refused.
    EXPECT_FALSE(create("a", 2));
    EXPECT_FALSE(create("a", 0, 0));
    EXPECT_FALSE(create("missing/a", 0));
    EXPECT_TRUE(create("a", 1));
    // Layout 1 succeeds without creating a data file, while layout 0 writes its header at once.
    EXPECT_FALSE(folder.Has("a.mc"));
    EXPECT_TRUE(create("a", 0));
    EXPECT_EQ(folder.Read("a.mc"), McHeader(0, 1));

    std::uint32_t index = 9;
    EXPECT_TRUE(cache->AddChannel("cloth", "Points", awCacheDataType::kFloatVectorArray, index));
    EXPECT_EQ(index, 0U);
    // The name alone decides what is a duplicate; another data type does not make the channel new.
    EXPECT_FALSE(cache->AddChannel("cloth", "Points", awCacheDataType::kDoubleArray, index));
}

}  // namespace
}  // namespace zntkit::test
