#pragma once

#include "toolkit/geometry/geometry.h"

namespace zntkit {

// What patches and NURBS surfaces have in common: a grid of control points, in which point (u, v) is control
// point v * GetUCount() + u, and how finely it is tessellated. All values are as a file gave them.
class GridGeometry : public KFbxGeometry {
public:
    static constexpr int kDefaultSurfaceMode = 4;

    int GetUCount() const { return grid_.u_count; }
    int GetVCount() const { return grid_.v_count; }

    // Subdivisions per span.
    void SetStep(int u_step, int v_step);
    int GetUStep() const { return grid_.u_step; }
    int GetVStep() const { return grid_.v_step; }

    // How a modeller displays the surface. Only recorded.
    void SetSurfaceMode(int mode) { grid_.surface_mode = mode; }
    int GetSurfaceMode() const { return grid_.surface_mode; }

protected:
    // Replaces the points by zero vectors. False, with nothing changed, for a negative count or a grid beyond
    // limits::kMaxGridControlPoints.
    bool InitGrid(int u_count, int v_count);
    // None of these three touches the control points.
    void ResetGrid() { grid_ = {}; }
    void CopyGrid(const GridGeometry& other) { grid_ = other.grid_; }
    void TransposeGrid();

private:
    struct Grid {
        int u_count = 0;
        int v_count = 0;
        int u_step = 0;
        int v_step = 0;
        int surface_mode = kDefaultSurfaceMode;
    };

    Grid grid_;
};

}  // namespace zntkit
