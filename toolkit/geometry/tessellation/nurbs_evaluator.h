#pragma once

#include "toolkit/geometry/tessellation/surface_evaluator.h"

namespace zntkit {

// Samples a rational B-spline surface, `step` times in each knot interval that has a length. A direction of n
// control points and order k takes n + k knots when open. When closed, each further knot, up to k - 1 of
// them, wraps around by one more control point.
class KFBXNURBSurfaceEvaluator : public KFBXSurfaceEvaluator {
public:
    void SetNurbsData(NurbsData kind, std::span<const double> values) override;
    // Also needs a positive, finite weight for each control point.
    bool CanEvaluate() const override;

protected:
    std::int64_t CountIntervals(Axis axis) const override;
    HookVector<Sample> ComputeSamples(Axis axis, int count) const override;
    std::span<const double> GetWeights() const override { return weights_; }

private:
    // The knot at which each span starts; none when the knots are too few or out of order.
    HookVector<int> FindSpans(Axis axis) const;
    Sample SampleSpan(Axis axis, int knot, int step_index) const;

    std::span<const double> weights_;
    std::array<std::span<const double>, 2> knots_;
};

std::unique_ptr<KFBXNURBSurfaceEvaluator> CreateNurbsEvaluator(int u_order, int v_order);

}  // namespace zntkit
