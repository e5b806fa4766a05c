// The accessor's reading of samples: from the data files, from memory, and between two of them.
#include <cstring>
#include <span>

#include "toolkit/pointcache/cache_file_accessor.h"

namespace zntkit {
namespace {

// A channel with more samples than this in memory loses one before it gains another.
constexpr int kCacheLimit = 3;

// Stands inside the block of one time for as long as it lives.
class OpenBlock {
public:
    // In a per-frame cache this opens the file of `time` and enters its first block; in a one-file
    // cache it seeks within the file that is already open. A null `io` or any other distribution
    // leaves the object false.
    OpenBlock(const awCacheFileAccessor& cache, awCacheFileIO* io, CacheTime time)
        : io_(io), per_frame_(cache.GetDistribution() == awCacheFileDistribution::kOneFilePerFrame) {
        if (!io) return;
        if (per_frame_) {
            found_ = io->Open(cache.GetFrameFileName(time)) && io->FindNextBlock();
        } else if (cache.GetDistribution() == awCacheFileDistribution::kOneFile) {
            // `time` is this constructor's own copy, so receiving the found time in it changes
            // nothing for the caller.
            found_ = io->SeekBlockAtTime(time, time);
        }
    }
    OpenBlock(const OpenBlock&) = delete;
    OpenBlock& operator=(const OpenBlock&) = delete;

    ~OpenBlock() {
        // A per-frame file is closed even when no block was found, since Open may have succeeded
        // before FindNextBlock failed. The shared file stays open, and only a block that was
        // really entered is left.
        if (io_ && per_frame_) {
            io_->Close();
        } else if (found_) {
            io_->LeaveBlock();
        }
    }

