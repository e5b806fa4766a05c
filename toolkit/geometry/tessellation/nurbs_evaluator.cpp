/*
 * Turns knot vectors into basis samples for a rational B-spline surface. FindSpans picks the
 * usable knot intervals of a direction, and both CountIntervals and ComputeSamples build on it, so
 * that their counts agree. SampleSpan works out the basis functions and slopes at one parameter,
 * which the base class combines with points and weights. Knots and weights are held as spans, so
 * the caller's arrays must live until the evaluation is done.
 */
#include "toolkit/geometry/tessellation/nurbs_evaluator.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "toolkit/geometry/surfaces/knots.h"

namespace zntkit {
namespace {

constexpr double kKnotTolerance = 1e-8;

// The first and the last knot enter no basis function inside the surface, so they may hold anything.
bool AreInOrder(std::span<const double> knots) {
    for (std::size_t i = 1; i + 2 < knots.size(); ++i) {
        const double length = knots[i + 1] - knots[i];
        // A knot that is infinite or not a number makes the difference non-finite, so one test
        // catches both. A step back of up to 1e-8 passes as a repeated knot.
        if (!std::isfinite(length) || length < -kKnotTolerance) return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<KFBXNURBSurfaceEvaluator> CreateNurbsEvaluator(int u_order, int v_order) {
    auto evaluator = std::make_unique<KFBXNURBSurfaceEvaluator>();
    evaluator->SetUOrder(u_order);
    evaluator->SetVOrder(v_order);
    return evaluator;
}

void KFBXNURBSurfaceEvaluator::SetNurbsData(NurbsData kind, std::span<const double> values) {
    // Weights don't enter the basis samples, so the cached ones stay valid. New knots drop them,
    // through Edit.
    if (kind == NurbsData::kWeights) {
        weights_ = values;
        return;
    }
    const Axis axis = kind == NurbsData::kUKnots ? kU : kV;
    Edit(axis);
    knots_[axis] = values;
}

bool KFBXNURBSurfaceEvaluator::CanEvaluate() const {
    // The size has to be tested before all_of, which reads one weight for each control point.
    return KFBXSurfaceEvaluator::CanEvaluate() && std::ssize(weights_) >= GetControlPointCount() &&
           std::all_of(weights_.begin(), weights_.begin() + GetControlPointCount(),
                       [](double weight) { return weight > 0.0 && std::isfinite(weight); });
}

HookVector<int> KFBXNURBSurfaceEvaluator::FindSpans(Axis axis) const {
    const Direction& direction = GetDirection(axis);
    const auto count_for = [&](KFbxNurbType type) {
        return CountKnots(direction.control_point_count, direction.order,
                          direction.closed ? type : KFbxNurbType::kOpen);
    };
    // Knots beyond the periodic count are ignored, and fewer than the closed count are refused. In
    // an open direction both limits are the open count.
    const int count = std::min(SaturatingCast<int>(knots_[axis].size()), count_for(KFbxNurbType::kPeriodic));
    const std::span<const double> knots = knots_[axis].first(count);
    if (count < count_for(KFbxNurbType::kClosed) || !AreInOrder(knots)) return {};

    HookVector<int> spans;
    // Only intervals covered by a full set of basis functions count. Order 4 with 5 points has 9
    // knots; for 0 0 0 0 1 2 2 2 2 the loop visits knots 3 and 4 and finds the spans 0 to 1 and 1
    // to 2.
    for (int knot = direction.order - 1; knot < count - direction.order; ++knot) {
        if (knots[knot + 1] - knots[knot] > kKnotTolerance) spans.push_back(knot);
    }
    return spans;
}

std::int64_t KFBXNURBSurfaceEvaluator::CountIntervals(Axis axis) const {
    return std::int64_t{GetDirection(axis).step} * std::ssize(FindSpans(axis));
}

HookVector<KFBXSurfaceEvaluator::Sample> KFBXNURBSurfaceEvaluator::ComputeSamples(Axis axis,
                                                                                  int count) const {
    const Direction& direction = GetDirection(axis);
    const HookVector<int> spans = FindSpans(axis);
    HookVector<Sample> samples;
    samples.reserve(count);
    for (const int knot : spans) {
        for (int step_index = 0; step_index < direction.step; ++step_index)
            samples.push_back(SampleSpan(axis, knot, step_index));
    }
    // The end of a closed direction is its first sample again, so only an open one adds it. There
    // must be at least one span here.
    if (!direction.closed) samples.push_back(SampleSpan(axis, spans.back(), direction.step));
    return samples;
}

// The Cox-de Boor recurrence and its derivative, run upwards over the functions that aren't zero in the span:
// each function of one order hands a falling and a rising share to two of the next.
KFBXSurfaceEvaluator::Sample KFBXNURBSurfaceEvaluator::SampleSpan(Axis axis, int knot, int step_index) const {
    const Direction& direction = GetDirection(axis);
    const std::span<const double> knots = knots_[axis];
    // The tolerance keeps the last sample just inside its half-open interval.
    const double t =
        knots[knot] + step_index * (knots[knot + 1] - knots[knot]) / (direction.step + kKnotTolerance);

    Sample sample;
    sample.values[0] = 1.0;
    // With knots one apart and t midway, the first pass gives the values 1/2, 1/2 and the slopes
    // -1, 1. The second gives 1/8, 3/4, 1/8 and -1/2, 0, 1/2.
    for (int order = 1; order < direction.order; ++order) {
        Sample next;
        for (int k = 0; k < order; ++k) {
            const double start = knots[knot - order + 1 + k];
            const double end = knots[knot + 1 + k];
            if (end - start <= kKnotTolerance) continue;
            const double value = sample.values[k] / (end - start);
            const double slope = sample.slopes[k] / (end - start);
            next.values[k] += (end - t) * value;
            next.slopes[k] += (end - t) * slope - value;
            next.values[k + 1] += (t - start) * value;
            next.slopes[k + 1] += (t - start) * slope + value;
        }
        sample = next;
    }
    sample.lines = GetSpanLines(direction, knot - direction.order + 1);
    return sample;
}

}  // namespace zntkit
