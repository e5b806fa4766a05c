#include "loader/frame_pool.h"

#include <algorithm>

namespace zntkit::loader {

S3DFrame* FramePool::Find(std::int64_t number) const {
    const NumberedFrame& slot = slots_[number % kSlotCount];
    return slot.number == number ? slot.frame.get() : nullptr;
}

void FramePool::RestartAt(std::int64_t number, std::int64_t frame_count) {
    ForgetNumbers();
    last_requested_ = kNone;
    last_prefetched_ = (number + frame_count - 1) % frame_count;
}

bool FramePool::NeedsPrefetch(std::int64_t frame_count) const {
    return last_prefetched_ + 1 != frame_count && last_prefetched_ + 1 - last_requested_ < kSlotCount;
}

std::optional<std::int64_t> FramePool::BeginNext(std::int64_t frame_count) {
    // The pool has wrapped around to the start before the host has.
    if (last_prefetched_ < last_requested_) last_prefetched_ += frame_count;
    if (last_requested_ != kNone && last_prefetched_ + 1 - last_requested_ >= kSlotCount) return std::nullopt;

    last_prefetched_ = (last_prefetched_ + 1) % frame_count;
    slots_[last_prefetched_ % kSlotCount].number = kNone;
    return last_prefetched_;
}

bool FramePool::Owns(const S3DFrame* frame) const {
    return std::any_of(slots_.begin(), slots_.end(),
                       [frame](const NumberedFrame& slot) { return slot.frame.get() == frame; });
}

void FramePool::ForgetNumbers() {
    for (NumberedFrame& slot : slots_) {
        slot.number = kNone;
    }
}

}  // namespace zntkit::loader
