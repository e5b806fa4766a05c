#pragma once

#include <optional>
#include <vector>

#include "toolkit/pointcache/cache_types.h"
#include "toolkit/pointcache/text/aw_string.h"

namespace zntkit {

struct CacheTimeRange {
    CacheTime start = 0;
    CacheTime end = 0;
};

// What a description says, with the defaults for what it leaves out.
struct CacheDescription {
    struct Channel {
        awString::IString name;
        awCacheDataType type = awCacheDataType::kOther;
        awString::IString interpretation;
        CacheSamplingType sampling_type = CacheSamplingType::kIrregular;
        CacheTime sampling_rate = -1;
        CacheTime start_time = -1;
        CacheTime end_time = -1;
    };

    awCacheFileDistribution distribution = awCacheFileDistribution::kOneFilePerFrame;
    awString::IString version;
    std::optional<CacheTimeRange> range;
    CacheTime time_per_frame = kDefaultCacheTimePerFrame;
    std::vector<awString::IString> extras;
    std::vector<Channel> channels;
};

// Reads the XML file that says how a channel cache is laid out.
class awCacheDescriptionIO {
public:
    explicit awCacheDescriptionIO(const awString::IString& file_name) : file_name_(file_name) {}
    virtual ~awCacheDescriptionIO() = default;

    // Also false for timing that can't be played: a time per frame of zero or less, or such a rate for a
    // regular channel that ends after it starts. An integer attribute that holds no number counts as 0.
    bool Read();

    awCacheFileDistribution GetDistribution() const { return content_.distribution; }
    const awString::IString& GetVersion() const { return content_.version; }
    std::optional<CacheTimeRange> GetRange() const { return content_.range; }
    CacheTime GetTimePerFrame() const { return content_.time_per_frame; }

    int GetChannelCount() const { return static_cast<int>(content_.channels.size()); }
    int GetExtraCount() const { return static_cast<int>(content_.extras.size()); }

    // An index out of range gives false and leaves the output alone.
    bool GetChannelName(int index, awString::IString& name) const;
    bool GetChannelInterpretation(int index, awString::IString& interpretation) const;
    bool GetChannelDataType(int index, awCacheDataType& type) const;
    bool GetExtra(int index, awString::IString& text) const;

    // An index out of range gives kIrregular, or -1.
    CacheSamplingType GetChannelSamplingType(int index) const;
    CacheTime GetChannelSamplingRate(int index) const;
    CacheTime GetChannelStartTime(int index) const;
    CacheTime GetChannelEndTime(int index) const;

private:
    awString::IString file_name_;
    CacheDescription content_;
};

}  // namespace zntkit
