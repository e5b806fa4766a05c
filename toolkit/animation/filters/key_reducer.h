#pragma once

#include "toolkit/animation/filters/filter.h"

namespace zntkit {

// Replaces a curve's keys by as few cubic ones as pass within a precision of every old key.
class KFCurveFilterKeyReducer : public TypedCurveFilter<KPlugTypeId::kCurveFilterKeyReducer> {
public:
    enum class Code { kNoKey, kLeftUnchanged };

    KFCurveFilterKeyReducer();

    // In the units of the curve's values.
    void SetPrecision(double precision) { precision_ = precision; }

    using KFCurveFilter::Apply;
    bool Apply(KFCurve& curve) override;
    void Reset() override;

private:
    static constexpr double kDefaultPrecision = 1.0;

    void Refine(KFCurve& fit, const KFCurve& curve, int first, int last);

    double precision_ = kDefaultPrecision;
};

}  // namespace zntkit
