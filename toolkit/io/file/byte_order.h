/*
 * Converts numbers from and to bytes in a chosen order; LoadNumber undoes StoreNumber when both
 * get the same order.
 */
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace zntkit {

// `bytes` needn't be aligned.
template <class Number>
Number LoadNumber(const void* bytes, std::endian order) {
    std::array<char, sizeof(Number)> copy;
    std::memcpy(copy.data(), bytes, copy.size());
    if (order == std::endian::native) return std::bit_cast<Number>(copy);
    // On a little-endian machine, the big-endian bytes 12 34 turn into 34 12, which reads as
    // 0x1234.
    std::reverse(copy.begin(), copy.end());
    return std::bit_cast<Number>(copy);
}

template <class Number>
std::array<char, sizeof(Number)> StoreNumber(Number number, std::endian order) {
    auto bytes = std::bit_cast<std::array<char, sizeof(Number)>>(number);
    if (order != std::endian::native) std::reverse(bytes.begin(), bytes.end());
    return bytes;
}

}  // namespace zntkit
