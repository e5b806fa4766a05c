#include "loader/fbx_loader.h"

#include <algorithm>
#include <exception>

#include "loader/cache_file.h"
#include "loader/scene_preparation.h"
#include "loader/texture_paths.h"
#include "loader/times.h"
#include "platform/system.h"
#include "platform/unicode.h"
#include "toolkit/core/allowance.h"
#include "toolkit/core/exhaustion.h"
#include "toolkit/core/limits.h"

namespace zntkit::loader {
namespace {

constexpr std::size_t kMaxModelPathBytes = 519;

// Nothing may be thrown at the host. Only exhaustion is expected here: std::bad_alloc, or std::length_error
// for a size that no memory could hold.
template <typename Work>
bool Completes(Work work) noexcept {
    try {
        work();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool IsFixedByTheFirstStep(std::uint32_t option) {
    return option == LoaderOptionIndexedMeshes || option == LoaderOptionReadCache ||
           option == LoaderOptionWriteCache;
}

}  // namespace

// A runtime may make the system's object of a lock only when the lock is first taken, and throw when it
// can't. Taking it here keeps that from the calls that the host makes later.
CFBXLoader::CFBXLoader() {
    const ScopedLock lock{lock_};
}

// Options

bool CFBXLoader::SetOption(std::uint32_t option, const std::uint8_t* value) {
    if (!value || option >= LoaderOptionCount) return false;
    const ScopedLock lock{lock_};
    if (state_ == LoaderStateNew || !IsFixedByTheFirstStep(option)) options_[option] = *value;
    UpdateFramePool();
    return true;
}

bool CFBXLoader::SetKeepCameraRecord0(bool keep) {
    keep_camera_record_0_ = keep;
    return true;
}

FrameSettings CFBXLoader::GetFrameSettings() const {
    return {.layout = IsOn(LoaderOptionIndexedMeshes) ? S3DMeshLayout::kIndexed : S3DMeshLayout::kGroups,
            .animate = IsOn(LoaderOptionAnimate),
            .bounding_boxes = IsOn(LoaderOptionBoundingBox),
            .keep_camera_record_0 = keep_camera_record_0_,
            .model_folder = model_folder_};
}

// The stepped load

bool CFBXLoader::Load(const char16_t* path) {
    const ScopedLock lock{lock_};
    bool result = true;
    const bool completed = Completes([&] {
        const std::u16string_view wide_path = path ? path : u"";
        model_folder_ = SplitModelFolder(wide_path);
        result = LoadStep(platform::ToUtf8(wide_path));
    });
    if (!completed || !result) AbandonLoad();
    return result;
}

bool CFBXLoader::LoadStep(const std::string& path) {
    if (!source_.HasManager()) return false;
    if (IsOn(LoaderOptionReadCache) && TakeCachedFrame(path)) {
        state_ = LoaderStateDone;
        return true;
    }
    const ExhaustionWatch watch;
    switch (state_) {
        case LoaderStateNew:
            if (path.size() > kMaxModelPathBytes || !source_.Open(path)) return false;
            break;
        case LoaderStateOpened: source_.Import(); break;
        case LoaderStateImported: source_.Prepare(); break;
        case LoaderStatePrepared: FinishLoad(); break;
        case LoaderStateDone: return true;
    }
    watch.Check();
    if (current_frame_ && IsOn(LoaderOptionWriteCache)) WriteCache(path, *current_frame_);
    state_ = static_cast<LoaderState>(state_ + 1);
    return true;
}

bool CFBXLoader::TakeCachedFrame(const std::string& path) {
    if (current_frame_) return true;
    // Running out of memory here is no worse than a damaged file: the model itself may still load.
    Completes([&] {
        const ExhaustionWatch watch;
        FramePtr frame = ReadCache(path, GetFrameSettings().layout, matrices_);
        if (!frame) return;
        RedirectTexturePaths(*frame, model_folder_);
        watch.Check();
        start_ = KTime{frame->time};
        current_frame_ = std::move(frame);
    });
    return current_frame_ != nullptr;
}

void CFBXLoader::FinishLoad() {
    KFbxScene* scene = source_.GetScene();
    if (!scene) return;
    const auto file_bytes = static_cast<std::int64_t>(source_.GetFileSize());
    Allowance clipping{limits::MaxClippingWork(file_bytes), AfterRefusal::kAllAreRefused};
    builder_.emplace(*scene, matrices_, clipping);
    // Any number of nodes can carry one mesh at the cost of a reference, and each gets all its triangles.
    // A scene that repeats too much is dropped, as one that failed to import.
    if (!Allowance(limits::MaxRepeatedBytes(file_bytes)).Charge(builder_->GetRepeatedRecordBytes())) {
        builder_.reset();
        source_.Discard();
        return;
    }
    const KTimeSpan span = GetAnimationSpan(*scene);
    start_ = span.start;
    duration_ = std::max(span.GetDuration(), KTime{}).GetFramedTime(true);
    if (IsOn(LoaderOptionBuildRecords))
        current_frame_ = builder_->BuildFirstFrame(start_, GetFrameSettings());
}

// Half a scene must not pass for the model, so a load that is cut short leaves nothing to query.
void CFBXLoader::AbandonLoad() {
    if (state_ == LoaderStateDone) return;
    current_frame_.reset();
    builder_.reset();
    source_.Discard();
    duration_ = KTime{};
    state_ = LoaderStateDone;
}

// Frames

std::int64_t CFBXLoader::GetDuration() {
    return TicksToMilliseconds(duration_);
}

bool CFBXLoader::GetFrame(S3DFrame** frame, std::uint32_t milliseconds, bool copy, bool allocate) {
    if (!frame) return false;
    const ScopedLock lock{lock_};
    S3DFrame* result = nullptr;
    if (state_ == LoaderStateDone) {
        Completes(
            [&] { result = HandOut(copy && !allocate ? *frame : nullptr, milliseconds, copy, allocate); });
    }
    *frame = result;
    return result != nullptr;
}

bool CFBXLoader::GetFrameAtFraction(S3DFrame** frame, float fraction, bool copy, bool allocate) {
    const float milliseconds = std::clamp(fraction, 0.0f, 1.0f) * static_cast<float>(GetDuration());
    return GetFrame(frame, SaturatingCast<std::uint32_t>(milliseconds), copy, allocate);
}

S3DFrame* CFBXLoader::HandOut(S3DFrame* block, std::uint32_t milliseconds, bool copy, bool allocate) {
    const bool pooled = IsOn(LoaderOptionFramePool);
    S3DFrame* frame = pooled ? GetPoolFrame(milliseconds) : GetCurrentFrame(milliseconds);
    if (!frame) return nullptr;
    if (pooled || !copy) {
        ++references_;
        return frame;
    }
    if (allocate) return NewClone(*frame).release();

    // The block may have been sized for a frame of cameras only, which a prefetch has since replaced.
    if (!block || (memory_usage_ != 0 && GetFrameByteSize(*frame) > memory_usage_)) return nullptr;
    CopyFrameInto(block, *frame);
    return block;
}

S3DFrame* CFBXLoader::GetCurrentFrame(std::uint32_t milliseconds) {
    const KTime time = start_ + MillisecondsToTicks(milliseconds);
    if (IsOn(LoaderOptionReadCache)) {
        return current_frame_ && current_frame_->time == time.GetTicks() ? current_frame_.get() : nullptr;
    }
    if (!builder_) return nullptr;
    if (current_frame_) {
        builder_->Advance(*current_frame_, time, GetFrameSettings());
    } else {
        current_frame_ = builder_->BuildCameraFrame(time, GetFrameSettings());
    }
    return current_frame_.get();
}

std::uint64_t CFBXLoader::GetMemoryUsage() {
    const ScopedLock lock{lock_};
    S3DFrame* frame = current_frame_.get();
    if (!frame && memory_usage_ == 0 && GetFrame(&frame, 0, false, false)) ReleaseReference();
    if (frame) memory_usage_ = std::max(memory_usage_, GetFrameByteSize(*frame));
    return memory_usage_;
}

// As a release (exports.cpp), these give nothing back once the system has stopped the host's other threads.

bool CFBXLoader::FreeFrame(S3DFrame* frame) {
    if (!frame) return false;
    if (platform::OtherThreadsStopped()) return true;
    const ScopedLock lock{lock_};
    if (frame == current_frame_.get() || pool_.Owns(frame)) {
        ReleaseReference();
    } else {
        FrameDeleter{}(frame);
    }
    return true;
}

void CFBXLoader::ReleaseReference() {
    if (platform::OtherThreadsStopped()) return;
    const ScopedLock lock{lock_};
    if (references_ > 0) --references_;
    UpdateFramePool();
}

void CFBXLoader::FreeCurrentFrame() {
    if (platform::OtherThreadsStopped()) return;
    const ScopedLock lock{lock_};
    if (references_ == 0) current_frame_.reset();
}

// The pool

std::int64_t CFBXLoader::GetFrameCount() const {
    return duration_.load().GetFrame(true) + 1;
}

// A pool that is switched off keeps its frames until the host has given all of them back.
void CFBXLoader::UpdateFramePool() {
    if (IsOn(LoaderOptionFramePool)) return;
    references_ == 0 ? pool_.FreeFrames() : pool_.ForgetNumbers();
}

S3DFrame* CFBXLoader::GetPoolFrame(std::uint32_t milliseconds) {
    const std::int64_t number = FrameOfMilliseconds(milliseconds) % GetFrameCount();
    if (!pool_.Find(number)) {
        pool_.RestartAt(number, GetFrameCount());
        Prefetch();
    }
    pool_.MarkRequested(number);
    return pool_.Find(number);
}

S3DFrame* CFBXLoader::GetPoolFrameByTime(std::uint32_t milliseconds) {
    const ScopedLock lock{lock_};
    return IsOn(LoaderOptionFramePool) ? pool_.Slot(FrameOfMilliseconds(milliseconds)).get() : nullptr;
}

bool CFBXLoader::NeedsPrefetch() {
    const ScopedLock lock{lock_};
    return IsOn(LoaderOptionFramePool) && builder_ && pool_.NeedsPrefetch(GetFrameCount());
}

void CFBXLoader::Prefetch() {
    const ScopedLock lock{lock_};
    if (IsOn(LoaderOptionFramePool) && builder_) Completes([this] { PrepareNextPoolFrame(); });
}

void CFBXLoader::PrepareNextPoolFrame() {
    const std::optional<std::int64_t> number = pool_.BeginNext(GetFrameCount());
    if (!number) return;
    const KTime time = start_ + TimeOfFrame(*number);
    FramePtr& slot = pool_.Slot(*number);
    if (current_frame_) {
        if (!slot) slot = NewClone(*current_frame_);
        builder_->AdvancePoolFrame(*slot, time, GetFrameSettings());
    } else {
        current_frame_ = builder_->BuildPoolFrame(time, GetFrameSettings());
        slot = NewClone(*current_frame_);
    }
    pool_.MarkReady(*number);
}

}  // namespace zntkit::loader
