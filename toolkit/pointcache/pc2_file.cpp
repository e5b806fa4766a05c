/*
 * Reads and writes PC2 point cache files as raw memory blocks, with no conversion between file and
 * struct. Open comes first; for reading it also loads and checks the header, whose point and
 * sample counts ReadSample then uses to locate a frame. A file with a bad header is closed again,
 * so later reads fail at their first check.
 */
#include "toolkit/pointcache/pc2_file.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "toolkit/core/numbers.h"

namespace zntkit {
namespace {

// The signature takes 12 bytes and the five 4-byte fields 20, which makes 32.
static_assert(std::endian::native == std::endian::little && awPointCache2IO::HeaderSize() == 32 &&
                  offsetof(Pc2Header, point_count) == sizeof(std::int32_t),
              "the header and the samples are transferred as they lie in memory");

constexpr std::int64_t kPointSize = 3 * sizeof(float);

bool IsValidTiming(float start_frame, float sample_rate) {
    // Nothing is computed from the rate, so one that is not a number does no harm.
    return std::isfinite(start_frame) && !(sample_rate <= 0);
}

}  // namespace

bool awPointCache2IO::Open(std::string_view path, bool for_writing) {
    header_ = {};
    other_version_ = false;
    file_ = platform::OpenFile(path, for_writing ? "wb" : "rb");
    if (file_ && !for_writing && !ReadHeader()) file_.reset();
    return file_ != nullptr;
}

bool awPointCache2IO::ReadHeader() {
    char signature[sizeof kPc2Signature];
    if (std::fread(signature, sizeof signature, 1, file_.get()) != 1 ||
        std::memcmp(signature, kPc2Signature, sizeof signature) != 0 ||
        std::fread(&header_.version, sizeof header_.version, 1, file_.get()) != 1) {
        return false;
    }
    // Set before the remaining fields are read, so the caller can tell another version from a
    // damaged file even if those fields are missing.
    other_version_ = header_.version != kPc2Version;
    constexpr std::size_t kRestOffset = offsetof(Pc2Header, point_count);
    return !other_version_ &&
           std::fread(reinterpret_cast<char*>(&header_) + kRestOffset, sizeof header_ - kRestOffset, 1,
                      file_.get()) == 1 &&
           header_.point_count > 0 && header_.sample_count > 0 &&
           IsValidTiming(header_.start_frame, header_.sample_rate);
}

bool awPointCache2IO::ReadSample(int index, float* points, std::uint32_t& point_count) {
    if (!file_ || !IsValidIndex(index, header_.sample_count)) return false;
    // The buffer was sized for the caller's count, so nothing may be read into it yet. The caller
    // can resize it to the corrected count and call again.
    if (point_count != static_cast<std::uint32_t>(header_.point_count)) {
        point_count = static_cast<std::uint32_t>(header_.point_count);
        return false;
    }
    // Computed in 64 bits. With 100 points a sample takes 1200 bytes, and sample 2 starts at 32 +
    // 2 * 1200 = 2432.
    const std::int64_t size = point_count * kPointSize;
    return platform::Seek(file_.get(), SaturatingAdd(HeaderSize(), SaturatingMultiply(index, size))) &&
           std::fread(points, static_cast<std::size_t>(size), 1, file_.get()) == 1;
}

bool awPointCache2IO::WriteHeader(int point_count, int sample_count, float start_frame, float sample_rate) {
    // The header goes to the current position of the stream, so this call belongs directly after
    // Open. Zero counts are accepted here, though ReadHeader refuses them.
    if (!file_ || point_count < 0 || sample_count < 0 || !IsValidTiming(start_frame, sample_rate))
        return false;
    header_ = {kPc2Version, point_count, start_frame, sample_rate, sample_count};
    return std::fwrite(kPc2Signature, sizeof kPc2Signature, 1, file_.get()) == 1 &&
           std::fwrite(&header_, sizeof header_, 1, file_.get()) == 1 && std::fflush(file_.get()) == 0;
}

}  // namespace zntkit
