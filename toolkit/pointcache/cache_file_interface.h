#pragma once

#include <cstdint>
#include <memory>

#include "toolkit/pointcache/cache_types.h"

namespace zntkit {

class awCacheFileAccessor;

// How CreateWrite spreads the samples over data files.
enum class CacheWriteLayout : std::int32_t { kOneFile = 0, kOneFilePerFrame = 1 };

// A channel cache: an XML description, with its samples in one data file or in one data file per frame.
// Texts are UTF-8. A folder is joined to the base name as it stands, so it must end with a separator.
// An interface is opened once and used by one thread at a time.
class awCacheFileInterface {
public:
    awCacheFileInterface();
    virtual ~awCacheFileInterface();

    bool OpenRead(const char* base_name, const char* folder);

    // With caching on, the last few samples of every channel stay in memory.
    void SetSampleCaching(bool on);

    // Both leave their output alone when there is no such channel.
    bool GetChannelIndex(const char* name, std::uint32_t& index) const;
    bool GetChannelDataType(std::uint32_t index, awCacheDataType& type) const;

    // Fills `buffer`, which holds `count` elements of the channel's type, when the channel's samples have
    // just that many. A time between two samples is interpolated; one outside the range gives the nearer end.
    // On return `count` is 0 with caching on, and otherwise the count that the file stores.
    bool ReadSample(std::uint32_t index, CacheTime time, void* buffer, std::uint32_t& count);

    // Of a one-file cache this writes the header of the data file; of a per-frame cache, nothing.
    bool CreateWrite(const char* folder, const char* base_name, CacheWriteLayout layout,
                     CacheTime time_per_frame);

    // False when the name is taken. Either way `index` becomes the channel count before the call.
    bool AddChannel(const char* name, const char* interpretation, awCacheDataType type, std::uint32_t& index);

private:
    std::unique_ptr<awCacheFileAccessor> accessor_;
};

}  // namespace zntkit
