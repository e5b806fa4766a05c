#include "loader/conversion/orientation.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace zntkit::loader {
namespace {

// The expansion's products are exact for factors of at most 4 and, but for zero, no smaller than this, since
// then no product of their halves falls below the smallest double.
constexpr double kLeastFactor = 0x1p-480;

// An exact sum, as parts that don't overlap, smallest first; zeros are left out.
class ExactSum {
public:
    // a * b, as its rounded product and what the rounding left out, which the products of their halves of
    // 26 bits give exactly where both factors are within the range above.
    void AddProduct(double a, double b) {
        const double product = a * b;
        const auto [a_high, a_low] = Split(a);
        const auto [b_high, b_low] = Split(b);
        const double error =
            a_low * b_low - (((product - a_high * b_high) - a_low * b_high) - a_high * b_low);
        Add(error);
        Add(product);
    }

    // Where the largest part is, the sum is.
    double Sign() const {
        if (count_ == 0) return 0;
        return parts_[count_ - 1] > 0 ? 1 : -1;
    }

private:
    // Each addition leaves at most one part more, and six products add two each.
    static constexpr int kMostParts = 12;

    struct Halves {
        double high;
        double low;
    };

    static Halves Split(double a) {
        constexpr double kSplitter = 0x1p27 + 1;
        const double scaled = kSplitter * a;
        const double high = scaled - (scaled - a);
        return {high, a - high};
    }

    // The sum passes each part from the smallest up, and keeps what rounding leaves out of each addition.
    void Add(double value) {
        int kept = 0;
        for (int part = 0; part < count_; ++part) {
            const double sum = value + parts_[part];
            const double value_share = sum - parts_[part];
            const double error = (parts_[part] - (sum - value_share)) + (value - value_share);
            value = sum;
            if (error != 0) parts_[kept++] = error;
        }
        if (value != 0) parts_[kept++] = value;
        count_ = kept;
    }

    std::array<double, kMostParts> parts_{};
    int count_ = 0;
};

// An exact sum of products of doubles, as one whole number in two's complement, 64 bits a word and the lowest
// first. Each double is a whole mantissa of 53 bits times a power of two no lower than 2^-1074, so each
// product is a whole number of 106 bits times a power no lower than 2^-2148, and the sum is kept in units of
// that.
class WholeSum {
public:
    void AddProduct(double a, double b) {
        const Whole x = Decompose(a);
        const Whole y = Decompose(b);
        if (x.mantissa == 0 || y.mantissa == 0) return;
        const bool negative = x.negative != y.negative;
        const int shift = x.exponent + y.exponent - 2 * kLeastExponent;
        // The mantissas in halves of 32 bits and what is left above, whose products fit a word each.
        constexpr std::uint64_t kHalf = 0xFFFFFFFFu;
        const std::uint64_t x_low = x.mantissa & kHalf;
        const std::uint64_t x_high = x.mantissa >> 32;
        const std::uint64_t y_low = y.mantissa & kHalf;
        const std::uint64_t y_high = y.mantissa >> 32;
        Add(x_low * y_low, shift, negative);
        Add(x_low * y_high + x_high * y_low, shift + 32, negative);
        Add(x_high * y_high, shift + 64, negative);
    }

    double Sign() const {
        if (words_.back() >> 63) return -1;
        const bool is_zero =
            std::all_of(words_.begin(), words_.end(), [](std::uint64_t word) { return word == 0; });
        return is_zero ? 0 : 1;
    }

private:
    static constexpr int kLeastExponent = -1074;
    static constexpr int kMantissaBits = 52;
    // A product is below 2^2048, which is 2^4196 units; six of them and a bit for the sign take 4,200 bits.
    static constexpr int kWords = 66;

    struct Whole {
        bool negative;
        std::uint64_t mantissa;
        int exponent;
    };

