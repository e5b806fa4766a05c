#pragma once

#include "toolkit/animation/filters/filter.h"

namespace zntkit {

// Removes the keys of flat stretches, all but the two on either side of a change. A curve that is flat
// throughout is left with its default value.
class KFCurveFilterConstantKeyReducer : public TypedCurveFilter<KPlugTypeId::kCurveFilterConstantKeyReducer> {
public:
    enum class Code { kNoKey, kLeftUnchanged };

    KFCurveFilterConstantKeyReducer();

    using KFCurveFilter::Apply;
    bool Apply(KFCurve& curve) override;
    // Translation, rotation and scaling each have a tolerance of their own. False, without a message, for a
    // channel that interpolates through quaternions or has only constant keys.
    bool Apply(KFCurveNode& node, bool recursive) override;

private:
    double tolerance_;
};

}  // namespace zntkit
