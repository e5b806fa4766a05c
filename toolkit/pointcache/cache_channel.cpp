/*
 * Keeps a channel's sample times and, separately, the samples that are in memory. A regular
 * channel computes its times from start, end and rate, while an irregular one looks them up in a
 * sorted set. AddData can list the time of what it stores, but evicting or clearing samples leaves
 * the times known.
 */
#include "toolkit/pointcache/cache_channel.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "toolkit/core/memory.h"

namespace zntkit {

CacheInterpolation awCacheChannel::GetInterpolation() const {
    const bool is_real = HasSamples(type_) || type_ == awCacheDataType::kDouble;
    return is_real ? CacheInterpolation::kLinear : CacheInterpolation::kPreviousSample;
}

void awCacheChannel::SetSamplingType(CacheSamplingType type) {
    sampling_type_ = type;
    // The start and end stay, so a range gathered from listed times carries over to the regular
    // channel.
    if (IsRegular()) sample_times_.clear();
}

void awCacheChannel::AddSampleTime(CacheTime time) {
    // Read before the insertion, which would make it false. The first time replaces the range
    // instead of widening it: 50 gives 50 to 50, where the initial start of 0 would otherwise
    // remain.
    const bool is_first = sample_times_.empty();
    sample_times_.insert(time);
    start_time_ = is_first ? time : std::min(start_time_, time);
    end_time_ = is_first ? time : std::max(end_time_, time);
}

bool awCacheChannel::NeedsSampleTimes() const {
    // The initial range, 0 to -1, counts as empty.
    return IsRegular() ? start_time_ > end_time_ : sample_times_.empty();
}

bool awCacheChannel::IsSampleTime(CacheTime time) const {
    if (!IsRegular()) return sample_times_.contains(time);
    if (time < start_time_ || time > end_time_) return false;
    // A single sample needs no rate. Otherwise the rate must be positive before it divides: with
    // start 10 and rate 5, 20 is a sample time and 22 isn't.
    return start_time_ == end_time_ ||
           (sampling_rate_ > 0 && (std::int64_t{time} - start_time_) % sampling_rate_ == 0);
}

std::optional<CacheTime> awCacheChannel::GetPreviousSampleTime(CacheTime time) const {
    if (time <= start_time_) return std::nullopt;
    if (time > end_time_) return end_time_;
    if (!IsRegular()) {
        const auto not_before = sample_times_.lower_bound(time);
        // The start can be set apart from the list, so there may be no listed time before this
        // one, and stepping back from begin would be undefined.
        if (not_before == sample_times_.begin()) return std::nullopt;
        return *std::prev(not_before);
    }
    if (sampling_rate_ <= 0) return std::nullopt;
    // Subtracting 1 keeps the result strictly earlier. With start 0 and rate 10, time 20 gives 19
    // / 10 = 1 step, so 10, and time 25 gives 20.
    const std::int64_t steps = (std::int64_t{time} - 1 - start_time_) / sampling_rate_;
    return static_cast<CacheTime>(start_time_ + steps * sampling_rate_);
}

std::optional<CacheTime> awCacheChannel::GetNextSampleTime(CacheTime time) const {
    if (time < start_time_) return start_time_;
    if (time >= end_time_) return std::nullopt;
    if (!IsRegular()) {
        const auto after = sample_times_.upper_bound(time);
        if (after == sample_times_.end()) return std::nullopt;
        return *after;
    }
    if (sampling_rate_ <= 0) return std::nullopt;
    // Rounding down and adding a step gives a strictly later time: with start 0 and rate 10, both
    // 20 and 25 lead to 30.
    const std::int64_t steps = (std::int64_t{time} - start_time_) / sampling_rate_ + 1;
    const std::int64_t next = start_time_ + steps * sampling_rate_;
    if (!std::in_range<CacheTime>(next)) return std::nullopt;
    return static_cast<CacheTime>(next);
}

bool awCacheChannel::AddData(const void* data, std::uint32_t count, bool copy, CacheTime time,
                             bool update_sampling) {
    HookPtr<std::byte> bytes;
    if (const std::size_t size = count * CacheElementSize(type_); copy && size > 0) {
        bytes.reset(static_cast<std::byte*>(KMallocHook(size)));
        // The copy is made before the lock is taken, and a failed allocation returns with the
        // channel unchanged.
        if (!bytes) return false;
        data = std::memcpy(bytes.get(), data, size);
    }
    const std::lock_guard lock(mutex_);
    samples_.insert_or_assign(time, Sample{{time, data, count}, std::move(bytes)});
    if (update_sampling) AddSampleTime(time);
    return true;
}

bool awCacheChannel::CopyData(void* destination, std::uint32_t count, CacheTime time) const {
    const std::lock_guard lock(mutex_);
    const auto found = samples_.find(time);
    if (found == samples_.end() || found->second.data.GetCount() != count || !HasSamples(type_)) return false;
    // A sample of no elements succeeds without touching the destination.
    if (count > 0) std::memcpy(destination, found->second.data.GetData(), count * CacheElementSize(type_));
    return true;
}

int awCacheChannel::GetDataCount() const {
    const std::lock_guard lock(mutex_);
    return static_cast<int>(samples_.size());
}

void awCacheChannel::EvictData(std::span<const CacheTime> keep_times) {
    const std::lock_guard lock(mutex_);
    // The map is ordered by time, so the first match is the earliest. With samples at 1, 2 and 3
    // and 1 to be kept, one call drops 2 and leaves 3.
    const auto unwanted = std::find_if(samples_.begin(), samples_.end(), [&](const auto& sample) {
        return std::find(keep_times.begin(), keep_times.end(), sample.first) == keep_times.end();
    });
    if (unwanted != samples_.end()) samples_.erase(unwanted);
}

void awCacheChannel::ClearData() {
    const std::lock_guard lock(mutex_);
    samples_.clear();
}

}  // namespace zntkit
