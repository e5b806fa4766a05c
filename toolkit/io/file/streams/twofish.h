#pragma once

#include <array>
#include <cstdint>

namespace zntkit {

// The Twofish block cipher with a 128-bit key.
class Twofish {
public:
    static constexpr int kBlockSize = 16;
    using Key = std::array<std::uint8_t, 16>;

    explicit Twofish(const Key& key);

    // Both work in place on kBlockSize bytes.
    void Encipher(void* block) const;
    void Decipher(void* block) const;

private:
    using Words = std::array<std::uint32_t, 4>;

    std::uint32_t G(std::uint32_t word) const;
    std::array<std::uint32_t, 2> F(std::uint32_t first, std::uint32_t second, int round) const;
    void Whiten(Words& words, int first_subkey) const;

    std::array<std::uint32_t, 40> subkeys_;
    // The key-dependent S-boxes, each already multiplied by its column of the MDS matrix.
    std::array<std::array<std::uint32_t, 256>, 4> boxes_;
};

}  // namespace zntkit
