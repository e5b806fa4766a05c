#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "loader/records/frame.h"

namespace zntkit::loader {

// Ten frames of an animation of `frame_count` frames, prepared ahead of the host. Frame f lives in slot f
// mod 10. The pool decides which frame comes next; filling its slot is the caller's work.
class FramePool {
public:
    static constexpr std::int64_t kSlotCount = 10;

    // Null unless the frame is ready.
    S3DFrame* Find(std::int64_t number) const;
    void MarkRequested(std::int64_t number) { last_requested_ = number; }

    // Forgets which frames are ready, and makes this one the next to prepare.
    void RestartAt(std::int64_t number, std::int64_t frame_count);

    bool NeedsPrefetch(std::int64_t frame_count) const;

    // The frame to prepare now; none when ten are ready ahead. It isn't ready before MarkReady.
    std::optional<std::int64_t> BeginNext(std::int64_t frame_count);
    // Whatever the frame's slot holds, perhaps nothing, to be reused or replaced.
    FramePtr& Slot(std::int64_t number) { return slots_[number % kSlotCount].frame; }
    void MarkReady(std::int64_t number) { slots_[number % kSlotCount].number = number; }

    bool Owns(const S3DFrame* frame) const;
    // The frames stay, for the host may still hold them.
    void ForgetNumbers();
    void FreeFrames() { slots_ = {}; }

private:
    static constexpr std::int64_t kNone = -1;

    struct NumberedFrame {
        FramePtr frame;
        std::int64_t number = kNone;
    };

    std::array<NumberedFrame, kSlotCount> slots_;
    std::int64_t last_prefetched_ = kNone;
    std::int64_t last_requested_ = kNone;
};

}  // namespace zntkit::loader
