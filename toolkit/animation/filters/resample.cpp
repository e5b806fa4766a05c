/*
 * Replaces a curve's keys by evenly spaced samples of its values. Both free functions go through
 * Sample and differ only in how each key's shape is chosen. The filter settles the span, samples
 * into a temporary curve and merges that into the original, so that keys outside the sampled range
 * survive.
 */
#include "toolkit/animation/filters/resample.h"

#include "toolkit/animation/curve_math.h"
#include "toolkit/animation/filters/merge_span.h"

namespace zntkit {
namespace {

constexpr const char* kErrorMessages[] = {"Bad Period", "Bad Interval"};

KTime OneFrame() {
    KTime frame;
    frame.SetTime(0, 0, 0, 1);
    return frame;
}

// Rounds up, but only beyond the first period. With a period of 5, a start of 12 gives the
// multiple 10 and becomes 15, while 10 stays 10, and 3 stays 3 because its multiple is 0.
KTime AlignedStart(KTime start, KTime period) {
    const KTime multiple = start / period * period;
    return multiple != start && multiple > KTime() ? multiple + period : start;
}

KFCurveKeyShape ShapeOfSegmentAt(const KFCurve& source, KTime time) {
    const double position = source.KeyFind(time);
    // Times outside the keys get the default shape. An empty curve ends here too, since its upper
    // limit is -1, so KeyGet always has a key to return.
    if (position < 0.0 || position > source.KeyGetCount() - 1) return {};
    const KFCurveKey& key = source.KeyGet(static_cast<int>(position));
    if (key.IsTCB()) return {};
    KFCurveKeyShape shape{key.GetInterpolation(), key.GetTangentMode()};
    if (key.IsUser()) {
        shape.right_slope = source.EvaluateRightDerivative(time);
        shape.next_left_slope = source.EvaluateLeftDerivative(time);
    }
    return shape;
}

template <class ShapeAt>
bool Sample(const KFCurve& source, KFCurve& target, KTimeSpan span, KTime period, bool keep_stop,
            const ShapeAt& shape_at) {
    // Has to come before KeyClear, so that a refusal leaves the target's keys alone.
    const std::optional<int> periods = CountPeriods(span, period);
    if (!periods || span.stop == span.start) return false;

    const KeyModifyScope modify(target);
    target.KeyClear();
    // Room for the samples 0 to *periods, which are one more than the periods, and for a possible
    // key at the stop.
    target.ResizeKeyBuffer(*periods + 2);
    const auto add_sample = [&](KTime time) {
        target.KeySet(target.KeyGetCount(), time, source.Evaluate(time), shape_at(time));
    };
    for (int i = 0; i <= *periods; ++i) {
        add_sample(span.start + period * i);
    }
    // The comparison avoids a second key at the same time when a period ends exactly at the stop.
    if (keep_stop && target.KeyGetTime(*periods) < span.stop) add_sample(span.stop);
    return true;
}

}  // namespace

bool KFCurveResample(const KFCurve& source, KFCurve& target, KTime start, KTime stop, KTime period,
                     KeyInterpolation interpolation, TangentMode tangent_mode, bool keep_stop) {
    return Sample(source, target, {start, stop}, period, keep_stop, [&](KTime) {
        return KFCurveKeyShape{interpolation, tangent_mode};
    });
}

bool KFCurveResampleKeepingModes(const KFCurve& source, KFCurve& target, KTime start, KTime stop,
                                 KTime period, bool keep_stop) {
    return Sample(source, target, {start, stop}, period, keep_stop,
                  [&](KTime time) { return ShapeOfSegmentAt(source, time); });
}

KFCurveFilterResample::KFCurveFilterResample()
    : TypedCurveFilter("FCurve Resample", kErrorMessages), period_(OneFrame()) {}

void KFCurveFilterResample::Reset() {
    period_ = OneFrame();
    align_start_ = keep_modes_ = false;
    KFCurveFilter::Reset();
}

bool KFCurveFilterResample::Apply(KFCurve& curve) {
    // Must precede AlignedStart, which divides by the period.
    if (period_ <= KTime()) return Decline(Code::kBadPeriod);

    auto [start, stop] = GetSpan();
    // An open end of the span is closed with the curve's first or last key. A curve without keys
    // can't supply one, so an open span is then declined below.
    if (const auto keys = curve.GetKeys(); !keys.empty()) {
        if (start == KTime::MinusInfinite()) start = keys.front().GetTime();
        if (stop == KTime::Infinite()) stop = keys.back().GetTime();
    }
    if (start == KTime::MinusInfinite() || stop == KTime::Infinite()) return Decline(Code::kBadInterval);
    if (align_start_) start = AlignedStart(start, period_);

    KFCurve samples;
    samples.CopyFrom(curve, false);
    const bool sampled = keep_modes_ ? KFCurveResampleKeepingModes(curve, samples, start, stop, period_, true)
                                     : KFCurveResample(curve, samples, start, stop, period_,
                                                       KeyInterpolation::kCubic, TangentMode::kAuto, true);
    if (!sampled) return Decline(Code::kBadInterval);
    // The merge clears its target before it reads the base's keys, so the curve can't serve as
    // both and a clone stands in as the base.
    KFCurveMergeSpan(*curve.CloneSpan(), samples, curve);
    return true;
}

}  // namespace zntkit
