/*
 * Pairs the control point grid with an order, a type and a knot vector for each direction, and
 * keeps them together when the grid is made, swapped, copied or reset.
 */
#include "toolkit/geometry/surfaces/nurbs_grid.h"

#include <utility>

namespace zntkit {

void NurbsGrid::Reset() {
    ResetGrid();
    u_ = {};
    v_ = {};
    transpose_uv_ = transpose_cluster_links_ = false;
}

void NurbsGrid::SetOrder(int u_order, int v_order) {
    u_.order = u_order;
    v_.order = v_order;
}

bool NurbsGrid::InitControlPoints(int u_count, KFbxNurbType u_type, int v_count, KFbxNurbType v_type) {
    auto u_knots = MakeKnotVector(u_count, u_.order, u_type);
    auto v_knots = MakeKnotVector(v_count, v_.order, v_type);
    // InitGrid comes last, once both knot vectors exist, so that a failure on either side leaves
    // the old grid, types and knots as they were.
    if (!u_knots || !v_knots || !InitGrid(u_count, v_count)) return false;
    u_ = {u_.order, u_type, std::move(*u_knots)};
    v_ = {v_.order, v_type, std::move(*v_knots)};
    return true;
}

void NurbsGrid::SwapDirections() {
    TransposeGrid();
    std::swap(u_, v_);
}

void NurbsGrid::CopyNurbsGrid(const NurbsGrid& other) {
    CopyGrid(other);
    u_ = other.u_;
    v_ = other.v_;
    transpose_uv_ = other.transpose_uv_;
    transpose_cluster_links_ = other.transpose_cluster_links_;
}

}  // namespace zntkit
