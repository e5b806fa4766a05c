#pragma once

#include <bit>
#include <cstdint>
#include <limits>

namespace zntkit::loader {

struct Point2 {
    double x;
    double y;
};

// Which way a, b, c turn, decided exactly on the doubles given: positive to the left, negative to the right,
// zero where the three lie on one line, and not a number where a coordinate isn't finite. Only its sign
// means anything. The rounded turn decides where its error bound allows, and the rest, which are rare, are
// summed exactly, for every finite coordinate.
double Orient(Point2 a, Point2 b, Point2 c);

// The turn of a, b, c as rounded arithmetic gives it, and a bound on its error: where `turn` lies beyond
// `bound` either way, its sign is Orient's. The bound is infinite, or the turn not a number, where the
// arithmetic overflowed. For tests of many points at once, which leave the rest to Orient.
struct RoundedTurn {
    double turn;
    double bound;
};

inline RoundedTurn RoundTurn(Point2 a, Point2 b, Point2 c) {
    // Each of the two products is off by at most three roundings of its own size, so that their difference
    // has the exact sign wherever it is larger than three roundings of their sizes' sum; a fourth covers the
    // rounding of the difference and of the bound. The second term covers products too small to be rounded
    // in proportion to their size.
    constexpr double kRelative = 0x1p-51;
    constexpr double kAbsolute = 0x1p-1060;
    const double left = (b.x - a.x) * (c.y - a.y);
    const double right = (b.y - a.y) * (c.x - a.x);
    const double size = (left < 0 ? -left : left) + (right < 0 ? -right : right);
    return {left - right, kRelative * size + kAbsolute};
}

// Tells many points at once that they lie to the right of the line through a and b, as where Orient(a, b, p)
// is negative, wherever one rounded product of each point's coordinates and one bound for all can: a filter
// for packed tests, which leave every other point to Orient. It holds for points whose coordinates are no
// larger than `largest` in size, as are a's and b's, and tells each whose turn lies further to the right
// than 2^-49 |b.x - a.x| (largest + |a.y|) + |b.y - a.y| (largest + |a.x|). Where `largest` exceeds 2^500,
// or is not a number, it is not bounded, and tells no point of finite coordinates.
class LineFilter {
public:
    LineFilter(Point2 a, Point2 b, double largest) {
        constexpr double kLargestSafe = 0x1p500;
        if (!(largest <= kLargestSafe)) return;
        width_ = b.x - a.x;
        height_ = b.y - a.y;
        // With u = 2^-53, the turn (b.x - a.x)(p.y - a.y) - (b.y - a.y)(p.x - a.x) is w p.y - h p.x - k in
        // the rounded width w and height h, with k = w a.y - h a.x, but for what rounding w and h left out:
        //     u |b.x - a.x| |p.y - a.y| + u |b.y - a.y| |p.x - a.x|.
        // Rounding the two products of the point's coordinates and their difference takes at most
        //     (2u + u^2)(|w p.y| + |h p.x|),
        // rounding k as much in a's coordinates, and rounding the threshold u of its size. Together that is
        // at most 4u (1 + 2u) S, where
        //     S = |w| (largest + |a.y|) + |h| (largest + |a.x|),
        // which `size` computes with three roundings; 8u S covers it with room for those. Below the normal
        // range each of the four products may also lose 2^-1075, half the smallest double (a sum loses
        // nothing there), and so may the products of this bound.
        constexpr double kRelative = 0x1p-50;
        constexpr double kAbsolute = 0x1p-1068;
        const double size = Size(width_) * (largest + Size(a.y)) + Size(height_) * (largest + Size(a.x));
        const double offset = width_ * a.y - height_ * a.x;
        threshold_ = offset - (kRelative * size + kAbsolute);
        is_bounded_ = true;
    }

    bool IsBounded() const { return is_bounded_; }

    // 1 where p lies to the right of the line for certain, 0 where it may lie on it or to its left. As the
    // coordinates are bounded, the difference is finite, and negative exactly where the product lies below
    // the threshold, since a difference of two doubles rounds to zero only where it is zero.
    std::uint64_t IsSurelyRight(Point2 p) const {
        return std::bit_cast<std::uint64_t>(width_ * p.y - height_ * p.x - threshold_) >> 63;
    }

private:
    static double Size(double value) { return value < 0 ? -value : value; }

    double width_ = 0;
    double height_ = 0;
    double threshold_ = -std::numeric_limits<double>::infinity();
    bool is_bounded_ = false;
};

}  // namespace zntkit::loader
