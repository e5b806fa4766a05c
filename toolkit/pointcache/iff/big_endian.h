// IFF files store every number with its most significant byte first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zntkit {

// Turns big-endian into the machine's little-endian order, and back.
constexpr std::uint32_t SwapBytes(std::uint32_t word) {
    return word << 24 | (word & 0xFF00) << 8 | (word >> 8 & 0xFF00) | word >> 24;
}

constexpr std::uint64_t SwapBytes(std::uint64_t word) {
    return std::uint64_t{SwapBytes(static_cast<std::uint32_t>(word))} << 32 |
           SwapBytes(static_cast<std::uint32_t>(word >> 32));
}

// Swaps `size` bytes of numbers, each as wide as a Word. `to` may be `from`.
template <class Word>
void SwapWords(const void* from, void* to, std::size_t size) {
    for (std::size_t at = 0; at < size; at += sizeof(Word)) {
        Word word;
        std::memcpy(&word, static_cast<const std::byte*>(from) + at, sizeof word);
        word = SwapBytes(word);
        std::memcpy(static_cast<std::byte*>(to) + at, &word, sizeof word);
    }
}

}  // namespace zntkit
