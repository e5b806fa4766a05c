/*
 * Turns the filter's time span into key indices and supplies the default walk over several curves
 * or a node tree. The walks end in the virtual forms for one curve, so a filter that overrides
 * just those still works on whole channels.
 */
#include "toolkit/animation/filters/filter.h"

#include <algorithm>

namespace zntkit {
namespace {

int KeyAtOrBefore(const KFCurve& curve, KTime time) {
    // With keys at 0, 10 and 20, time 15 gives key 1, and a time before 0 is raised from -1 to key
    // 0.
    return curve.KeyGetCount() == 0 ? -1 : std::max(curve.KeyFindAfter(time) - 1, 0);
}

}  // namespace

int KFCurveFilter::GetStartKey(const KFCurve& curve) const {
    return KeyAtOrBefore(curve, span_.start);
}

int KFCurveFilter::GetStopKey(const KFCurve& curve) const {
    return KeyAtOrBefore(curve, span_.stop);
}

KTimeSpan KFCurveFilter::ClipToSpan(KTimeSpan times) const {
    return {std::max(times.start, span_.start), std::min(times.stop, span_.stop)};
}

bool KFCurveFilter::NeedApply(std::span<KFCurve* const> curves) {
    for (KFCurve* curve : curves) {
        if (curve) NeedApply(*curve);
    }
    return true;
}

bool KFCurveFilter::NeedApply(KFCurveNode& node, bool recursive) {
    for (int i = 0; recursive && i < node.GetCount(); ++i) {
        NeedApply(*node.Get(i), true);
    }
    if (KFCurve* curve = node.GetCurve()) NeedApply(std::span(&curve, 1));
    return true;
}

bool KFCurveFilter::Apply(std::span<KFCurve* const> curves) {
    for (KFCurve* curve : curves) {
        if (curve) Apply(*curve);
    }
    return true;
}

bool KFCurveFilter::Apply(KFCurveNode& node, bool recursive) {
    for (int i = 0; recursive && i < node.GetCount(); ++i) {
        Apply(*node.Get(i), true);
    }
    // The single-curve result is dropped, so a decline shows only in the filter's message.
    if (KFCurve* curve = node.GetCurve()) Apply(*curve);
    return true;
}

}  // namespace zntkit
