#include "loader/conversion/orientation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace zntkit::loader {
namespace {

// An exact sum, as parts that don't overlap, smallest first; zeros are left out.
class ExactSum {
public:
    // a * b, as its rounded product and what the rounding left out, which the products of their halves of
    // 26 bits give exactly. Exact where neither is above 4, and neither is below 2^-480 but for zero, so
    // that no product of halves falls below the smallest double.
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

// The determinant of the three points, as a sum of six products of one point's x and another's y, after each
// axis is scaled by a power of two that brings its largest coordinate to between 1 and 2: that keeps every
// product at most 4, and leaves the sign as it is.
double ExactSign(Point2 a, Point2 b, Point2 c) {
    const double xs[] = {a.x, b.x, c.x};
    const double ys[] = {a.y, b.y, c.y};
    for (const double v : {a.x, a.y, b.x, b.y, c.x, c.y}) {
        if (!std::isfinite(v)) return std::numeric_limits<double>::quiet_NaN();
    }
    const auto scale = [](const double(&values)[3], double(&scaled)[3]) {
        const double largest = std::max({std::fabs(values[0]), std::fabs(values[1]), std::fabs(values[2])});
        if (largest == 0) return false;
        const int exponent = std::ilogb(largest);
        for (int i = 0; i < 3; ++i) {
            scaled[i] = std::ldexp(values[i], -exponent);
        }
        return true;
    };
    double x[3];
    double y[3];
    if (!scale(xs, x) || !scale(ys, y)) return 0;  // on one axis
    ExactSum sum;
    // (b.x - a.x)(c.y - a.y) - (b.y - a.y)(c.x - a.x), multiplied out.
    sum.AddProduct(x[1], y[2]);
    sum.AddProduct(-x[1], y[0]);
    sum.AddProduct(-x[0], y[2]);
    sum.AddProduct(-y[1], x[2]);
    sum.AddProduct(y[1], x[0]);
    sum.AddProduct(y[0], x[2]);
    return sum.Sign();
}

}  // namespace

double Orient(Point2 a, Point2 b, Point2 c) {
    const RoundedTurn rounded = RoundTurn(a, b, c);
    if (std::fabs(rounded.turn) > rounded.bound) return rounded.turn;
    return ExactSign(a, b, c);
}

}  // namespace zntkit::loader
