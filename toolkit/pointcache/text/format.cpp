/*
 * Expands a printf-style format into UTF-16. formatted() copies the literal text, lets
 * TakeConversion cut one conversion at a time off the front of the format, and picks the Convert
 * overload by the type stored in the argument; a letter that overload doesn't know makes the whole
 * call fail. Zero padding goes in with the sign in FinishNumber, padding with spaces in
 * formatted(). Numbers are written by std::to_chars and so ignore the locale, while narrow text
 * arguments are decoded from the local encoding.
 */
#include "toolkit/pointcache/text/format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "toolkit/core/ascii.h"
#include "toolkit/core/numbers.h"
#include "toolkit/pointcache/text/charset.h"

namespace zntkit::awString {
namespace {

constexpr int kDefaultPrecision = 6;
// The largest double has 309 digits before the point. With the point that makes 310 characters,
// which fit in these 316; RealText adds the precision on top.
constexpr int kLongestWholePart = std::numeric_limits<double>::max_exponent10 + 8;

// "%" [flags] [width] ["." precision] [length] letter
struct Conversion {
    bool Has(char16_t flag) const { return flags.find(flag) != flags.npos; }

    // A view into the format text, which must outlive the conversion.
    std::u16string_view flags;
    int width = 0;
    std::optional<int> precision;
    bool is_64_bit = false;
    char16_t letter = 0;
};

// Cuts the longest run of `characters` off the front of `text`. The run may be empty, or be the
// whole text.
std::u16string_view TakeAny(std::u16string_view& text, std::u16string_view characters) {
    const std::u16string_view taken = text.substr(0, text.find_first_not_of(characters));
    text.remove_prefix(taken.size());
    return taken;
}

int TakeNumber(std::u16string_view& text) {
    return LeadingInt(encode(TakeAny(text, u"0123456789"), Encoding::kUtf8));
}

// Nothing is rejected here. A "*" for the width ends up as the letter, and a format that ends too
// early leaves the letter 0; no Convert accepts either, so formatted() fails.
Conversion TakeConversion(std::u16string_view& text) {
    Conversion conversion;
    conversion.flags = TakeAny(text, u"-+ 0");
    conversion.width = TakeNumber(text);
    if (!TakeAny(text, u".").empty()) conversion.precision = TakeNumber(text);
    // "h" is accepted without effect; "l" and "z" mean 64 bits on every platform.
    conversion.is_64_bit = TakeAny(text, u"hlz").find_first_of(u"lz") != text.npos;
    if (!text.empty()) {
        conversion.letter = text.front();
        text.remove_prefix(1);
    }
    return conversion;
}

HookU16String FinishNumber(const Conversion& conversion, bool negative, std::string digits) {
    if (ascii::IsUpper(static_cast<char>(conversion.letter)))
        std::transform(digits.begin(), digits.end(), digits.begin(), ascii::ToUpper);
    std::string sign = negative ? "-" : conversion.Has(u'+') ? "+" : conversion.Has(u' ') ? " " : "";
    const int padding = conversion.width - static_cast<int>(sign.size() + digits.size());
    // The zeros go between sign and digits: "%+06d" with 42 has a padding of 3 and gives "+00042".
    // A "-" flag turns them off, and the spaces are then added in formatted().
    if (conversion.Has(u'0') && !conversion.Has(u'-') && padding > 0) sign.append(padding, '0');
    return decode(sign + digits, Encoding::kUtf8);
}

HookU16String IntegerText(const Conversion& conversion, bool negative, std::uint64_t magnitude, int base) {
    char buffer[std::numeric_limits<std::uint64_t>::digits];
    const std::string digits(buffer, std::to_chars(buffer, std::end(buffer), magnitude, base).ptr);
    // For integers the precision is the least number of digits, not counting the sign: "%.3d" with
    // 7 gives "007".
    const int zeros = std::max(conversion.precision.value_or(0) - static_cast<int>(digits.size()), 0);
    return FinishNumber(conversion, negative, std::string(zeros, '0') + digits);
}

// The sign is taken off before the conversion and read from the sign bit, so negative zero keeps
// its minus and FinishNumber can put zeros after the sign.
HookU16String RealText(const Conversion& conversion, double value, std::chars_format style) {
    const int precision = conversion.precision.value_or(kDefaultPrecision);
    std::string digits(static_cast<std::size_t>(precision) + kLongestWholePart, '\0');
    char* const first = digits.data();
    digits.resize(std::to_chars(first, first + digits.size(), std::fabs(value), style, precision).ptr -
                  first);
    return FinishNumber(conversion, std::signbit(value), std::move(digits));
}

std::optional<HookU16String> Convert(const Conversion& conversion, std::int64_t value) {
    const auto bits = static_cast<std::uint64_t>(value);
    // Arguments arrive widened to 64 bits, so a negative one is cut back to 32 unless the length
    // says otherwise: -1 gives "ffffffff" for "%x" and sixteen f's for "%lx".
    const std::uint64_t as_unsigned =
        conversion.is_64_bit || value >= 0 ? bits : static_cast<std::uint32_t>(bits);
    switch (conversion.letter) {
        case u'd':
        // Negating the unsigned bits also works for the smallest int64_t, whose magnitude an
        // int64_t can't hold.
        case u'i': return IntegerText(conversion, value < 0, value < 0 ? 0 - bits : bits, 10);
        case u'u': return IntegerText(conversion, false, as_unsigned, 10);
        case u'o': return IntegerText(conversion, false, as_unsigned, 8);
        case u'x':
        case u'X': return IntegerText(conversion, false, as_unsigned, 16);
        // A zero byte gives no text here, because local decoding stops at NUL, whereas "%C" with 0
        // gives one NUL unit.
        case u'c': return decode(std::string(1, static_cast<char>(value)), Encoding::kLocal);
        case u'C': return HookU16String(1, static_cast<char16_t>(value));
        default: return std::nullopt;
    }
}

// Integers are not converted to real numbers: "%f" needs 1.0, and with 1 the formatting fails.
std::optional<HookU16String> Convert(const Conversion& conversion, double value) {
    switch (conversion.letter) {
        case u'f': return RealText(conversion, value, std::chars_format::fixed);
        case u'e':
        case u'E': return RealText(conversion, value, std::chars_format::scientific);
        case u'g':
        case u'G': return RealText(conversion, value, std::chars_format::general);
        default: return std::nullopt;
    }
}

// The precision counts UTF-16 units after decoding, not the bytes of a narrow argument.
HookU16String Clipped(const Conversion& conversion, std::u16string_view text) {
    return HookU16String(conversion.precision ? text.substr(0, *conversion.precision) : text);
}

std::optional<HookU16String> Convert(const Conversion& conversion, const char* text) {
    if (conversion.letter != u's') return std::nullopt;
    return Clipped(conversion, decode(text, Encoding::kLocal));
}

std::optional<HookU16String> Convert(const Conversion& conversion, const char16_t* text) {
    if (conversion.letter != u'S') return std::nullopt;
    return Clipped(conversion, text);
}

}  // namespace

std::optional<HookU16String> formatted(std::u16string_view format, FormatArguments arguments) {
    HookU16String result;
    const FormatArgument* next = arguments.begin();
    for (std::size_t percent; (percent = format.find(u'%')) != format.npos;) {
        result += format.substr(0, percent);
        format.remove_prefix(percent + 1);
        const Conversion conversion = TakeConversion(format);
        // Tested before an argument is taken, so "%%" uses none up.
        if (conversion.letter == u'%') {
            result += u'%';
            continue;
        }
        // Too few arguments are a failure; surplus ones are ignored.
        if (next == arguments.end()) return std::nullopt;
        const auto text = std::visit([&](auto value) { return Convert(conversion, value); }, next++->value);
        if (!text) return std::nullopt;
        // Taking the larger of the two keeps the unsigned subtraction from wrapping when the text
        // is wider than the field.
        const HookU16String padding(std::max<std::size_t>(conversion.width, text->size()) - text->size(),
                                    u' ');
        result += conversion.Has(u'-') ? *text + padding : padding + *text;
    }
    return result += format;
}

int formatWide(std::span<char16_t> output, std::u16string_view format, FormatArguments arguments) {
    const std::optional<HookU16String> text = formatted(format, arguments);
    // One unit beyond the terminator must stay free: three characters need a span of five, and
    // with four the result is -1. On failure the output is left untouched.
    if (!text || text->size() + 1 >= output.size()) return -1;
    std::copy_n(text->c_str(), text->size() + 1, output.begin());
    return static_cast<int>(text->size());
}

}  // namespace zntkit::awString
