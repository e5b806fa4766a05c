/*
 * Splices the keys of one curve into another by copying the base keys before the span, the span's
 * keys and the base keys after it. The slopes at the two seams are then taken from the base.
 */
#include "toolkit/animation/filters/merge_span.h"

#include "toolkit/animation/filters/key_writing.h"

namespace zntkit {

void KFCurveMergeSpan(const KFCurve& base, const KFCurve& span, KFCurve& target) {
    const int base_count = base.KeyGetCount();
    if (span.KeyGetCount() == 0) {
        if (base_count > 0) target.CopyFrom(base);
        return;
    }
    const KTime start = span.GetKeys().front().GetTime();
    const KTime stop = span.GetKeys().back().GetTime();
    // With base keys at 0, 10, 20 and 30 and a span from 10 to 20, these become 1 and 3: keys 0
    // and 3 stay, and 1 and 2 give way.
    const int first_replaced = base.KeyFindAtOrAfter(start);
    const int first_after = base.KeyFindAfter(stop);
    if (first_replaced == 0 && first_after == base_count) return target.CopyFrom(span);

    const KeyModifyScope modify(target);
    target.KeyClear();
    target.ResizeKeyBuffer(first_replaced + span.KeyGetCount() + (base_count - first_after));
    AppendKeys(target, base.GetKeys().first(first_replaced));
    AppendKeys(target, span.GetKeys());
    AppendKeys(target, base.GetKeys().subspan(first_after));
    // AppendKeys raises no events, so the two ends of the new key range are announced here.
    target.FireEvent(KFCurveEvent::kKeyAdded, 0);
    target.FireEvent(KFCurveEvent::kKeyAdded, target.KeyGetCount() - 1);

    const auto cuts_user_segment = [&](int next_key) {
        return next_key > 0 && next_key < base_count && base.KeyGet(next_key - 1).IsUser();
    };
    // The last base key before the span now leads to a different key, so its next-left slope must
    // be the base's slope at that time.
    if (cuts_user_segment(first_replaced)) {
        target.KeySetDataFloat(first_replaced - 1, KeyData::kNextLeftSlope,
                               base.EvaluateRightDerivative(start));
    }
    if (cuts_user_segment(first_after)) {
        const int seam = first_replaced + span.KeyGetCount() - 1;
        target.KeySetInterpolation(seam, KeyInterpolation::kCubic);
        target.KeySetTangentMode(seam, TangentMode::kUserBreak);
        target.KeySetDataFloat(seam, KeyData::kRightSlope, base.EvaluateLeftDerivative(stop));
        target.KeySetDataFloat(seam, KeyData::kNextLeftSlope,
                               base.KeyGetDataFloat(first_after - 1, KeyData::kNextLeftSlope));
    }
}

}  // namespace zntkit
