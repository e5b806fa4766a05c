#pragma once

#include <array>
#include <atomic>
#include <optional>
#include <string>

#include "loader/deformation/vertex_cache.h"
#include "loader/frame_builder.h"
#include "loader/frame_pool.h"
#include "loader/scene_source.h"
#include "platform/memory.h"
#include "toolkit/core/critical_section.h"
#include "toolkit/core/lasting.h"
#include "znt/loader.h"

namespace zntkit::loader {

// The loader behind I3DLoader, whose header states the contracts. It keeps the state, the options and the
// loans; the work is SceneSource's, FrameBuilder's and FramePool's.
class CFBXLoader final : public I3DLoader {
public:
    // Throws what the runtime throws when it can't make the loader's lock, and std::bad_alloc once the
    // library has ended.
    CFBXLoader();

    bool Load(const char16_t* path) override;
    std::uint32_t GetState() override { return state_; }
    std::int64_t GetDuration() override;
    bool GetFrame(S3DFrame** frame, std::uint32_t milliseconds, bool copy, bool allocate) override;
    bool GetFrameAtFraction(S3DFrame** frame, float fraction, bool copy, bool allocate) override;
    bool FreeFrame(S3DFrame* frame) override;
    bool SetOption(std::uint32_t option, const std::uint8_t* value) override;
    void Prefetch() override;
    bool NeedsPrefetch() override;
    void ReleaseReference() override;
    const std::uint8_t* GetOptions() override { return options_.data(); }
    std::uint64_t GetMemoryUsage() override;
    void FreeCurrentFrame() override;
    bool SetKeepCameraRecord0(bool keep) override;
    void SetOneCameraFlag(bool /*one_camera*/) override {}

    virtual ~CFBXLoader() = default;

    // Whatever the pool holds in the slot of that time, ready or not, and without a loan.
    S3DFrame* GetPoolFrameByTime(std::uint32_t milliseconds);

private:
    bool IsOn(LoaderOption option) const { return options_[option] != 0; }
    FrameSettings GetFrameSettings() const;
    std::int64_t GetFrameCount() const;

    bool LoadStep(const std::string& path);
    bool TakeCachedFrame(const std::string& path);
    void FinishLoad();
    void AbandonLoad();

    S3DFrame* GetCurrentFrame(std::uint32_t milliseconds);
    S3DFrame* GetPoolFrame(std::uint32_t milliseconds);
    S3DFrame* HandOut(S3DFrame* block, std::uint32_t milliseconds, bool copy, bool allocate);
    void PrepareNextPoolFrame();
    void UpdateFramePool();

    // First, so that it goes last: the process-wide tables that the loader uses stay until it is gone.
    LibraryUse library_use_;
    // What the loader frees as it goes is kept for the next loads while it lives.
    platform::PageKeeper page_keeper_;
    // After it, so that the samples that the loaders share are given back before the pages are.
    VertexCacheSamples vertex_cache_samples_;
    // Taken before either of the process-wide locks. The atomics can be read while a long step holds it.
    KCriticalSection lock_;
    std::atomic<LoaderState> state_{LoaderStateNew};
    std::atomic<KTime> duration_;
    std::atomic<bool> keep_camera_record_0_{true};

    std::array<std::uint8_t, LoaderOptionCount> options_{1, 0, 0, 0, 0, 0, 1};
    std::u16string model_folder_;
    KTime start_;

    SceneSource source_;
    MatrixStore matrices_;
    std::optional<FrameBuilder> builder_;  // from the end of a load that gave a scene
    FramePtr current_frame_;
    FramePool pool_;
    std::uint64_t references_ = 0;
    std::uint64_t memory_usage_ = 0;  // as last told to the host
};

}  // namespace zntkit::loader
