// Pasting the keys of one curve over a span of another.
#include <cmath>
#include <vector>

#include "toolkit/animation/curve.h"

namespace zntkit {
namespace {

// The gap between a filled span and the keys that hold the curve's old values outside it.
constexpr KTime kOneTick{1};

bool HasSettableSlopes(const KFCurveKey& key) {
    return SharesBit(key.GetTangentMode(), TangentMode::kUser | TangentMode::kAuto);
}

// Shifts keys [first, end), along with the slope that arrives at the first of them.
void ShiftKeys(KFCurve& curve, int first, int end, KFCurveValueShift shift) {
    // A shift this small, or an empty range, leaves the keys as they are.
    constexpr float kNegligibleOffset = 1e-7f;
    if (std::fabs(shift.offset) <= kNegligibleOffset || first >= end) return;
    for (int i = first; i < end; ++i) {
        if (shift.negate) {
            // Negation comes before the offset: 30 with an offset of 180 becomes -30 + 180 = 150.
            // The slopes change sign with the values, while adding a constant doesn't affect them.
            curve.KeyMultValue(i, -1.0f);
            curve.KeyMultDerivative(i, -1.0f);
        }
        curve.KeyIncValue(i, shift.offset);
    }
    // The slope arriving at the first key is stored in the key before it, which the loop doesn't
    // reach.
    if (shift.negate && first > 0 && curve.KeyGet(first - 1).IsUser()) {
        curve.KeySetDataFloat(first - 1, KeyData::kNextLeftSlope,
                              -curve.KeyGetDataFloat(first - 1, KeyData::kNextLeftSlope));
    }
}

// User tangents let the caller set the new key's slopes afterwards as plain numbers.
void PutUserKey(KFCurve& curve, KTime time, float value) {
    curve.SetCache(time, value);
    curve.KeyInsertFromCache(nullptr, KeyInterpolation::kCubic, TangentMode::kUser, KeyInsertShape::kPlain,
                             true);
}

// Puts a key that the curve enters and leaves level. The key is looked up again by time, and its
// arriving slope is written to the key before it. Two such neighbours of equal value keep the
// curve flat between them.
void PutLevelKey(KFCurve& curve, KTime time, float value) {
    PutUserKey(curve, time, value);
    const int i = curve.KeyFindAtOrAfter(time);
    if (i == curve.KeyGetCount()) return;
    curve.KeySetDataFloat(i, KeyData::kRightSlope, 0.0f);
    if (i > 0) curve.KeySetDataFloat(i - 1, KeyData::kNextLeftSlope, 0.0f);
}

}  // namespace

// Swaps the keys of the span for the source's. The caller then adjusts their values and joins the seams.
class SpanPaste {
public:
    // The constructor does the whole swap. Only CopyKeys sets the pasted range, so after a fill or
    // a plain removal IsEmpty() is true and there is nothing to adjust.
    SpanPaste(KFCurve& target, const KFCurve& source, const KFCurveSpan& span)
        : target_(target),
          open_start_(span.start == KTime::MinusInfinite()),
          open_stop_(span.stop == KTime::Infinite()),
          times_{span.start, span.stop} {
        if (source.KeyGetCount() > 0) {
            CopyKeys(source, span);
        } else if (span.fill_empty) {
            Fill(source.GetValue());
        } else {
            RemoveOldKeys();
        }
    }

    // The pasted keys are [First, End).
    int First() const { return first_; }
    int End() const { return end_; }
    bool IsEmpty() const { return first_ == end_; }
    // In the target's time.
    KTimeSpan GetTimes() const { return times_; }

    // Gives the outer sides of the first and last pasted keys the slopes the target had there
    // before the paste. An open end has no curve beyond it to join. `force_start` sets the
    // entering slope whatever the first key's tangent mode.
    void JoinSeams(bool force_start) {
        if (IsEmpty()) return;
        if (!open_start_ && (force_start || HasSettableSlopes(target_.KeyGet(first_)))) {
            target_.KeySetLeftDerivative(first_, entering_slope_);
        }
        if (!open_stop_ && HasSettableSlopes(target_.KeyGet(end_ - 1))) {
            target_.KeySetRightDerivative(end_ - 1, leaving_slope_);
        }
    }

private:
    void RemoveOldKeys() {
        // The range includes both ends. With keys at 0, 10, 20 and 30 and a span of 10 to 20, the
        // indices are 1 and 3 - 1 = 2.
        target_.KeyRemoveRange(target_.KeyFindAtOrAfter(times_.start), target_.KeyFindAfter(times_.stop) - 1);
    }

