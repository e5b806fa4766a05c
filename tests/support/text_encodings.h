// UTF-8 text written in the other encodings that documents come in.
#pragma once

#include <string>
#include <string_view>

namespace zntkit::test {

inline std::u32string CodePoints(std::string_view utf8) {
    std::u32string text;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k)
            c = c << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        text += c;
        i += length;
    }
    return text;
}

enum class Order { kLittleEndian, kBigEndian };

inline std::string InUtf16(std::string_view utf8, Order order = Order::kLittleEndian) {
    std::string text;
    const auto append = [&](char32_t unit) {
        const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
        text += order == Order::kLittleEndian ? low : high;
        text += order == Order::kLittleEndian ? high : low;
    };
    for (const char32_t c : CodePoints(utf8)) {
        if (c < 0x10000) {
            append(c);
        } else {
            append(0xD800 + ((c - 0x10000) >> 10));
            append(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return text;
}

// Characters beyond U+00FF don't fit and must not be given.
inline std::string InIso8859_1(std::string_view utf8) {
    std::string text;
    for (const char32_t c : CodePoints(utf8))
        text += static_cast<char>(c);
    return text;
}

}  // namespace zntkit::test
