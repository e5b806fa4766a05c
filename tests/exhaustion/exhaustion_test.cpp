// Fails one allocation of a host's visit after the other. Leaks are the sanitizer's to find.
#include "toolkit/core/exhaustion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <thread>

#include "host/support/report.h"
#include "platform/unicode.h"
#include "tests/exhaustion/failing_allocator.h"
#include "tests/support/every_format.h"
#include "toolkit/animation/time_warp_set.h"
#include "toolkit/geometry/images/image_converter.h"
#include "toolkit/pointcache/iff/flib_file.h"
#include "znt/loader.h"

namespace zntkit::test {
namespace {

using Options = std::vector<LoaderOption>;

// Where it doesn't, a test fails no more than one allocation at a time.
constexpr bool kRuntimeOutlivesExhaustion = ZNT_RUNTIME_OUTLIVES_EXHAUSTION;

// For each stage of a visit. ZNT_EXHAUSTION_POINTS=1000000 tries every allocation.
std::int64_t GetFailuresPerStage() {
    const char* setting = std::getenv("ZNT_EXHAUSTION_POINTS");
    return setting ? std::max(1, std::atoi(setting)) : 6;
}

// All that a host does with a loader, and what it saw.
class Visit {
public:
    Visit(const std::string& path, const Options& options, FailingAllocator allocator = FailingAllocator{})
        : allocator_{allocator}, loader_{Call(Allocate3DLoader)} {
        if (!loader_) return;
        EndStage();
        for (const LoaderOption option : options) {
            Switch(option, true);
        }
        Load(platform::ToUtf16(path));
        const bool loaded = !allocator_.HasFailed();
        Play();
        EndStage();
        // Once there is memory again, a model that was loaded is served as if nothing had happened.
        allocator_.Recover();
        first_recovered_query = frames.size();
        if (loaded) Play();
        // A release must get by without any.
        allocator_ = FailingAllocator{0};
        EXPECT_TRUE(Call([&] { return Release3DLoader(loader_); }));
    }

    // One for each query; empty when it was refused.
    std::vector<std::string> frames;
    std::size_t first_recovered_query = 0;
    // The number of allocations so far, after each stage: the new loader, each load step, the queries.
    std::vector<std::int64_t> counts;

private:
    template <class Operation>
    std::invoke_result_t<Operation> Call(Operation operation) {
        return allocator_.Run(operation);
    }

    void EndStage() { counts.push_back(allocator_.GetCount()); }

    void Switch(LoaderOption option, std::uint8_t value) {
        EXPECT_TRUE(Call([&] { return loader_->SetOption(option, &value); }));
    }

    void Load(const std::u16string& path) {
        for (int step = LoaderStateNew; step < static_cast<int>(LoaderStateDone); ++step) {
            if (!Call([&] { return loader_->Load(path.c_str()); })) break;
            EndStage();
        }
        EXPECT_EQ(loader_->GetState(), LoaderStateDone);
    }

    void Query(std::uint32_t milliseconds, bool copy) {
        S3DFrame* frame = nullptr;
        const bool served = Call([&] { return loader_->GetFrame(&frame, milliseconds, copy, copy); });
        EXPECT_EQ(served, frame != nullptr);
        frames.push_back(frame ? znthost::ToJson({*frame, 0, 0}) : "");
        EXPECT_EQ(Call([&] { return loader_->FreeFrame(frame); }), served);
    }

    void Play() {
        Query(0, true);
        if (loader_->GetOptions()[LoaderOptionReadCache]) return;
        for (const std::uint32_t milliseconds : kPlayTimes) {
            Query(milliseconds, false);
        }
        Switch(LoaderOptionFramePool, true);
        Query(kPlayTimes[0], false);
        Call([&] {
            loader_->Prefetch();
            return loader_->NeedsPrefetch();
        });
        Query(kPlayTimes[0] + 34, false);
        Switch(LoaderOptionFramePool, false);
    }

