#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>

#include "platform/locks.h"
#include "toolkit/core/memory.h"
#include "toolkit/pointcache/cache_types.h"
#include "toolkit/pointcache/text/aw_string.h"

namespace zntkit {

// What a channel holds at one time.
class awCacheData {
public:
    explicit awCacheData(CacheTime time) : time_(time) {}
    virtual ~awCacheData() = default;

    CacheTime GetTime() const { return time_; }
    virtual const void* GetData() const = 0;
    virtual double GetValue() const = 0;
    virtual std::uint32_t GetCount() const { return 0; }

private:
    CacheTime time_;
};

// An array of elements that belongs to someone else.
class awPtrCacheData final : public awCacheData {
public:
    awPtrCacheData(CacheTime time, const void* data, std::uint32_t count)
        : awCacheData(time), data_(data), count_(count) {}

    const void* GetData() const override { return data_; }
    double GetValue() const override { return 0.0; }
    std::uint32_t GetCount() const override { return count_; }

private:
    const void* data_;
    std::uint32_t count_;
};

enum class CacheInterpolation { kPreviousSample = 1, kLinear = 3 };

// A named series of samples: when they were taken, and those of them that are in memory.
// Only the samples in memory are guarded by the channel's lock.
class awCacheChannel {
public:
    awCacheChannel(const awString::IString& name, const awString::IString& interpretation,
                   awCacheDataType type)
        : name_(name), interpretation_(interpretation), type_(type) {}
    virtual ~awCacheChannel() = default;

    const awString::IString& GetName() const { return name_; }
    bool HasName(const awString::IString& name) const { return name_ == name; }
    const awString::IString& GetInterpretation() const { return interpretation_; }
    awCacheDataType GetDataType() const { return type_; }
    CacheInterpolation GetInterpolation() const;

    bool IsRegular() const { return sampling_type_ == CacheSamplingType::kRegular; }
    CacheTime GetStartTime() const { return start_time_; }
    CacheTime GetEndTime() const { return end_time_; }
    // Making a channel regular forgets its listed times.
    void SetSamplingType(CacheSamplingType type);
    void SetSamplingRate(CacheTime ticks) { sampling_rate_ = ticks; }
    void SetStartTime(CacheTime time) { start_time_ = time; }
    void SetEndTime(CacheTime time) { end_time_ = time; }

    // Lists a time of an irregular channel, whose range then spans just the listed times.
    void AddSampleTime(CacheTime time);
    // True while no sample time is known.
    bool NeedsSampleTimes() const;
    bool IsSampleTime(CacheTime time) const;
    // Strictly before, and strictly after, `time`.
    std::optional<CacheTime> GetPreviousSampleTime(CacheTime time) const;
    std::optional<CacheTime> GetNextSampleTime(CacheTime time) const;

    // Replaces a sample of the same time. Without `copy`, `data` must outlive its place in the channel.
    bool AddData(const void* data, std::uint32_t count, bool copy, CacheTime time, bool update_sampling);
    // False unless the sample of that time is in memory and has `count` elements.
    bool CopyData(void* destination, std::uint32_t count, CacheTime time) const;
    int GetDataCount() const;
    // Drops the earliest sample whose time isn't to be kept, if there is one.
    void EvictData(std::span<const CacheTime> keep_times);
    void ClearData();

private:
    struct Sample {
        awPtrCacheData data;
        HookPtr<std::byte> copy;
    };

    awString::IString name_;
    awString::IString interpretation_;
    awCacheDataType type_;

    CacheSamplingType sampling_type_ = CacheSamplingType::kRegular;
    CacheTime sampling_rate_ = 0;
    CacheTime start_time_ = 0;
    CacheTime end_time_ = -1;
    std::set<CacheTime> sample_times_;

    mutable platform::Mutex mutex_;
    std::map<CacheTime, Sample> samples_;
};

}  // namespace zntkit
