#pragma once

#include <cstdint>
#include <span>

#include "loader/conversion/orientation.h"
#include "toolkit/core/memory.h"

namespace zntkit::loader {

// The corners of a polygon at each place, linked into rings, so that each reaches the others at its place.
// Two places are one where both coordinates are, either zero being one; a coordinate that is not a number
// puts a corner at no place. The places are sorted and each run of equals becomes a ring, so that no choice
// of places can make the linking slow. Its arrays are kept from one polygon to the next.
class PlaceRings {
public:
    // Links the corners, and answers how many comparisons of two places that took: for n corners, at most a
    // small multiple of n log n, however they are placed.
    std::int64_t Link(std::span<const Point2> points);

    // The next corner of its ring: itself where it is alone at its place.
    int Next(int corner) const { return next_[corner]; }
    // How many other corners share its place.
    int Others(int corner) const { return others_[corner]; }

private:
    struct Place {
        std::uint64_t x;
        std::uint64_t y;
        int corner;
    };

    HookVector<Place> places_;
    HookVector<int> next_;
    HookVector<int> others_;
};

}  // namespace zntkit::loader