    static Whole Decompose(double value) {
        const auto bits = std::bit_cast<std::uint64_t>(value);
        const auto biased = static_cast<int>(bits >> kMantissaBits & 0x7FF);
        const std::uint64_t fraction = bits & ((std::uint64_t{1} << kMantissaBits) - 1);
        // The smallest exponent holds the numbers below the smallest normal one, without the leading bit.
        if (biased == 0) return {(bits >> 63) != 0, fraction, kLeastExponent};
        return {(bits >> 63) != 0, fraction | std::uint64_t{1} << kMantissaBits, biased - 1 + kLeastExponent};
    }

    // Adds or takes away the value times 2^shift, carrying or borrowing as far up as it goes.
    void Add(std::uint64_t value, int shift, bool negative) {
        const int first = shift / 64;
        const int bit = shift % 64;
        const std::uint64_t parts[] = {value << bit, bit == 0 ? 0 : value >> (64 - bit)};
        bool carry = false;
        for (int word = first; word < kWords && (word < first + 2 || carry); ++word) {
            const std::uint64_t part = word < first + 2 ? parts[word - first] : 0;
            const std::uint64_t before = words_[word];
            if (negative) {
                words_[word] = before - part - carry;
                carry = before < part || (before == part && carry);
            } else {
                words_[word] = before + part + carry;
                carry = words_[word] < before || (words_[word] == before && carry);
            }
        }
    }

    std::array<std::uint64_t, kWords> words_{};
};

// The determinant of the three points multiplied out, as six products of one point's x and another's y.
template <typename Sum>
double SignOfProducts(const double (&x)[3], const double (&y)[3]) {
    Sum sum;
    // (b.x - a.x)(c.y - a.y) - (b.y - a.y)(c.x - a.x), multiplied out.
    sum.AddProduct(x[1], y[2]);
    sum.AddProduct(-x[1], y[0]);
    sum.AddProduct(-x[0], y[2]);
    sum.AddProduct(-y[1], x[2]);
    sum.AddProduct(y[1], x[0]);
    sum.AddProduct(y[0], x[2]);
    return sum.Sign();
}

// The sign of the determinant, by the expansion after each axis is scaled by a power of two that brings its
// largest coordinate to between 1 and 2: that keeps every product at most 4, and leaves the sign as it is.
// Where that would scale a coordinate other than zero below the expansion's range, as where one axis holds
// both 1e-300 and 1e300, the whole sum decides on the coordinates as they are.
double ExactSign(Point2 a, Point2 b, Point2 c) {
    const double xs[] = {a.x, b.x, c.x};
    const double ys[] = {a.y, b.y, c.y};
    for (const double v : {a.x, a.y, b.x, b.y, c.x, c.y}) {
        if (!std::isfinite(v)) return std::numeric_limits<double>::quiet_NaN();
    }
    bool is_in_range = true;
    const auto scale = [&](const double(&values)[3], double(&scaled)[3]) {
        const double largest = std::max({std::fabs(values[0]), std::fabs(values[1]), std::fabs(values[2])});
        if (largest == 0) return false;
        const int exponent = std::ilogb(largest);
        for (int i = 0; i < 3; ++i) {
            scaled[i] = std::ldexp(values[i], -exponent);
            if (values[i] != 0 && !(std::fabs(scaled[i]) >= kLeastFactor)) is_in_range = false;
        }
        return true;
    };
    double x[3];
    double y[3];
    if (!scale(xs, x) || !scale(ys, y)) return 0;  // on one axis
    return is_in_range ? SignOfProducts<ExactSum>(x, y) : SignOfProducts<WholeSum>(xs, ys);
}

}  // namespace

double Orient(Point2 a, Point2 b, Point2 c) {
    const RoundedTurn rounded = RoundTurn(a, b, c);
    if (std::fabs(rounded.turn) > rounded.bound) return rounded.turn;
    return ExactSign(a, b, c);
}

}  // namespace zntkit::loader
