/*
 * Checks the counter ratio, starting and stopping services by bit mask, and the release of a
 * thread record.
 */
#include "toolkit/core/system_layer.h"

#include <gtest/gtest.h>

namespace zntkit {
namespace {

TEST(SystemLayer, CounterRatioIsInLowestTerms) {
    // 1,000,000 over 3,579,545 is divided by the common factor 5.
    EXPECT_EQ(MicrosecondRatio::ForFrequency(3'579'545), (MicrosecondRatio{200'000, 715'909}));
    EXPECT_EQ(MicrosecondRatio::ForFrequency(0), (MicrosecondRatio{1, 0}));
}

TEST(SystemLayer, ServicesStopSeparatelyAndStartAgain) {
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(KFbxSystemStartup(kSystemAll), kSystemTimer | kSystemThreads);
        EXPECT_GT(GetSystemLayerInfo().processor_count, 0);
        // Shutdown returns the services still running; the second round shows that they can start
        // again.
        EXPECT_EQ(KFbxSystemShutdown(kSystemTimer), kSystemThreads);
        EXPECT_EQ(KFbxSystemShutdown(kSystemAll), 0U);
    }
}

TEST(SystemLayer, ThreadRecordReleasesOnce) {
    KThreadRecord record;
    EXPECT_TRUE(record.Release());
    EXPECT_FALSE(record.Release());
}

}  // namespace
}  // namespace zntkit