    FailingAllocator allocator_;
    I3DLoader* loader_;
};

void ExpectSameOrRefused(const Visit& visit, const Visit& undisturbed) {
    for (std::size_t query = 0; query < visit.frames.size(); ++query) {
        if (visit.frames[query].empty() && query < visit.first_recovered_query) continue;
        ASSERT_EQ(visit.frames[query], undisturbed.frames[query]) << "query " << query;
    }
}

// `check` runs after each failing visit, `reset` before every visit.
void VisitFailingEach(const std::string& path, const Options& options, const std::function<void()>& check,
                      const std::function<void()>& reset) {
    // The first visit also pays for what the process sets up once.
    reset();
    const Visit undisturbed{path, options};
    ASSERT_EQ(std::ranges::count(undisturbed.frames, ""), 0);
    std::int64_t begin = 0;
    reset();
    const Visit counted{path, options};
    testing::Test::RecordProperty("allocations", std::to_string(counted.counts.back()));
    for (const std::int64_t end : counted.counts) {
        const std::int64_t stride = (end - begin) / GetFailuresPerStage() + 1;
        // The offset keeps the models from all failing at the same places of the code that they share.
        for (std::int64_t n = begin + undisturbed.counts.back() % stride; n < end; n += stride) {
            for (const std::int64_t last : {n, FailingAllocator::kNever}) {
                if (last != n && !kRuntimeOutlivesExhaustion) continue;
                SCOPED_TRACE("allocation " + std::to_string(n) +
                             (last == n ? " fails" : " and all later ones fail"));
                reset();
                ExpectSameOrRefused(Visit{path, options, FailingAllocator{n, last}}, undisturbed);
                check();
                if (testing::Test::HasFailure()) return;
            }
        }
        begin = end;
    }
}

// Neither the library nor libxml2 nor libtiff may say a word of it.
void FailEachAllocation(
    const std::string& path, const Options& options, const std::function<void()>& check = [] {},
    const std::function<void()>& reset = [] {}) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    VisitFailingEach(path, options, check, reset);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(testing::internal::GetCapturedStdout() + errors, "");
}

// What a process sets up once must not keep the marks of a failure. Death tests run first, and each in a copy
// of the process, in which the library is therefore still unused.
TEST(FirstLoaderDeathTest, ExhaustionSpoilsNoLaterLoader) {
    const TempFolder folder;
    const std::string path = every_format::Pc2().WriteTo(folder);
    const auto measure = [&] {
        const Visit visit{path, {}};
        folder.Write("count", std::to_string(visit.counts.back()));
        folder.Write("frame", visit.frames.back());
        std::_Exit(0);
    };
    const auto fail_then_repeat = [&](std::int64_t n) {
        const Visit failed{path, {}, FailingAllocator{n, n}};
        std::_Exit(Visit(path, {}).frames.back() != folder.Read("frame"));
    };
    ASSERT_EXIT(measure(), testing::ExitedWithCode(0), "");
    const std::int64_t count = std::stoll(folder.Read("count"));
    for (std::int64_t n = 0; n < count; n += count / (4 * GetFailuresPerStage()) + 1) {
        ASSERT_EXIT(fail_then_repeat(n), testing::ExitedWithCode(0), "") << "allocation " << n;
    }
}

// A runtime may make a lock's own memory when the lock is first taken, and throw if there is none.
TEST(ExhaustedLoader, ThrowsNothingFromItsFirstCalls) {
    const auto calls = [] {
        I3DLoader* loader = Allocate3DLoader();
        if (!loader) return;
        const std::uint8_t on = 1;
        loader->SetOption(LoaderOptionBoundingBox, &on);
        Release3DLoader(loader);
    };
    FailingAllocator counted;
    counted.Run(calls);
    for (std::int64_t n = 0; n < counted.GetCount(); ++n) {
        EXPECT_NO_THROW(FailingAllocator(n, n).Run(calls)) << "allocation " << n;
    }
}

// A runtime may make a thread's copy of a thread_local on its first use, and give up when it can't.
TEST(ExhaustedThread, FirstUseOfPerThreadStateNeedsNoMemory) {
    std::optional<ExhaustionWatch> watch;
    struct FirstUse {
        const char* name;
        std::function<bool()> use;
        // Outside the count, in the same thread: throwing takes memory.
        std::function<bool()> then = [] { return true; };
    };
    const FirstUse first_uses[] = {
        {"watch",
         [&] {
             watch.emplace();
             NoteExhaustion();
             return true;
         },
         [&] {
             try {
                 watch->Check();
             } catch (const std::bad_alloc&) {
                 return true;
             }
             return false;
         }},
        {"time warps",
         [] {
             const TimeWarpSet warps;
             const TimeWarpSetScope scope{warps};
             return !KFCurveFindTimeWarp(1);
         }},
        {"cache file error",
         [] {
             FlibSetError(FlibCode::kBadSize);
             return FlibLastError() == FlibCode::kBadSize;
         }},
    };
    for (const FirstUse& first : first_uses) {
        FailingAllocator failing{0, kRuntimeOutlivesExhaustion ? FailingAllocator::kNever : 0};
        bool done = false;
        std::thread{[&] { done = failing.Run(first.use) && first.then(); }}.join();
        EXPECT_TRUE(done) << first.name;
        EXPECT_EQ(failing.GetCount(), 0) << first.name;
    }
}

class Exhaustion : public testing::TestWithParam<ModelFiles> {};

INSTANTIATE_TEST_SUITE_P(, Exhaustion, testing::ValuesIn(ModelOfEveryFormat()),
                         testing::PrintToStringParamName());
INSTANTIATE_TEST_SUITE_P(Embedded, Exhaustion, testing::ValuesIn(ModelWithEmbeddedImage()),
                         testing::PrintToStringParamName());

TEST_P(Exhaustion, FrameIsWholeOrRefused) {
    const TempFolder folder;
    FailEachAllocation(GetParam().WriteTo(folder), {LoaderOptionBoundingBox});
}

// Each time from an empty media folder, so that the image is converted anew.
class ExhaustedEmbeddedImage : public testing::TestWithParam<ModelFiles> {
protected:
    std::map<std::string, std::string> ReadMedia() const {
        std::map<std::string, std::string> files;
        if (!std::filesystem::exists(media)) return files;
        for (const auto& entry : std::filesystem::directory_iterator(media)) {
            files[entry.path().filename().string()] =
                folder.Read(entry.path().lexically_relative(folder.Path()).string());
        }
        return files;
    }

