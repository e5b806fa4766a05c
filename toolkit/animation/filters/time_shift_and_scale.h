#pragma once

#include "toolkit/animation/filters/filter.h"

namespace zntkit {

// Takes the time t of every key, whatever the span, to (t + shift) * scale. Slopes stay as they are.
class KFCurveFilterTimeShiftAndScale : public TypedCurveFilter<KPlugTypeId::kCurveFilterTimeShiftAndScale> {
public:
    enum class Code { kNoKey, kLeftUnchanged };

    KFCurveFilterTimeShiftAndScale();

    const KTime& GetShift() const { return shift_; }
    void SetShift(KTime shift) { shift_ = shift; }
    double GetScale() const { return scale_; }
    // A scale that isn't positive is ignored.
    void SetScale(double scale) { scale_ = scale; }

    using KFCurveFilter::Apply;
    // False even when it has moved the keys; it then leaves the message alone.
    bool Apply(KFCurve& curve) override;

private:
    KTime shift_;
    double scale_ = 1.0;
};

}  // namespace zntkit
