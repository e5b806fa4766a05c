/*
 * Moves keys in place, or declines when the settings would change nothing or the curve is empty.
 */
#include "toolkit/animation/filters/time_shift_and_scale.h"

namespace zntkit {
namespace {

constexpr const char* kErrorMessages[] = {"No key", "Left unchanged"};

}  // namespace

KFCurveFilterTimeShiftAndScale::KFCurveFilterTimeShiftAndScale()
    : TypedCurveFilter("TimeShiftAndScaleFilter", kErrorMessages) {
    SetStartTime(KTime());
    SetStopTime(KTime());
}

bool KFCurveFilterTimeShiftAndScale::Apply(KFCurve& curve) {
    // A NaN scale fails the first test too, so it counts as no scaling.
    const bool scales = scale_ > 0.0 && scale_ != 1.0;
    if (!scales && shift_ == KTime()) {
        return Decline(Code::kLeftUnchanged, "TimeShiftAndScaleFilter, No key were changed by filter.");
    }
    if (curve.KeyGetCount() == 0)
        return Decline(Code::kNoKey, "TimeShiftAndScaleFilter, No key to be filtered.");

    const KeyModifyScope modify(curve);
    for (int i = 0; i < curve.KeyGetCount(); ++i) {
        const KTime shifted = curve.KeyGetTime(i) + shift_;
        // With a shift of 1 s and a scale of 2, a key at 2 s goes to 6 s. A pure shift skips the
        // conversion to seconds and its rounding.
        curve.KeySetTime(i, scales ? KTime::FromSeconds(shifted.GetSecondDouble() * scale_) : shifted);
    }
    return false;
}

}  // namespace zntkit
