#pragma once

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

}  // namespace zntkit::loader
