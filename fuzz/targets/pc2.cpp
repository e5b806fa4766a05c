/*
 * Reads a few samples of each input directly, then plays a model beside it if the file could be
 * opened, whether or not a sample could be read.
 */
#include <algorithm>
#include <vector>

#include "fuzz/support/host.h"
#include "fuzz/support/target.h"
#include "tests/support/cached_model.h"
#include "toolkit/pointcache/pc2_file.h"

namespace zntkit::fuzz {
namespace {

constexpr std::uint32_t kMaxPointCount = 1 << 16;

// With the file's own point count, as a mesh that fits it would ask.
bool ReadSamples(const std::string& path) {
    awPointCache2IO file;
    if (!file.Open(path, false)) return false;
    // As unsigned, a count of -1 becomes 4294967295 and is cut to 65536, so the buffer holds at
    // most 196608 floats.
    const auto point_count = std::min(static_cast<std::uint32_t>(file.Header().point_count), kMaxPointCount);
    std::vector<float> points(3 * point_count);
    // For ten samples: -1, 0, 1, 5 and 10, so both ends are overstepped.
    for (const int sample : {-1, 0, 1, file.Header().sample_count / 2, file.Header().sample_count}) {
        std::uint32_t count = point_count;
        file.ReadSample(sample, points.data(), count);
    }
    return true;
}

}  // namespace

const std::string_view kExtension = "pc2";

void TestInput(std::string_view input) {
    static const std::string model = test::CachedModel(std::string(kModelStem) + ".pc2");
    const InputFolder folder(input, kExtension);
    if (ReadSamples(folder.MainPath())) Play(folder.Write("flag.fbx", model), ChooseOptions(input));
}

}  // namespace zntkit::fuzz