    void CopyKeys(const KFCurve& source, const KFCurveSpan& span) {
        // An open end is narrowed to the source's own first or last key. The constructor has made
        // sure that there is one.
        const KTime start = open_start_ ? source.keys_.front().GetTime() : span.start;
        const KTime stop = open_stop_ ? source.keys_.back().GetTime() : span.stop;
        // The keys are gathered aside before the target changes, so a curve can be pasted over
        // itself.
        HookVector<KFCurveKey> keys;
        for (int i = source.KeyFindAtOrAfter(start), end = source.KeyFindAfter(stop); i < end; ++i) {
            // Times that saturate would coincide.
            const KTime time = source.KeyGetTime(i) + span.offset;
            // Of keys that land on the same time the first is kept, so the times strictly
            // increase.
            if (keys.empty() || keys.back().GetTime() < time)
                keys.emplace_back(source.KeyGet(i)).SetTime(time);
        }

        times_ = {start + span.offset, stop + span.offset};
        // The slopes at the seams depend on the old keys, so they must be read before those are
        // removed.
        entering_slope_ = target_.EvaluateLeftDerivative(times_.start);
        leaving_slope_ = target_.EvaluateRightDerivative(times_.stop);
        RemoveOldKeys();
        if (keys.empty()) return;

        // With the old keys gone, this is the first key beyond the span, and the new ones go in
        // front of it.
        first_ = target_.KeyFindAtOrAfter(times_.start);
        end_ = first_ + static_cast<int>(keys.size());
        target_.keys_.insert(target_.keys_.begin() + first_, keys.begin(), keys.end());
        // The insertion writes to the key list directly, so the cache and the events are seen to
        // here. Only the first and last pasted keys are announced.
        target_.InvalidateCache();
        target_.FireEvent(KFCurveEvent::kKeyAdded, first_);
        target_.FireEvent(KFCurveEvent::kKeyAdded, end_ - 1);
        // Without `exact_span` the times shrink to the pasted keys. For a span of 110 to 120 with
        // keys at 112 and 118, scaling then runs from 112 to 118.
        if (!span.exact_span) times_ = {keys.front().GetTime(), keys.back().GetTime()};
    }

    void Fill(float value) {
        const KTimeSpan outside{times_.start - kOneTick, times_.stop + kOneTick};
        // Read while the old keys are still there, so that the curve outside the span can be held
        // at its old values.
        const float value_before = target_.Evaluate(outside.start);
        const float value_after = target_.Evaluate(outside.stop);
        RemoveOldKeys();
        // The outer keys go in before the level ones, because PutLevelKey stores its arriving
        // slope in the key before its own.
        if (!open_start_) PutUserKey(target_, outside.start, value_before);
        if (!open_stop_) PutUserKey(target_, outside.stop, value_after);
        if (!open_start_) PutLevelKey(target_, times_.start, value);
        if (!open_stop_) PutLevelKey(target_, times_.stop, value);
        // With both ends open there is no place for a key, and the curve's own value takes the
        // fill.
        if (open_start_ && open_stop_) target_.SetValue(value);
    }

    KFCurve& target_;
    bool open_start_;
    bool open_stop_;
    KTimeSpan times_;
    float entering_slope_ = 0.0f;
    float leaving_slope_ = 0.0f;
    int first_ = 0;
    int end_ = 0;
};

void KFCurve::Replace(const KFCurve& source, const KFCurveSpan& span) {
    ReplaceWithOffset(source, span, {}, {});
}

// The keys after the span are shifted too, so that they follow on from the pasted ones. When no
// keys were pasted, they stay where they are. The seams are joined last, on the shifted keys.
void KFCurve::ReplaceWithOffset(const KFCurve& source, const KFCurveSpan& span, KFCurveValueShift pasted,
                                KFCurveValueShift after) {
    const KeyModifyScope modify(*this);
    SpanPaste paste(*this, source, span);
    if (paste.IsEmpty()) return;
    ShiftKeys(*this, paste.First(), paste.End(), pasted);
    ShiftKeys(*this, paste.End(), KeyGetCount(), after);
    paste.JoinSeams(false);
}

void KFCurve::ReplaceWithScale(const KFCurve& source, const KFCurveSpan& span, float scale_at_start,
                               float scale_at_stop) {
    const KeyModifyScope modify(*this);
    SpanPaste paste(*this, source, span);
    const KTimeSpan times = paste.GetTimes();
    const double seconds = times.GetDuration().GetSecondDouble();
    for (int i = paste.First(); i < paste.End(); ++i) {
        // The scale runs linearly in time between the two ends. From 1.0 to 0.8, a key a quarter
        // of the way along is multiplied by 0.75 + 0.2 = 0.95. A span of no length uses the start
        // scale, which avoids dividing by zero.
        const float fraction =
            seconds > 0.0 ? static_cast<float>((KeyGetTime(i) - times.start).GetSecondDouble() / seconds)
                          : 0.0f;
        KeyMultValue(i, scale_at_start * (1.0f - fraction) + scale_at_stop * fraction);
    }
    // An empty paste needs no test here: the loop makes no pass and JoinSeams returns at once.
    paste.JoinSeams(true);
}

}  // namespace zntkit
