#pragma once

#include <cstdint>

#include "toolkit/core/memory.h"

namespace zntkit::studio {

// Gives a vertex one control point for each set of smoothing groups that meet in it. The first is the
// vertex's own number, and the others follow all the vertices. Every corner must be added before any is
// looked up.
class SmoothingSplit {
public:
    explicit SmoothingSplit(std::size_t vertex_count) : points_(vertex_count) {}

    void AddCorner(int vertex, std::uint32_t mask) {
        // Nearly every corner meets its vertex's own point free or in one of its groups; the rest walk on.
        // Most of them find it holding their groups already and leave it unwritten, so that the next corner
        // of the same vertex needn't wait for the store.
        Point& own = points_[vertex];
        if (own.used && own.Accepts(mask) && (own.mask & mask) == mask) return;
        Point& point = !own.used || own.Accepts(mask) ? own : points_[FindRoom(vertex, mask)];
        point.used = true;
        point.mask |= mask;
    }

    // A vertex's own point takes the vertex's first corner, and every corner that it takes finds it again: a
    // point's groups only grow, and a point of no groups never takes a group. So the corners of a vertex with
    // one point keep the vertex's number, and a vertex's own point is named once the vertex has a corner.
    bool HasCorners(int vertex) const { return points_[vertex].used; }
    bool IsSplit(int vertex) const { return points_[vertex].next != kNone; }

    int FindControlPoint(int vertex, std::uint32_t mask) const {
        for (int point = vertex; point != kNone; point = points_[point].next) {
            if (points_[point].Accepts(mask)) return point;
        }
        return vertex;
    }

    std::size_t GetControlPointCount() const { return points_.size(); }

private:
    static constexpr int kNone = -1;

    // The first point along the vertex's chain that is free or takes the mask, added at its end if none is.
    [[gnu::noinline]] int FindRoom(int vertex, std::uint32_t mask) {
        int point = vertex;
        while (points_[point].used && !points_[point].Accepts(mask)) {
            if (points_[point].next == kNone) {
                points_[point].next = static_cast<int>(points_.size());
                points_.emplace_back();
            }
            point = points_[point].next;
        }
        return point;
    }

    // The points of one vertex form a chain. Each brings a group that the earlier ones lack, so there are at
    // most 33.
    struct Point {
        // Faces of no group are smoothed with each other.
        bool Accepts(std::uint32_t groups) const { return (mask & groups) != 0 || (mask | groups) == 0; }

        std::uint32_t mask = 0;
        int next = kNone;
        bool used = false;
    };

    HookVector<Point> points_;
};

}  // namespace zntkit::studio