    explicit operator bool() const { return found_; }

private:
    awCacheFileIO* io_;
    bool per_frame_;
    bool found_ = false;
};

bool ReadArray(awCacheFileIO& io, awCacheDataType type, void* buffer, std::uint32_t count) {
    switch (type) {
        case awCacheDataType::kDoubleArray: return io.ReadDoubleArray(static_cast<double*>(buffer), count);
        case awCacheDataType::kDoubleVectorArray:
            return io.ReadDoubleVectorArray(static_cast<double*>(buffer), count);
        case awCacheDataType::kFloatVectorArray:
            return io.ReadFloatVectorArray(static_cast<float*>(buffer), count);
        default: return false;
    }
}

// Blends number by number, so a vector is simply three of them. With from = 2, to = 6 and weight =
// 0.25 the result is 0.75 * 2 + 0.25 * 6 = 3. `later` must be at least as long as `earlier`, whose
// size sets the number of steps.
template <class Number>
void Blend(std::span<const std::byte> earlier, std::span<const std::byte> later, double weight,
           void* result) {
    for (std::size_t i = 0; i < earlier.size() / sizeof(Number); ++i) {
        Number from;
        Number to;
        std::memcpy(&from, earlier.data() + i * sizeof from, sizeof from);
        std::memcpy(&to, later.data() + i * sizeof to, sizeof to);
        static_cast<Number*>(result)[i] = static_cast<Number>((1 - weight) * from + weight * to);
    }
}

}  // namespace

bool awCacheFileAccessor::ReadSample(std::uint32_t index, CacheTime time, std::uint32_t count, void* buffer,
                                     std::uint32_t& stored_count) {
    // A time without a sample of its own fails the exact read and falls through to its neighbours.
    // ReadSampleBetween may call back here once it has rescanned a regular channel.
    return ReadSampleExact(index, time, count, buffer, stored_count) ||
           ReadSampleBetween(index, time, count, buffer, stored_count);
}

bool awCacheFileAccessor::ReadSampleExact(std::uint32_t index, CacheTime time, std::uint32_t count,
                                          void* buffer, std::uint32_t& stored_count) {
    stored_count = 0;
    const awCacheChannel* channel = GetChannel(index);
    if (!channel || (!buffer && count > 0)) return false;
    if (time < channel->GetStartTime() || time > channel->GetEndTime()) return false;
    if (!sample_caching_) return ReadFromFile(*channel, time, count, buffer, stored_count);

    // Checking first spares an eviction and a walk through the file for a time that has no sample.
    if (!channel->IsSampleTime(time)) return false;
    if (channel->CopyData(buffer, count, time)) return true;
    // Room is made before the block is loaded, so the eviction can't hit the samples about to
    // arrive. Whether the load worked is judged by the second CopyData alone.
    MakeRoomFor(time);
    FillSampleCache(time);
    return channel->CopyData(buffer, count, time);
}

bool awCacheFileAccessor::ReadFromFile(const awCacheChannel& channel, CacheTime time, std::uint32_t count,
                                       void* buffer, std::uint32_t& stored_count) {
    const OpenBlock block(*this, io_.get(), time);
    if (!block || !io_->FindChannel(channel.GetName())) return false;
    stored_count = io_->ReadSize();
    // When the counts differ nothing is copied, yet `stored_count` still tells what the file
    // holds.
    return stored_count == count && ReadArray(*io_, channel.GetDataType(), buffer, count);
}

// Keeps the neighbours of `time`, which the next interpolation will want whichever way the animation plays.
void awCacheFileAccessor::MakeRoomFor(CacheTime time) {
    // At either end of the animation a neighbour may not exist; `time` then takes its place in the
    // list.
    const CacheTime keep_times[kCacheLimit] = {time, NextSampleTimeAll(time).value_or(time),
                                               PreviousSampleTimeAll(time).value_or(time)};
    for (const auto& channel : channels_) {
        // A channel with exactly 3 samples is left alone and may grow to 4; only from then on does
        // one have to go first.
        if (channel->GetDataCount() > kCacheLimit) channel->EvictData(keep_times);
    }
}

// Takes every channel of the block, since the others will be asked for at the same time.
void awCacheFileAccessor::FillSampleCache(CacheTime time) {
    const OpenBlock block(*this, io_.get(), time);
    for (awString::IString name; block && io_->FindNextChannel(name);) {
        std::uint32_t index = 0;
        // Channels that the description doesn't know, or whose type has no readable samples, are
        // passed over unread; FindNextChannel skips their data.
        if (!FindChannel(name, index) || !HasSamples(channels_[index]->GetDataType())) continue;
        if (!CacheNextSample(*channels_[index], time)) break;
    }
}

bool awCacheFileAccessor::CacheNextSample(awCacheChannel& channel, CacheTime time) {
    const awCacheDataType type = channel.GetDataType();
    const std::uint32_t count = io_->ReadSize();
    // The count comes from the file, so it is checked against the data before it sizes the buffer.
    // For 100 float vectors that is 100 * 12 = 1200 bytes.
    if (!io_->NextArrayHolds(type, count)) return false;
    const std::size_t size = count * CacheElementSize(type);
    // The buffer only grows and serves every channel in turn, which is why AddData is told to
    // copy: the next sample overwrites these bytes.
    if (loaded_sample_.size() < size) loaded_sample_.resize(size);
    return ReadArray(*io_, type, loaded_sample_.data(), count) &&
           channel.AddData(loaded_sample_.data(), count, /*copy=*/true, time, /*update_sampling=*/false);
}

bool awCacheFileAccessor::ReadSampleBetween(std::uint32_t index, CacheTime time, std::uint32_t count,
                                            void* buffer, std::uint32_t& stored_count) {
    awCacheChannel* channel = GetChannel(index);
    if (!channel) return false;
    ScanChannelTimes(index);
    if (channel->NeedsSampleTimes()) return false;

    const auto read_at = [&](CacheTime at) {
        return ReadSampleExact(index, at, count, buffer, stored_count);
    };
    // Times at or beyond an end are clamped to it, so the code below deals only with times
    // strictly inside the range.
    if (time <= channel->GetStartTime()) return read_at(channel->GetStartTime());
    if (time >= channel->GetEndTime()) return read_at(channel->GetEndTime());
    if (channel->GetInterpolation() == CacheInterpolation::kPreviousSample) {
        const std::optional<CacheTime> previous = channel->GetPreviousSampleTime(time);
        return previous && read_at(*previous);
    }

    if (count == 0 || !buffer) return false;
    if (Interpolate(index, time, count, buffer, stored_count)) return true;
    // Neighbours worked out from a regular step may have no samples in the file, so such a channel
    // is made irregular, scanned and tried again. One that is already irregular stops here, which
    // also keeps the recursion through ReadSample from repeating.
    if (!channel->IsRegular()) return false;
    // The scan may show that `time` has a sample of its own after all.
    channel->SetSamplingType(CacheSamplingType::kIrregular);
    ScanChannelTimes(index);
    return ReadSample(index, time, count, buffer, stored_count);
}

bool awCacheFileAccessor::Interpolate(std::uint32_t index, CacheTime time, std::uint32_t count, void* buffer,
                                      std::uint32_t& stored_count) {
    const awCacheChannel& channel = *channels_[index];
    const std::optional<CacheTime> earlier = channel.GetPreviousSampleTime(time);
    const std::optional<CacheTime> later = channel.GetNextSampleTime(time);
    const auto read_into = [&](HookVector<std::byte>& sample, CacheTime at) {
        sample.resize(count * CacheElementSize(channel.GetDataType()));
        // Insisting on exactly `count` elements for both neighbours gives Blend two samples of
        // equal length. They have buffers of their own because filling the cache during either
        // read overwrites `loaded_sample_`.
        return ReadSampleExact(index, at, count, sample.data(), stored_count);
    };
    if (!earlier || !later || !read_into(earlier_sample_, *earlier) || !read_into(later_sample_, *later)) {
        return false;
    }

    // The share of the way from the earlier sample to the later one: for 1000 and 1250, time 1100
    // gives 100 / 250 = 0.4. Converting to double first avoids both integer division and overflow
    // in the differences.
    const double weight = (static_cast<double>(time) - *earlier) / (static_cast<double>(*later) - *earlier);
    if (channel.GetDataType() == awCacheDataType::kFloatVectorArray) {
        Blend<float>(earlier_sample_, later_sample_, weight, buffer);
    } else {
        Blend<double>(earlier_sample_, later_sample_, weight, buffer);
    }
    return true;
}

}  // namespace zntkit
