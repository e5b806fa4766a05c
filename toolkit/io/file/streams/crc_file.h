#pragma once

#include <optional>
#include <string_view>

#include "toolkit/io/file/streams/chained_file.h"

namespace zntkit {

inline constexpr std::uint32_t kInitialCrc = 0xFFFF'FFFF;

// CRC-32/MPEG-2: most significant bit first and not inverted, so not the one that zlib computes.
std::uint32_t UpdateCrc(std::uint32_t crc, std::string_view bytes);

// A stream whose last four bytes are the inverted CRC of all before them.
class KCrcFile : public KChainedFile {
public:
    using KChainedFile::KChainedFile;

    // Of the whole stream; none when it can't be read. Leaves the position as it is.
    std::optional<std::uint32_t> ComputeCrc();
    // False unless open for reading.
    bool Verify();
    // Appends the CRC to a stream that is being written.
    void Close() override;
};

}  // namespace zntkit
