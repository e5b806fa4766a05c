// The vocabulary that the classes of a channel cache share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zntkit {

// A time in ticks.
using CacheTime = std::int32_t;

inline constexpr CacheTime kCacheTicksPerSecond = 6000;
inline constexpr CacheTime kDefaultCacheTimePerFrame = kCacheTicksPerSecond / 24;

// The two names that the root element of a description may bear.
inline constexpr std::string_view kCacheDescriptionRoots[] = {"Rorerori_Cache_File", "Zoruz_Cache_File"};

enum class awCacheDataType : std::int32_t {
    kOther = 0,
    kDouble = 1,
    kDoubleArray = 2,
    kDoubleVectorArray = 3,
    kInt32Array = 4,
    kFloatVectorArray = 5,
};

enum class awCacheFileDistribution : std::int32_t { kNone = 0, kOneFile = 1, kOneFilePerFrame = 2 };

enum class CacheSamplingType : std::int32_t { kRegular = 0, kIrregular = 1 };

// The bytes of one element of a sample; 0 for the types whose samples are neither read nor written.
constexpr std::size_t CacheElementSize(awCacheDataType type) {
    switch (type) {
        case awCacheDataType::kDoubleArray: return sizeof(double);
        case awCacheDataType::kDoubleVectorArray: return 3 * sizeof(double);
        case awCacheDataType::kFloatVectorArray: return 3 * sizeof(float);
        default: return 0;
    }
}

constexpr bool HasSamples(awCacheDataType type) {
    return CacheElementSize(type) != 0;
}

}  // namespace zntkit
