#pragma once

#include <span>
#include <vector>

#include "toolkit/geometry/surfaces/grid_geometry.h"
#include "toolkit/geometry/surfaces/knots.h"

namespace zntkit {

// What the two kinds of NURBS surface have in common. The w of a control point is its weight.
class NurbsGrid : public GridGeometry {
public:
    // Leaves what every geometry has, the control points too.
    virtual void Reset();

    // Set it before the grid, which sizes the knot vectors from it.
    void SetOrder(int u_order, int v_order);
    int GetUOrder() const { return u_.order; }
    int GetVOrder() const { return v_.order; }

    using GridGeometry::InitControlPoints;
    // Makes a grid of zero points, and zero knots for the caller to write. False, with nothing changed, when
    // a count is negative or the grid or an order too large.
    virtual bool InitControlPoints(int u_count, KFbxNurbType u_type, int v_count, KFbxNurbType v_type);
    KFbxNurbType GetUType() const { return u_.type; }
    KFbxNurbType GetVType() const { return v_.type; }

    // What the present count, order and type call for. The vectors have that size as of InitControlPoints.
    int GetUKnotCount() const { return CountKnots(GetUCount(), u_.order, u_.type); }
    int GetVKnotCount() const { return CountKnots(GetVCount(), v_.order, v_.type); }
    std::span<double> GetUKnotVector() { return u_.knots; }
    std::span<double> GetVKnotVector() { return v_.knots; }
    std::span<const double> GetUKnotVector() const { return u_.knots; }
    std::span<const double> GetVKnotVector() const { return v_.knots; }

    // Marks for an exchange of U and V, and for the clusters to follow it. Only recorded.
    void SetTransposeUV(bool transpose) { transpose_uv_ = transpose; }
    bool GetTransposeUV() const { return transpose_uv_; }
    void SetTransposeClusterLinks(bool transpose) { transpose_cluster_links_ = transpose; }
    bool GetTransposeClusterLinks() const { return transpose_cluster_links_; }

    // Exchanges the orders, counts, steps, types and knots. The control points are the caller's to move.
    virtual void SwapDirections();

protected:
    void CopyNurbsGrid(const NurbsGrid& other);

private:
    struct Direction {
        int order = 0;
        KFbxNurbType type = KFbxNurbType::kOpen;
        std::vector<double> knots;
    };

    Direction u_;
    Direction v_;
    bool transpose_uv_ = false;
    bool transpose_cluster_links_ = false;
};

}  // namespace zntkit
