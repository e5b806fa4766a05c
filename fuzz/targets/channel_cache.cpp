/*
 * Reads samples from each input directly through the cache interface, first without and then with
 * sample caching. Only if either pass could read a sample does it write a model beside the input
 * and play that too, which spares the cost of a load on inputs that give no samples.
 */
#include <limits>
#include <vector>

#include "fuzz/support/host.h"
#include "fuzz/support/target.h"
#include "tests/support/cached_model.h"
#include "toolkit/pointcache/cache_file_interface.h"

namespace zntkit::fuzz {
namespace {

constexpr std::uint32_t kChannelsRead = 4;

// On and between the frames of the seeds, backwards too, and at either end of time.
constexpr CacheTime kTimes[] = {0,
                                100,
                                250,
                                600,
                                125,
                                1000,
                                std::numeric_limits<CacheTime>::max(),
                                std::numeric_limits<CacheTime>::min()};

// Answers whether any sample could be read.
bool ReadSamples(const InputFolder& folder, bool caching) {
    awCacheFileInterface cache;
    if (!cache.OpenRead(kModelStem, (folder.Path() + '/').c_str())) return false;
    cache.SetSampleCaching(caching);

    bool any = false;
    awCacheDataType type{};
    for (std::uint32_t channel = 0; channel < kChannelsRead && cache.GetChannelDataType(channel, type);
         ++channel) {
        // Rounds up to whole doubles, so 12 bytes take two; a vector of doubles is also aligned
        // for floats.
        std::vector<double> buffer((test::kCachedPointCount * CacheElementSize(type) + 7) / sizeof(double));
        for (const CacheTime time : kTimes) {
            std::uint32_t count = test::kCachedPointCount;
            // Unlike ||, this goes on reading the remaining times after one has succeeded.
            any |= cache.ReadSample(channel, time, buffer.data(), count);
        }
    }
    return any;
}

}  // namespace

const std::string_view kExtension = "xml";

void TestInput(std::string_view input) {
    static const std::string model = test::CachedModel(std::string(kModelStem) + ".xml");
    const InputFolder folder(input, kExtension);
    const bool readable = ReadSamples(folder, false);
    // The caching pass stands first in the condition so that it runs even when the other has
    // succeeded.
    if (ReadSamples(folder, true) || readable) Play(folder.Write("flag.fbx", model), ChooseOptions(input));
}

}  // namespace zntkit::fuzz
