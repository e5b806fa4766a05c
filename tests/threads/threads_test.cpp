// scripts/threads runs these under the thread sanitizer.
#include <latch>
#include <thread>

#include "tests/support/every_format.h"
#include "tests/support/loaded_model.h"

namespace zntkit::test {
namespace {

constexpr std::size_t kThreadCount = 8;

using Frames = std::vector<std::string>;

Frames Play(const std::string& path) {
    Frames frames;
    const LoadedModel model{path, {LoaderOptionBoundingBox}};
    for (const std::uint32_t milliseconds : kPlayTimes) {
        frames.push_back(model.Json(milliseconds));
    }
    return frames;
}

// Each frame is read while it is on loan, which is when the pool must leave it alone.
Frames PlayFromPool(I3DLoader& loader) {
    Frames frames;
    for (std::uint32_t milliseconds = 34; milliseconds < 240; milliseconds += 34) {
        S3DFrame* frame = nullptr;
        if (!loader.GetFrame(&frame, milliseconds, false, false)) throw std::runtime_error{"no frame"};
        frames.push_back(znthost::ToJson({*frame, 0, 0}));
        loader.FreeFrame(frame);
    }
    return frames;
}

class Threads : public testing::Test {
protected:
    // Paired threads extract the embedded media of the same file into the same folder, as hosts do.
    Threads() {
        for (const auto& models : {ModelOfEveryFormat(), ModelWithEmbeddedImage()}) {
            for (const ModelFiles& model : models) {
                paths.push_back(model.WriteTo(folder));
            }
        }
    }

    TempFolder folder;
    std::vector<std::string> paths;
};

TEST_F(Threads, EightLoadersGiveTheFramesOfOne) {
    // The threads come first, so that they also meet in whatever the library sets up once.
    std::vector<std::vector<Frames>> seen(kThreadCount, std::vector<Frames>(paths.size()));
    {
        std::latch start{kThreadCount};
        std::vector<std::jthread> threads;
        for (std::size_t thread = 0; thread < kThreadCount; ++thread) {
            threads.emplace_back([&, thread] {
                start.arrive_and_wait();
                // Pairs of threads read the same file at a time.
                for (std::size_t turn = 0; turn < paths.size(); ++turn) {
                    const std::size_t model = (turn + thread / 2 * 3) % paths.size();
                    seen[thread][model] = Play(paths[model]);
                }
            });
        }
    }
    for (std::size_t model = 0; model < paths.size(); ++model) {
        const Frames alone = Play(paths[model]);
        for (const std::vector<Frames>& of_thread : seen) {
            EXPECT_EQ(of_thread[model], alone) << paths[model];
        }
    }
}

TEST_F(Threads, PrefetchingBesideTheQueriesChangesNoFrame) {
    for (const std::string& path : paths) {
        const Frames alone = PlayFromPool(*LoadedModel{path, {LoaderOptionFramePool}});
        const LoadedModel model{path, {LoaderOptionFramePool}};
        const std::jthread prefetcher{[&](const std::stop_token& stop) {
            while (!stop.stop_requested()) {
                if (model->NeedsPrefetch()) model->Prefetch();
                std::this_thread::yield();
            }
        }};
        EXPECT_EQ(PlayFromPool(*model), alone) << path;
    }
}

}  // namespace
}  // namespace zntkit::test
