#pragma once

#include "toolkit/animation/filters/filter.h"

namespace zntkit {

// Replaces the keys within the span by one each period, and one at its stop.
class KFCurveFilterResample : public TypedCurveFilter<KPlugTypeId::kCurveFilterResample> {
public:
    enum class Code { kBadPeriod, kBadInterval };

    KFCurveFilterResample();

    // Moves a start that lies beyond the first period up to a multiple of the period.
    void SetAlignStart(bool align) { align_start_ = align; }
    bool GetAlignStart() const { return align_start_; }
    // At first, one frame of the global time mode.
    void SetPeriod(KTime period) { period_ = period; }
    KTime GetPeriod() const { return period_; }
    // Samples with KFCurveResampleKeepingModes; otherwise the keys are cubic with auto tangents.
    void SetKeepModes(bool keep) { keep_modes_ = keep; }

    using KFCurveFilter::Apply;
    bool Apply(KFCurve& curve) override;
    void Reset() override;

private:
    KTime period_;
    bool align_start_ = false;
    bool keep_modes_ = false;
};

// Replaces the keys of `target`, another curve, by the source's values at each period from `start` to `stop`.
// With `keep_stop` there is a key at `stop` even if no period ends there. False, with nothing changed, for an
// empty span, a period that isn't positive or too many samples.
bool KFCurveResample(const KFCurve& source, KFCurve& target, KTime start, KTime stop, KTime period,
                     KeyInterpolation interpolation, TangentMode tangent_mode, bool keep_stop);
// The same, but each key takes the modes of the segment that it falls in, and the slopes of a user tangent.
bool KFCurveResampleKeepingModes(const KFCurve& source, KFCurve& target, KTime start, KTime stop,
                                 KTime period, bool keep_stop);

}  // namespace zntkit
