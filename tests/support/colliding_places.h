// Places for the corners of a polygon that all fell into one corner of the table through which the cutting
// once linked the corners at each place: a place's bits were hashed by two odd multipliers, the top bits of
// the product chose a slot among twice as many as the polygon's corners, and a taken slot sent the place on
// to the next one. Places that share a few top bits fill a run of slots, and each one then walked the whole
// run, so that linking them took time quadratic in their number. The cutting sorts the places now; these
// show that no choice of them costs it more.
#pragma once

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <vector>

namespace zntkit::test {

struct PlanePoint {
    double x;
    double y;
};

// Which of `slots` slots, a power of two, the old table looked in first for a place.
inline std::size_t FirstOldSlot(PlanePoint p, std::size_t slots) {
    constexpr std::uint64_t kMixX = 0x9E3779B97F4A7C15u;
    constexpr std::uint64_t kMixY = 0xC2B2AE3D27D4EB4Fu;
    const std::uint64_t key =
        std::bit_cast<std::uint64_t>(p.x + 0.0) * kMixX ^ std::bit_cast<std::uint64_t>(p.y + 0.0) * kMixY;
    return static_cast<std::size_t>((key * kMixX) >> (64 - std::countr_zero(slots)));
}

// A circle of that many corners around (2, 0), of radius 1 but at one corner on its far side, where it has a
// notch: so it is cut rather than fanned, one ear after another. Crafted, each corner's y is moved up by as
// many units of its last place as it takes for the old table to look first in its first 64th, which one try
// in 64 does: some hundreds of units at most, far less than the circle bends between corners. Its twin has
// the same corners with each x a thousandth further, which spreads them over the whole table.
inline std::vector<PlanePoint> NotchedCircle(int corners, bool crafted) {
    const std::size_t slots = std::bit_ceil(2 * static_cast<std::size_t>(corners));
    std::vector<PlanePoint> points;
    for (int corner = 0; corner < corners; ++corner) {
        const double angle = 2 * std::numbers::pi * corner / corners;
        const double radius = corner == corners / 2 ? 0.5 : 1;
        PlanePoint p{2 + radius * std::cos(angle), radius * std::sin(angle)};
        while (FirstOldSlot(p, slots) >= slots / 64) {
            p.y = std::nextafter(p.y, INFINITY);
        }
        if (!crafted) p.x += 0.001;
        points.push_back(p);
    }
    return points;
}

}  // namespace zntkit::test
