/*
 * Walks a pool through requests, prefetching, its last frame and a restart, with empty frames in
 * place of converted ones.
 */
#include "loader/frame_pool.h"

#include <gmock/gmock.h>

namespace zntkit::loader {
namespace {

using testing::ElementsAre;

std::vector<std::int64_t> PrefetchWhileNeeded(FramePool& pool, std::int64_t frame_count) {
    std::vector<std::int64_t> prepared;
    while (pool.NeedsPrefetch(frame_count)) {
        // The order matters: a frame is begun, its slot is filled, and it can be found once it is
        // marked ready.
        prepared.push_back(pool.BeginNext(frame_count).value());
        pool.Slot(prepared.back()) = NewFrame(S3DMeshLayout::kGroups);
        pool.MarkReady(prepared.back());
    }
    return prepared;
}

TEST(FramePool, StaysTenFramesAheadAndStopsAtTheLast) {
    constexpr std::int64_t kFrameCount = 14;
    FramePool pool;
    EXPECT_EQ(pool.BeginNext(kFrameCount), 0);
    pool.MarkRequested(0);
    EXPECT_THAT(PrefetchWhileNeeded(pool, kFrameCount), ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9));
    EXPECT_EQ(pool.BeginNext(kFrameCount), std::nullopt);
    EXPECT_EQ(pool.Find(0), nullptr);  // begun, but never marked ready

    // Ten frames from 8 on would reach 17, but the last one is 13.
    pool.MarkRequested(8);
    EXPECT_THAT(PrefetchWhileNeeded(pool, kFrameCount), ElementsAre(10, 11, 12, 13));
    EXPECT_EQ(pool.Find(3), nullptr);
    // Frame 13 sits in slot 13 % 10 = 3, so frame 3 is gone.
    EXPECT_EQ(pool.Find(13), pool.Slot(3).get());
    EXPECT_EQ(pool.BeginNext(kFrameCount), 0);

    pool.RestartAt(5, kFrameCount);
    EXPECT_EQ(pool.Find(13), nullptr);
    EXPECT_EQ(pool.BeginNext(kFrameCount), 5);
}

}  // namespace
}  // namespace zntkit::loader
