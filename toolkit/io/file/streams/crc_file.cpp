/*
 * Sums a stream with a table-driven CRC, appends the inverted sum when a written stream closes and
 * checks it on a stream that is read. Both directions use ComputeCrc, which reads the whole stream
 * back from position 0, so a written stream has to be readable too. Verify needs no stored sum to
 * compare with: data and CRC together give a fixed residue.
 */
#include "toolkit/io/file/streams/crc_file.h"

#include <array>

#include "toolkit/io/file/byte_order.h"

namespace zntkit {
namespace {

constexpr std::uint32_t kPolynomial = 0x04C1'1DB7;
// What any data followed by its inverted CRC sums to.
constexpr std::uint32_t kResidue = 0xC704'DD7B;
constexpr std::size_t kChunkSize = 16 * 1024;

// Entry n is what eight single-bit steps make of n in the top byte, so UpdateCrc can take a byte
// at a time.
constexpr auto kTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t byte = 0; byte < table.size(); ++byte) {
        std::uint32_t crc = byte << 24;
        for (int bit = 0; bit < 8; ++bit) {
            crc = crc >> 31 ? crc << 1 ^ kPolynomial : crc << 1;
        }
        table[byte] = crc;
    }
    return table;
}();

}  // namespace

std::uint32_t UpdateCrc(std::uint32_t crc, std::string_view bytes) {
    for (const char byte : bytes) {
        // The result can be passed back in with the next bytes; summing in chunks gives the same
        // CRC as summing at once.
        crc = kTable[crc >> 24 ^ static_cast<std::uint8_t>(byte)] ^ crc << 8;
    }
    return crc;
}

std::optional<std::uint32_t> KCrcFile::ComputeCrc() {
    const std::int64_t position = Tell();
    const std::int64_t size = GetSize();
    SetPosition(0);
    std::uint32_t crc = kInitialCrc;
    char chunk[kChunkSize];
    while (const std::size_t count = Read(chunk, sizeof chunk)) {
        crc = UpdateCrc(crc, {chunk, count});
    }
    // Read also returns 0 on an error, so only reaching the measured size shows that everything
    // was summed.
    const bool complete = Tell() >= size;
    SetPosition(position);
    return complete ? std::optional(crc) : std::nullopt;
}

bool KCrcFile::Verify() {
    return state_ == State::kReading && ComputeCrc() == kResidue;
}

void KCrcFile::Close() {
    if (const auto crc = state_ == State::kWriting ? ComputeCrc() : std::nullopt) {
        // Most significant byte first, to match the bit order of the sum; otherwise the residue
        // wouldn't come out. An empty stream gets four zero bytes.
        const auto code = StoreNumber(~*crc, std::endian::big);
        Seek(KSeekOrigin::kEnd, 0);
        Write(code.data(), code.size());
    }
    KChainedFile::Close();
}

}  // namespace zntkit
