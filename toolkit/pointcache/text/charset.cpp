/*
 * Converts text between UTF-16 and two byte encodings: UTF-8 through the platform layer, the local
 * one character by character through the C library, so that local results depend on the current
 * locale. decode() and encode() choose the converter and return a new string. The functions with
 * an output span convert the whole text into a temporary string first, and Deliver then measures
 * or copies it, so measuring costs a full conversion.
 */
#include "toolkit/pointcache/text/charset.h"

#include <algorithm>
#include <climits>
#include <cwchar>

#include "platform/unicode.h"

namespace zntkit::awString {
namespace {

constexpr char kReplacement = '?';

constexpr char32_t kFirstHighSurrogate = 0xD800;
constexpr char32_t kFirstLowSurrogate = 0xDC00;
// Offsets within either half of a surrogate pair lie below this, so TakeCharacter also uses it to
// stand for a missing second half.
constexpr char32_t kSurrogateRange = 0x400;
constexpr char32_t kFirstSupplementary = 0x10000;

// From 0x10000 on a character becomes a surrogate pair: 0x1F600 leaves 0xF600, which splits into
// 0x3D and 0x200 and gives 0xD83D 0xDE00.
void AppendCharacter(HookU16String& text, char32_t character) {
    if (character < kFirstSupplementary) {
        text += static_cast<char16_t>(character);
    } else {
        text +=
            static_cast<char16_t>(kFirstHighSurrogate + (character - kFirstSupplementary) / kSurrogateRange);
        text +=
            static_cast<char16_t>(kFirstLowSurrogate + (character - kFirstSupplementary) % kSurrogateRange);
    }
}

// `text` must not be empty. The subtractions are unsigned, so a unit below the surrogates wraps to
// a huge offset and one comparison checks both bounds. A surrogate without its partner is returned
// alone, and the unit after it stays in `text`.
char32_t TakeCharacter(std::u16string_view& text) {
    const char32_t first = text.front();
    text.remove_prefix(1);
    const char32_t high = first - kFirstHighSurrogate;
    const char32_t low = text.empty() ? kSurrogateRange : text.front() - kFirstLowSurrogate;
    if (high >= kSurrogateRange || low >= kSurrogateRange) return first;
    text.remove_prefix(1);
    return kFirstSupplementary + high * kSurrogateRange + low;
}

// Stops at the first NUL, even when the view goes on after it.
HookU16String DecodeLocal(std::string_view text) {
    HookU16String wide;
    std::mbstate_t state{};
    while (!text.empty() && text.front() != '\0') {
        wchar_t character = 0;
        const std::size_t used = std::mbrtowc(&character, text.data(), text.size(), &state);
        // mbrtowc reports invalid and incomplete input with the largest values of size_t, which
        // the upper bound catches. One byte then becomes a question mark, and decoding resumes at
        // the next with a fresh state.
        const bool valid = used > 0 && used <= text.size();
        if (!valid) state = {};
        AppendCharacter(wide, static_cast<char32_t>(valid ? character : kReplacement));
        text.remove_prefix(valid ? used : 1);
    }
    return wide;
}

HookString EncodeLocal(std::u16string_view text, bool* lossless) {
    HookString narrow;
    std::mbstate_t state{};
    if (lossless) *lossless = true;
    while (!text.empty()) {
        const char32_t character = TakeCharacter(text);
        char bytes[MB_LEN_MAX];
        // A 16-bit wchar_t can't hold a supplementary character; the size of 0 then leads to the
        // replacement below.
        const bool fits = sizeof(wchar_t) > sizeof(char16_t) || character < kFirstSupplementary;
        const std::size_t size = fits ? std::wcrtomb(bytes, static_cast<wchar_t>(character), &state) : 0;
        if (size > 0 && size <= sizeof bytes) {
            narrow.append(bytes, size);
        } else {
            narrow += kReplacement;
            state = {};
            if (lossless) *lossless = false;
        }
    }
    return narrow;
}

// A UTF-8 text takes at most three bytes for each unit of its UTF-16 one.
constexpr std::size_t kMostUtf8BytesPerUnit = 3;

HookU16String DecodeUtf8(std::string_view text) {
    HookU16String wide(text.size(), u'\0');
    wide.resize(platform::ToUtf16(text, wide));
    return wide;
}

HookString EncodeUtf8(std::u16string_view text) {
    HookString narrow(kMostUtf8BytesPerUnit * text.size(), '\0');
    narrow.resize(platform::ToUtf8(text, narrow));
    return narrow;
}

template <class Char>
std::size_t Deliver(const std::basic_string<Char, std::char_traits<Char>, HookAllocator<Char>>& text,
                    std::span<Char> output) {
    if (!output.data()) return text.size();
    if (text.size() > output.size()) return 0;
    // Five characters get their terminator in a span of six but not in a span of five; both return
    // 5.
    std::copy_n(text.c_str(), std::min(text.size() + 1, output.size()), output.begin());
    return text.size();
}

}  // namespace

HookU16String decode(std::string_view text, Encoding encoding) {
    return encoding == Encoding::kUtf8 ? DecodeUtf8(text.substr(utf8BomLength(text))) : DecodeLocal(text);
}

HookString encode(std::u16string_view text, Encoding encoding) {
    return encoding == Encoding::kUtf8 ? EncodeUtf8(text) : EncodeLocal(text, nullptr);
}

std::size_t wideFromUtf8(std::string_view text, std::span<char16_t> output, bool keep_bom) {
    return Deliver(keep_bom ? DecodeUtf8(text) : decode(text, Encoding::kUtf8), output);
}

std::size_t utf8FromWide(std::u16string_view text, std::span<char> output) {
    return Deliver(EncodeUtf8(text), output);
}

std::size_t wideFromLocal(std::string_view text, std::span<char16_t> output) {
    return Deliver(DecodeLocal(text), output);
}

// `lossless` is set even when the call only measures or the output is too small, since the
// encoding comes first.
std::size_t localFromWide(std::u16string_view text, std::span<char> output, bool* lossless) {
    return Deliver(EncodeLocal(text, lossless), output);
}

std::size_t utf8BomLength(std::string_view text) {
    return text.starts_with(platform::kUtf8ByteOrderMark) ? platform::kUtf8ByteOrderMark.size() : 0;
}

}  // namespace zntkit::awString
