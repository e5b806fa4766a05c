/*
 * Walks a curve node tree and runs the configured rotation filter over the time span on each Euler
 * rotation channel it reaches. The choice is made once per call; the filter type then travels down
 * the recursion as a template argument.
 */
#include "toolkit/animation/filters/rotation_filter.h"

#include "toolkit/animation/filters/gimble_killer.h"
#include "toolkit/animation/filters/unroll.h"
#include "toolkit/animation/layers.h"

namespace zntkit {
namespace {

// The rotation filters don't look below the channel that they are given.
template <class Filter>
void FilterRotationChannels(KFCurveNode& node, KTime start, KTime stop) {
    if (node.GetLayerType() == KFCurveNodeLayerType::kEulerRotation) {
        // A new filter for each channel keeps state that Apply stores, such as the unroll filter's
        // rotation order, from reaching the next one.
        Filter filter;
        filter.SetStartTime(start);
        filter.SetStopTime(stop);
        filter.Apply(node, true);
        return;
    }
    for (const auto& child : node.GetChildren()) {
        FilterRotationChannels<Filter>(*child, start, stop);
    }
}

}  // namespace

void KFCurveApplyRotationFilter(KFCurveNode& node, KTime start, KTime stop) {
    switch (KFCurveGetRotationFilterChoice()) {
        case RotationFilterChoice::kGimbleKiller:
            return FilterRotationChannels<KFCurveFilterGimbleKiller>(node, start, stop);
        case RotationFilterChoice::kUnroll:
            return FilterRotationChannels<KFCurveFilterUnroll>(node, start, stop);
    }
}

}  // namespace zntkit
