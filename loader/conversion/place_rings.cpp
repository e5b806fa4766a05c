#include "loader/conversion/place_rings.h"

#include <algorithm>
#include <bit>
#include <tuple>

namespace zntkit::loader {

std::int64_t PlaceRings::Link(std::span<const Point2> points) {
    const int count = static_cast<int>(points.size());
    next_.resize(count);
    others_.assign(count, 0);
    places_.clear();
    for (int corner = 0; corner < count; ++corner) {
        next_[corner] = corner;
        const Point2 p = points[corner];
        if (!(p.x == p.x && p.y == p.y)) continue;
        // Adding zero makes both zeros one.
        places_.push_back(
            {std::bit_cast<std::uint64_t>(p.x + 0.0), std::bit_cast<std::uint64_t>(p.y + 0.0), corner});
    }
    std::int64_t comparisons = 0;
    std::sort(places_.begin(), places_.end(), [&](const Place& a, const Place& b) {
        ++comparisons;
        return std::tie(a.x, a.y, a.corner) < std::tie(b.x, b.y, b.corner);
    });
    // A ring runs from the lowest corner at its place to the highest and then down. The order in which a
    // corner meets its copies decides which of them it is blocked by, and so the order of the ears.
    for (std::size_t first = 0, end = 0; first < places_.size(); first = end) {
        for (end = first + 1;
             end < places_.size() && places_[end].x == places_[first].x && places_[end].y == places_[first].y;
             ++end) {
            next_[places_[end].corner] = places_[end - 1].corner;
        }
        next_[places_[first].corner] = places_[end - 1].corner;
        for (std::size_t copy = first; copy < end; ++copy) {
            others_[places_[copy].corner] = static_cast<int>(end - first - 1);
        }
    }
    return comparisons;
}

}  // namespace zntkit::loader
