#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// Numbers to and from text, whatever the host's locale, and arithmetic that is safe on values from a file.
namespace zntkit {

// Take a decimal number off the front of `text`, after optional white space and one sign. Without a number
// there, `text` stays as it is. An integer out of range saturates; a real ("inf" and "nan" included)
// overflows to infinity and underflows to zero.
std::optional<double> TakeDouble(std::string_view& text);
std::optional<std::int64_t> TakeInt64(std::string_view& text);
std::optional<int> TakeInt(std::string_view& text);

// As above, but nothing except white space may follow the number.
std::optional<double> ParseDouble(std::string_view text);
std::optional<std::int64_t> ParseInt64(std::string_view text);
std::optional<int> ParseInt(std::string_view text);

// The number that `text` starts with, or 0: the lenient reading of atof and atoi.
inline double LeadingDouble(std::string_view text) {
    return TakeDouble(text).value_or(0.0);
}
inline std::int64_t LeadingInt64(std::string_view text) {
    return TakeInt64(text).value_or(0);
}
inline int LeadingInt(std::string_view text) {
    return TakeInt(text).value_or(0);
}

std::string FormatFixed(double value, int decimals = 6);       // "%.*f"
std::string FormatGeneral(double value, int digits = 6);       // "%.*g"
std::string FormatShortest(double value);                      // the shortest text that reads back exactly
std::string FormatInteger(std::int64_t value, int width = 0);  // "%0*d"

// Truncates toward zero and clamps to the range of `Int`; NaN gives 0.
template <std::integral Int, std::floating_point Real>
constexpr Int SaturatingCast(Real value) {
    using Range = std::numeric_limits<Int>;
    if (value != value) return 0;
    if (value <= static_cast<Real>(Range::min())) return Range::min();
    if (value >= static_cast<Real>(Range::max())) return Range::max();
    return static_cast<Int>(value);
}

template <std::integral Int, std::integral Source>
constexpr Int SaturatingCast(Source value) {
    // The unary plus promotes the character types, which the safe comparisons refuse.
    using Range = std::numeric_limits<Int>;
    if (std::cmp_less(+value, +Range::min())) return Range::min();
    if (std::cmp_greater(+value, +Range::max())) return Range::max();
    return static_cast<Int>(value);
}

// Empty when the exact result doesn't fit.
constexpr std::optional<std::int64_t> CheckedAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) return std::nullopt;
    return sum;
}

constexpr std::optional<std::int64_t> CheckedSubtract(std::int64_t a, std::int64_t b) {
    std::int64_t difference = 0;
    if (__builtin_sub_overflow(a, b, &difference)) return std::nullopt;
    return difference;
}

constexpr std::optional<std::int64_t> CheckedMultiply(std::int64_t a, std::int64_t b) {
    std::int64_t product = 0;
    if (__builtin_mul_overflow(a, b, &product)) return std::nullopt;
    return product;
}

// The nearest value that fits.
constexpr std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
    return CheckedAdd(a, b).value_or(b < 0 ? INT64_MIN : INT64_MAX);
}

constexpr std::int64_t SaturatingSubtract(std::int64_t a, std::int64_t b) {
    return CheckedSubtract(a, b).value_or(b > 0 ? INT64_MIN : INT64_MAX);
}

constexpr std::int64_t SaturatingMultiply(std::int64_t a, std::int64_t b) {
    return CheckedMultiply(a, b).value_or((a < 0) != (b < 0) ? INT64_MIN : INT64_MAX);
}

// Rounds toward zero; a divisor of 0 gives 0.
constexpr std::int64_t SaturatingDivide(std::int64_t a, std::int64_t b) {
    if (b == 0) return 0;
    return b == -1 ? SaturatingSubtract(0, a) : a / b;
}

// Whether `index` addresses one of `count` items.
constexpr bool IsValidIndex(std::int64_t index, std::integral auto count) {
    return index >= 0 && std::cmp_less(index, count);
}

}  // namespace zntkit
