#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/core/memory.h"
#include "toolkit/pointcache/cache_channel.h"
#include "toolkit/pointcache/cache_file_io.h"

namespace zntkit {

// Knows where a channel cache lies and which channels it has, and fetches their samples from its data files.
// One thread uses it at a time.
class awCacheFileAccessor {
public:
    virtual ~awCacheFileAccessor() = default;

    void SetFolder(const awString::IString& folder) { folder_ = folder; }
    void SetBaseName(const awString::IString& base_name) { base_name_ = base_name; }
    void SetDistribution(awCacheFileDistribution distribution) { distribution_ = distribution; }
    awCacheFileDistribution GetDistribution() const { return distribution_; }
    // Refuses zero and less.
    bool SetTimePerFrame(CacheTime ticks);
    void SetSampleCaching(bool on) { sample_caching_ = on; }
    // The caller opens it for a one-file cache; the files of frames are opened as they are needed.
    awCacheFileIO& SetFileIO(std::unique_ptr<awCacheFileIO> io) { return *(io_ = std::move(io)); }

    awString::IString GetDescriptionFileName() const;
    awString::IString GetDataFileName() const;
    awString::IString GetFrameFileName(CacheTime time) const;

    // Of several channels with one name the first counts.
    bool ReadDescription(const awString::IString& base_name, const awString::IString& folder);
    const std::vector<awString::IString>& GetExtras() const { return extras_; }

    // False when the name is taken. Either way `index` becomes the channel count before the call.
    bool AddChannel(const awString::IString& name, const awString::IString& interpretation,
                    awCacheDataType type, std::uint32_t& index);
    bool FindChannel(const awString::IString& name, std::uint32_t& index) const;
    std::uint32_t GetChannelCount() const { return static_cast<std::uint32_t>(channels_.size()); }
    // Null when the index is out of range.
    awCacheChannel* GetChannel(std::uint32_t index) const;
    bool GetChannelName(std::uint32_t index, awString::IString& name) const;
    bool GetChannelDataType(std::uint32_t index, awCacheDataType& type) const;

    // Each fills `buffer` with `count` elements. `stored_count` becomes the count in the file where a sample
    // is read straight from there, and otherwise 0.
    bool ReadSample(std::uint32_t index, CacheTime time, std::uint32_t count, void* buffer,
                    std::uint32_t& stored_count);
    bool ReadSampleExact(std::uint32_t index, CacheTime time, std::uint32_t count, void* buffer,
                         std::uint32_t& stored_count);
    // Interpolates, or holds the nearer end. A regular channel that turns out to lack a sample becomes an
    // irregular one, with the times that the data files really have.
    bool ReadSampleBetween(std::uint32_t index, CacheTime time, std::uint32_t count, void* buffer,
                           std::uint32_t& stored_count);

    // Give the irregular channels that have no sample times yet those of the data files.
    bool ScanAllChannelTimes();
    bool ScanChannelTimes(std::uint32_t index);

    // The nearest sample time of any channel, strictly after or before `time`.
    std::optional<CacheTime> NextSampleTimeAll(CacheTime time);
    std::optional<CacheTime> PreviousSampleTimeAll(CacheTime time);

private:
    // For each channel, the times at which the data files have it.
    using StoredTimes = std::vector<std::vector<CacheTime>>;

    bool IsPerFrame() const { return distribution_ == awCacheFileDistribution::kOneFilePerFrame; }

    bool ReadFromFile(const awCacheChannel& channel, CacheTime time, std::uint32_t count, void* buffer,
                      std::uint32_t& stored_count);
    void MakeRoomFor(CacheTime time);
    void FillSampleCache(CacheTime time);
    bool CacheNextSample(awCacheChannel& channel, CacheTime time);
    bool Interpolate(std::uint32_t index, CacheTime time, std::uint32_t count, void* buffer,
                     std::uint32_t& stored_count);

    std::optional<StoredTimes> ScanOneFile();
    std::optional<StoredTimes> ScanFrameFiles();
    std::optional<std::vector<CacheTime>> ListFrameTimes() const;
    void NoteChannelsOfBlock(CacheTime time, StoredTimes& times);

    awString::IString folder_;
    awString::IString base_name_;
    awCacheFileDistribution distribution_ = awCacheFileDistribution::kNone;
    CacheTime time_per_frame_ = kDefaultCacheTimePerFrame;
    bool sample_caching_ = false;
    std::vector<awString::IString> extras_;
    std::unique_ptr<awCacheFileIO> io_;

    std::vector<std::unique_ptr<awCacheChannel>> channels_;
    std::map<HookU16String, std::uint32_t, std::less<>,
             HookAllocator<std::pair<const HookU16String, std::uint32_t>>>
        channel_indices_;
    // One pass over the data files serves every channel, also those that turn irregular later.
    std::optional<StoredTimes> stored_times_;

    // Kept from one read to the next. A sample of thousands of points reaches 64 KiB.
    HookVector<std::byte> loaded_sample_;
    HookVector<std::byte> earlier_sample_;
    HookVector<std::byte> later_sample_;
};

}  // namespace zntkit
