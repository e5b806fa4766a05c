#pragma once

#include <cstdint>
#include <string_view>

#include "platform/file_system.h"

namespace zntkit {

// The first twelve bytes of a PC2 file, the terminating zero included.
inline constexpr char kPc2Signature[] = "POINTCACHE2";
inline constexpr int kPc2Version = 1;

// The fields that follow the signature, in file order.
struct Pc2Header {
    std::int32_t version = 0;
    std::int32_t point_count = 0;
    float start_frame = 0;
    float sample_rate = 0;
    std::int32_t sample_count = 0;
};

// A PC2 file: a header, then the x, y and z of every point for one frame after another.
class awPointCache2IO {
public:
    virtual ~awPointCache2IO() = default;

    static constexpr int HeaderSize() { return sizeof(kPc2Signature) + sizeof(Pc2Header); }

    // `path` is UTF-8 and must name a regular file. Reading also requires a valid header; writing creates or
    // empties the file.
    bool Open(std::string_view path, bool for_writing);

    // The header as last read or written.
    const Pc2Header& Header() const { return header_; }
    // Whether the file last opened for reading was refused for a version other than kPc2Version.
    bool HasOtherVersion() const { return other_version_; }

    // Fills `points` with 3 * `point_count` floats. A `point_count` that differs from the file's is
    // corrected, and nothing is read.
    bool ReadSample(int index, float* points, std::uint32_t& point_count);

    bool WriteHeader(int point_count, int sample_count, float start_frame, float sample_rate);

private:
    bool ReadHeader();

    platform::File file_;
    Pc2Header header_;
    bool other_version_ = false;
};

}  // namespace zntkit
