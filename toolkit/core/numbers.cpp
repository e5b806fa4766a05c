#include "toolkit/core/numbers.h"

#include <algorithm>
#include <charconv>

#include "toolkit/core/ascii.h"

namespace zntkit {
namespace {

// Enough to show every digit of the smallest double.
constexpr int kMaxPrecision = 1100;
// The sign, the 309 digits of the largest double, the point and an exponent.
constexpr int kMaxCharsBesidePrecision = 320;

// from_chars accepts neither white space nor a plus sign.
std::string_view SkipToNumber(std::string_view text) {
    text = ascii::TrimLeading(text);
    if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
    return text;
}

// from_chars doesn't say at which end a number left the range of a double; its magnitude does.
double OutOfRangeValue(std::string_view number) {
    const std::size_t exponent_mark = number.find_first_of("eE");
    const std::string_view digits = number.substr(0, exponent_mark);
    const auto point = static_cast<std::int64_t>(std::min(digits.find('.'), digits.size()));
    const auto first_digit =
        static_cast<std::int64_t>(std::min(digits.find_first_of("123456789"), digits.size()));
    const std::int64_t exponent =
        exponent_mark == number.npos ? 0 : LeadingInt64(number.substr(exponent_mark + 1));
    const bool overflows = SaturatingAdd(point - first_digit, exponent) > 0;
    const double magnitude = overflows ? std::numeric_limits<double>::infinity() : 0.0;
    return number.front() == '-' ? -magnitude : magnitude;
}

template <class Int>
std::optional<Int> TakeInteger(std::string_view& text) {
    const std::string_view rest = SkipToNumber(text);
    Int value = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    if (error == std::errc::invalid_argument) return std::nullopt;
    if (error == std::errc::result_out_of_range) {
        value = rest.front() == '-' ? std::numeric_limits<Int>::min() : std::numeric_limits<Int>::max();
    }
    text = rest.substr(end - rest.data());
    return value;
}

template <class Number>
std::optional<Number> ParseWhole(std::string_view text, std::optional<Number> (*take)(std::string_view&)) {
    const std::optional<Number> value = take(text);
    return ascii::TrimLeading(text).empty() ? value : std::nullopt;
}

std::string Format(double value, std::chars_format format, int precision) {
    char buffer[kMaxPrecision + kMaxCharsBesidePrecision];
    return {
        buffer,
        std::to_chars(buffer, std::end(buffer), value, format, std::clamp(precision, 0, kMaxPrecision)).ptr};
}

}  // namespace

std::optional<double> TakeDouble(std::string_view& text) {
    const std::string_view rest = SkipToNumber(text);
    double value = 0.0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    if (error == std::errc::invalid_argument) return std::nullopt;
    const auto length = static_cast<std::size_t>(end - rest.data());
    if (error == std::errc::result_out_of_range) value = OutOfRangeValue(rest.substr(0, length));
    text = rest.substr(length);
    return value;
}

std::optional<std::int64_t> TakeInt64(std::string_view& text) {
    return TakeInteger<std::int64_t>(text);
}
std::optional<int> TakeInt(std::string_view& text) {
    return TakeInteger<int>(text);
}

std::optional<double> ParseDouble(std::string_view text) {
    return ParseWhole(text, TakeDouble);
}
std::optional<std::int64_t> ParseInt64(std::string_view text) {
    return ParseWhole(text, TakeInt64);
}
std::optional<int> ParseInt(std::string_view text) {
    return ParseWhole(text, TakeInt);
}

std::string FormatFixed(double value, int decimals) {
    return Format(value, std::chars_format::fixed, decimals);
}
std::string FormatGeneral(double value, int digits) {
    return Format(value, std::chars_format::general, digits);
}

std::string FormatShortest(double value) {
    char buffer[32];
    return {buffer, std::to_chars(buffer, std::end(buffer), value).ptr};
}

std::string FormatInteger(std::int64_t value, int width) {
    std::string text = std::to_string(value);
    if (std::cmp_less(text.size(), width)) text.insert(value < 0 ? 1 : 0, width - text.size(), '0');
    return text;
}

}  // namespace zntkit
