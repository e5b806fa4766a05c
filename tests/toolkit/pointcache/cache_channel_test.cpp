/*
 * Checks that a cache channel answers questions about its sample times, and that it stores,
 * replaces and evicts data by time. Sample times come either from a rate with a start and an end
 * or from a list, and both forms must give the same neighbours.
 */
#include "toolkit/pointcache/cache_channel.h"

#include <gtest/gtest.h>

namespace zntkit {
namespace {

struct CacheChannelTest : testing::Test {
    awCacheChannel channel{u"weights", u"Points", awCacheDataType::kDoubleArray};
};

TEST_F(CacheChannelTest, RegularAndListedTimesHaveTheSameNeighbours) {
    // A channel that has been given no sampling yet reports that it still needs its times.
    EXPECT_TRUE(channel.NeedsSampleTimes());
    channel.SetSamplingRate(250);
    channel.SetStartTime(250);
    channel.SetEndTime(750);
    awCacheChannel listed(u"listed", u"", awCacheDataType::kDoubleArray);
    listed.SetSamplingType(CacheSamplingType::kIrregular);
    // The times arrive unsorted and with 250 twice. The neighbours must still come out in order,
    // with 500 and not a second 250 after 250.
    for (const CacheTime time : {500, 250, 750, 250}) {
        listed.AddSampleTime(time);
    }

    // An empty optional means that there is no neighbour on that side. Times between or outside
    // the samples still have neighbours: 600 lies between 500 and 750, and 0 has only 250 ahead of
    // it.
    const struct {
        CacheTime time;
        bool is_sample;
        std::optional<CacheTime> previous, next;
    } rows[] = {{0, false, {}, 250},    {250, true, {}, 500}, {500, true, 250, 750},
                {600, false, 500, 750}, {750, true, 500, {}}, {1000, false, 750, {}}};
    for (const awCacheChannel* each : {&channel, &listed}) {
        for (const auto& row : rows) {
            SCOPED_TRACE(row.time);
            EXPECT_EQ(each->IsSampleTime(row.time), row.is_sample);
            EXPECT_EQ(each->GetPreviousSampleTime(row.time), row.previous);
            EXPECT_EQ(each->GetNextSampleTime(row.time), row.next);
        }
    }
}

TEST_F(CacheChannelTest, KeepsOneCopyPerTimeAndEvictsTheEarliestUnwanted) {
    double value = 0;
    // The stored values count up with the calls: 750 gets 1, 0 gets 2, 250 gets 3, 500 gets 4, and
    // the second 250 replaces 3 with 5.
    for (const CacheTime time : {750, 0, 250, 500, 250}) {
        ++value;
        channel.AddData(&value, 1, true, time, false);
    }
    EXPECT_EQ(channel.GetDataCount(), 4);
    EXPECT_TRUE(channel.CopyData(&value, 1, 750));
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(channel.CopyData(&value, 1, 250));
    EXPECT_EQ(value, 5);
    // One value is stored for this time, so a request for two fails.
    EXPECT_FALSE(channel.CopyData(&value, 2, 250));

    const CacheTime keep[] = {0, 750};
    // 250 and 500 are both missing from the list, but one call removes only the earlier of them,
    // which leaves three entries.
    channel.EvictData(keep);
    EXPECT_FALSE(channel.CopyData(&value, 1, 250));
    EXPECT_EQ(channel.GetDataCount(), 3);
}

}  // namespace
}  // namespace zntkit
