/*
 * Keeps the counts and steps of a control point grid in line with the points that the base class
 * stores.
 */
#include "toolkit/geometry/surfaces/grid_geometry.h"

#include <algorithm>
#include <utility>

#include "toolkit/core/limits.h"

namespace zntkit {

void GridGeometry::SetStep(int u_step, int v_step) {
    grid_.u_step = u_step;
    grid_.v_step = v_step;
}

bool GridGeometry::InitGrid(int u_count, int v_count) {
    // An empty direction still leaves the other one to size knot vectors.
    const std::int64_t extent = std::int64_t{std::max(u_count, 1)} * std::max(v_count, 1);
    if (u_count < 0 || v_count < 0 || extent > limits::kMaxGridControlPoints) return false;
    if (!InitControlPoints(u_count * v_count)) return false;
    // Set last, so a failure leaves the old counts.
    grid_.u_count = u_count;
    grid_.v_count = v_count;
    return true;
}

void GridGeometry::TransposeGrid() {
    std::swap(grid_.u_count, grid_.v_count);
    std::swap(grid_.u_step, grid_.v_step);
}

}  // namespace zntkit