    const TempFolder folder;
    const std::string path = GetParam().WriteTo(folder);
    const std::string media = folder.Path(GetParam().label + ".fbm");
};

INSTANTIATE_TEST_SUITE_P(, ExhaustedEmbeddedImage, testing::ValuesIn(ModelWithEmbeddedImage()),
                         testing::PrintToStringParamName());

TEST_P(ExhaustedEmbeddedImage, IsWrittenWholeOrLeftAsStored) {
    const Visit writer{path, {}};
    const std::map<std::string, std::string> whole = ReadMedia();
    ASSERT_EQ(whole.size(), 1u);
    const auto check = [&] {
        for (const auto& [name, content] : ReadMedia()) {
            EXPECT_TRUE(whole.contains(name) ? content == whole.at(name) : content == GetParam().embedded)
                << name;
        }
    };
    FailEachAllocation(path, {}, check, [&] { std::filesystem::remove_all(media); });
}

// What libtiff couldn't do for want of memory must not pass for a damaged file, nor leave half a file.
TEST(ExhaustedTiff, FailureIsNotedAsExhaustionAndWritesNothing) {
    const TempFolder folder;
    const std::string path = folder.Write("image.tif", every_format::TinyTiff());
    KFbxImageConverterBuffer image;
    ASSERT_TRUE(KFbxImageConverter::ReadTiffFile(path, image, false));
    const std::string copy = folder.Path("copy.tif");
    const auto write = [&](bool compress) {
        return [&, compress] { return KFbxImageConverter::WriteTiffFile(copy, compress, image); };
    };
    // A compressed file can't be read here: when its codec can't add its tags for want of memory, libtiff
    // loses its table of tags, and crashes as it goes on reading the directory.
    const std::pair<const char*, std::function<bool()>> operations[] = {
        {"read",
         [&] {
             KFbxImageConverterBuffer copy;
             return KFbxImageConverter::ReadTiffFile(path, copy, false) &&
                    std::ranges::equal(copy.GetPixels(), image.GetPixels());
         }},
        {"write", write(false)},
        {"write compressed", write(true)},
    };
    struct Outcome {
        bool done = false;
        bool noted = false;  // or thrown
    };
    for (const auto& [name, operation] : operations) {
        const auto attempt = [&] {
            Outcome outcome;
            try {
                const ExhaustionWatch watch;
                outcome.done = operation();
                watch.Check();
            } catch (const std::bad_alloc&) {
                outcome.noted = true;
            }
            return outcome;
        };
        FailingAllocator counted;
        ASSERT_TRUE(counted.Run(attempt).done) << name;
        for (std::int64_t n = 0; n < counted.GetCount(); ++n) {
            for (const std::int64_t last : {n, FailingAllocator::kNever}) {
                if (last != n && !kRuntimeOutlivesExhaustion) continue;
                std::filesystem::remove(copy);
                const Outcome outcome = FailingAllocator(n, last).Run(attempt);
                SCOPED_TRACE(std::string(name) + " from allocation " + std::to_string(n) +
                             (last == n ? " alone" : " on"));
                EXPECT_TRUE(outcome.done || outcome.noted);
                EXPECT_TRUE(outcome.done || !std::filesystem::exists(copy));
            }
        }
    }
}

TEST(ExhaustedCacheFile, IsWrittenWholeOrNotAtAll) {
    const TempFolder folder;
    const std::string path = every_format::Obj().WriteTo(folder);
    const Options options{LoaderOptionWriteCache, LoaderOptionIndexedMeshes};
    const Visit writer{path, options};
    const std::string whole = folder.Read("Obj.cache");
    ASSERT_FALSE(whole.empty());
    FailEachAllocation(path, options, [&] { EXPECT_TRUE(folder.Read("Obj.cache") == whole); });
}

TEST(ExhaustedCacheFile, IsReadWholeOrNotAtAll) {
    const TempFolder folder;
    const std::string path = folder.Write("model.fbx", every_format::Fbx6(FbxEncoding::kBinary));
    const Visit writer{path, {LoaderOptionWriteCache}};
    ASSERT_TRUE(folder.Has("model.cache"));
    FailEachAllocation(path, {LoaderOptionReadCache});
}

}  // namespace
}  // namespace zntkit::test
