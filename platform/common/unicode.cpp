/*
 * Converts between UTF-8 and UTF-16, with U+FFFD in place of malformed input. Each conversion has
 * TakeCodePoint decode one code point and shrink the view by what it used, then writes it in the
 * other encoding, until the view is empty. The decoders hand on no surrogate and nothing above
 * U+10FFFF, which the encoding steps rely on. The overloads that fill a span also stop once it is
 * full.
 */
#include "platform/unicode.h"

namespace zntkit::platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kFirstHighSurrogate = 0xD800;
constexpr char32_t kFirstLowSurrogate = 0xDC00;
constexpr char32_t kLastSurrogate = 0xDFFF;
constexpr char32_t kFirstSupplementary = 0x10000;
constexpr char32_t kLastCodePoint = 0x10FFFF;
constexpr std::size_t kLongestUtf8Sequence = 4;

// Indexed by the number of continuation bytes.
constexpr char32_t kSmallestCodePoint[] = {0, 0x80, 0x800, kFirstSupplementary};
constexpr unsigned char kLeadMark[] = {0, 0xC0, 0xE0, 0xF0};

bool IsSurrogate(char32_t c) {
    return c >= kFirstHighSurrogate && c <= kLastSurrogate;
}
bool IsLowSurrogate(char32_t c) {
    return c >= kFirstLowSurrogate && c <= kLastSurrogate;
}

// The text must not be empty. A byte that breaks a sequence off stays in the view and starts the
// next one: E2 82 41 gives U+FFFD, then "A".
char32_t TakeCodePoint(std::string_view& text) {
    const auto lead = static_cast<unsigned char>(text.front());
    text.remove_prefix(1);
    if (lead < 0x80) return lead;
    if (lead < 0xC0 || lead >= 0xF8) return kReplacement;

    const int continuations = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    char32_t c = lead & (0x3F >> continuations);
    for (int i = 0; i < continuations; ++i) {
        if (text.empty() || (text.front() & 0xC0) != 0x80) return kReplacement;
        c = c << 6 | (text.front() & 0x3F);
        text.remove_prefix(1);
    }
    // Overlong forms are refused too: C0 80 decodes to 0, below the 0x80 where two-byte forms
    // start.
    return c < kSmallestCodePoint[continuations] || c > kLastCodePoint || IsSurrogate(c) ? kReplacement : c;
}

char32_t TakeCodePoint(std::u16string_view& text) {
    const char32_t first = text.front();
    text.remove_prefix(1);
    if (!IsSurrogate(first)) return first;
    if (IsLowSurrogate(first) || text.empty() || !IsLowSurrogate(text.front())) return kReplacement;

    const char32_t second = text.front();
    text.remove_prefix(1);
    // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10 | 0x200), which is
    // U+1F600.
    return kFirstSupplementary + ((first - kFirstHighSurrogate) << 10 | (second - kFirstLowSurrogate));
}

std::size_t EncodeUtf8(char32_t c, char (&bytes)[kLongestUtf8Sequence]) {
    int continuations = 3;
    // Stops at 0 at the latest, as the first entry is 0. U+20AC stops at 2 and becomes E2 82 AC.
    while (c < kSmallestCodePoint[continuations]) {
        --continuations;
    }
    bytes[0] = static_cast<char>(kLeadMark[continuations] | c >> 6 * continuations);
    for (int i = 1; i <= continuations; ++i) {
        bytes[i] = static_cast<char>(0x80 | (c >> 6 * (continuations - i) & 0x3F));
    }
    return static_cast<std::size_t>(continuations) + 1;
}

}  // namespace

std::size_t ToUtf16(std::string_view utf8, std::span<char16_t> units) {
    std::size_t count = 0;
    const auto put = [&](char32_t unit) {
        // The loop below makes sure of room for one unit only, while a pair takes two.
        if (count < units.size()) units[count++] = static_cast<char16_t>(unit);
    };
    while (!utf8.empty() && count < units.size()) {
        const char32_t c = TakeCodePoint(utf8);
        if (c < kFirstSupplementary) {
            put(c);
        } else {
            put(kFirstHighSurrogate + ((c - kFirstSupplementary) >> 10));
            put(kFirstLowSurrogate + (c & 0x3FF));
        }
    }
    return count;
}

std::u16string ToUtf16(std::string_view utf8) {
    // One unit for each byte is always enough: sequences of one to three bytes give one unit,
    // those of four give two, and a malformed one uses up at least a byte for its single U+FFFD.
    std::u16string result(utf8.size(), u'\0');
    result.resize(ToUtf16(utf8, result));
    return result;
}

std::size_t ToUtf8(std::u16string_view utf16, std::span<char> bytes) {
    std::size_t count = 0;
    while (!utf16.empty() && count < bytes.size()) {
        char encoded[kLongestUtf8Sequence];
        const std::size_t size = EncodeUtf8(TakeCodePoint(utf16), encoded);
        for (std::size_t i = 0; i < size && count < bytes.size(); ++i) {
            bytes[count++] = encoded[i];
        }
    }
    return count;
}

std::string ToUtf8(std::u16string_view utf16) {
    std::string result;
    // Only a first guess, as a unit can take three bytes; append grows the text beyond it.
    result.reserve(utf16.size());
    while (!utf16.empty()) {
        char encoded[kLongestUtf8Sequence];
        result.append(encoded, EncodeUtf8(TakeCodePoint(utf16), encoded));
    }
    return result;
}

}  // namespace zntkit::platform
