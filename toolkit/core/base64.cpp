#include "toolkit/core/base64.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "toolkit/core/numbers.h"

namespace zntkit {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kPadding = '=';
constexpr int kFailure = -1;

// The value of each character, negative outside the alphabet.
constexpr auto kValues = [] {
    std::array<std::int8_t, 256> values{};
    values.fill(-1);
    for (std::size_t i = 0; i < kAlphabet.size(); ++i)
        values[kAlphabet[i]] = static_cast<std::int8_t>(i);
    return values;
}();

constexpr std::int64_t EncodeCapacity(int length) {
    return (4LL * length + 8) / 3;
}

}  // namespace

int KBase64Codec::Encode(const void* bytes, int length, char* out, int capacity) {
    if (!bytes) return length == 0 ? 0 : kFailure;
    if (length < 1) return 0;
    if (!out || capacity < EncodeCapacity(length)) return kFailure;

    const auto* in = static_cast<const std::uint8_t*>(bytes);
    int written = 0;
    for (int offset = 0; offset < length; offset += 3) {
        const int count = std::min(length - offset, 3);
        std::uint32_t group = 0;
        for (int i = 0; i < count; ++i)
            group |= in[offset + i] << (16 - 8 * i);
        for (int i = 0; i < 4; ++i)
            out[written++] = i <= count ? kAlphabet[(group >> (18 - 6 * i)) & 63] : kPadding;
    }
    return written;
}

int KBase64Codec::EncodeToString(const void* bytes, int length, KString& out) {
    if (!bytes && length != 0) return kFailure;
    KString text(' ', length > 0 ? static_cast<std::size_t>(EncodeCapacity(length)) : 0);
    const int written = Encode(bytes, length, &text[0], text.GetLength());
    out = text.View().substr(0, std::max(written, 0));
    return out.IsValid() ? written : kFailure;
}

int KBase64Codec::Decode(const char* text, int length, void* out, int capacity) {
    if (length < 1) return 0;
    if (!text || !out || length % 4 != 0 || capacity < length / 4 * 3) return kFailure;

    auto* bytes = static_cast<std::uint8_t*>(out);
    int written = 0;
    std::uint32_t bits = 0;
    int bit_count = 0;
    for (int i = 0; i < length && text[i] != kPadding; ++i) {
        const int value = kValues[static_cast<unsigned char>(text[i])];
        if (value < 0) return kFailure;
        bits = bits << 6 | value;
        bit_count += 6;
        if (bit_count >= 8) {
            bit_count -= 8;
            bytes[written++] = static_cast<std::uint8_t>(bits >> bit_count);
        }
    }
    return written;
}

int KBase64Codec::DecodeText(TextView text, void* out, int capacity) {
    return Decode(text.data(), SaturatingCast<int>(text.size()), out, capacity);
}

}  // namespace zntkit
