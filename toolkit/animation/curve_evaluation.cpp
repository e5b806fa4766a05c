// Finding a time among a curve's keys, and the curve's value and slope there.
#include <algorithm>
#include <cmath>
#include <optional>

#include "toolkit/animation/curve.h"
#include "toolkit/animation/curve_math.h"

namespace zntkit {
namespace {

// Turns a time into a fractional key position, and a position into a value or slope.
// KeyFindAtOrAfter does the searching, KeyFind adds the fraction, and KeyFindWithExtrapolation
// first folds outside times back among the keys. Evaluate handles kept slopes itself and passes
// other times through that folding to EvaluateIndex, while slopes go through SlopeAt, which
// doesn't extrapolate. Searches share a cursor, either the caller's hint or the curve's own, and
// need keys in strictly increasing time order.
constexpr double kNoKeysPosition = -1.0;
constexpr double kBeforeKeysPosition = -0.5;

// Exact over the whole range of times, which a signed difference isn't. `from` must not be after `to`.
std::uint64_t TicksBetween(KTime from, KTime to) {
    // Unsigned subtraction wraps, so the result is right even across zero: from -3 to 5 gives 8.
    return static_cast<std::uint64_t>(to.GetTicks()) - static_cast<std::uint64_t>(from.GetTicks());
}

struct Repetition {
    std::uint64_t ticks;  // Into the repetition, counted away from the keys.
    bool reflected;
};

// Where `distance` ticks outside keys that span `span` ticks fall; nothing where the end value holds.
std::optional<Repetition> FindRepetition(Extrapolation type, std::uint32_t count, std::uint64_t distance,
                                         std::uint64_t span) {
    const bool mirror = type == Extrapolation::kMirrorRepetition;
    // Keys that span no time can't repeat, and the check also keeps the division below from
    // dividing by zero.
    if (span == 0 || (!mirror && type != Extrapolation::kRepetition)) return std::nullopt;
    // Repetition 0 is the one next to the keys. With a span of 100, a distance of 250 gives number
    // 2 and 50 ticks into it; a count of 2 would already have ended.
    const std::uint64_t number = distance / span;
    if (count != kUnlimitedRepetitions && number >= count) return std::nullopt;
    // Mirroring reflects the even numbers, so the repetition touching the keys runs backwards and
    // the curve stays continuous there.
    return Repetition{distance % span, mirror && number % 2 == 0};
}

// The seconds for which the end slope is kept on the way from `from` to `to`.
double KeptSlopeSeconds(const KFCurve& curve, KTime from, KTime to, std::uint32_t count) {
    const double seconds = (to - from).GetSecondDouble();
    if (count == kUnlimitedRepetitions) return seconds;
    const KTime span = curve.KeyGetTime(curve.KeyGetCount() - 1) - curve.KeyGetTime(0);
    // Keys spanning 2 seconds with a count of 3 keep the slope for 6 seconds, after which the
    // value stays level.
    return std::min(seconds, span.GetSecondDouble() * count);
}

// The cubic from a key to the next, at one fraction of its duration.
class CubicPoint {
public:
    CubicPoint(const KFCurve& curve, int i, double fraction)
        : seconds_(SegmentSeconds(curve, i)), parameter_(fraction) {
        double right_weight = 1.0 / 3.0;
        double left_weight = 1.0 / 3.0;
        if (curve.KeyGetTangentWeightMode(i) != TangentSides::kNone) {
            right_weight = curve.KeyGetRightTangentWeight(i);
            left_weight = curve.KeyGetLeftTangentWeight(i + 1);
            time_axis_ = WeightedTimeAxis(float(right_weight), float(left_weight));
            // Weights bend the time axis, so the fraction of the duration is no longer the curve
            // parameter and has to be solved for. With both weights at one third, time runs evenly
            // and the two are equal.
            parameter_ = SolveTimeAxis(*time_axis_, float(fraction));
        }
        const float from = curve.KeyGetValue(i);
        const float to = curve.KeyGetValue(i + 1);
        // Each inner control value follows its key's slope for a weighted part of the duration:
        // from 10 at slope 6 over 2 seconds with weight one third, it is 10 + 6 * 2 / 3 = 14.
        values_ = {from, float(from + curve.KeyGetRightDerivative(i) * seconds_ * right_weight),
                   float(to - curve.KeyGetLeftDerivative(i + 1) * seconds_ * left_weight), to};
    }

    float Value() const { return values_.At(parameter_); }

    float Slope() const {
        // The chain rule: the change of value per parameter is divided by the seconds per
        // parameter. Where time stands still the quotient has no value, and 0 is returned.
        const double pace = seconds_ * (time_axis_ ? time_axis_->DerivativeAt(parameter_) : 1.0f);
        return pace == 0.0 ? 0.0f : float(values_.DerivativeAt(parameter_) / pace);
    }

private:
    double seconds_;
    double parameter_;
    CubicBezier values_{};
    std::optional<CubicBezier> time_axis_;
};

float SlopeAt(const KFCurve& curve, KTime time, int* hint, float (KFCurve::*slope_at_key)(int) const) {
    if (curve.KeyGetCount() < 2) return 0.0f;
    const double position = curve.KeyFind(time, hint);
    if (position < 0.0 || position > curve.KeyGetCount() - 1) return 0.0f;
    const int i = static_cast<int>(position);
    // Left and right slopes can differ only at a key, so the caller's choice applies here. It also
    // catches the last key, which has no segment after it to read.
    if (position == i) return (curve.*slope_at_key)(i);
    switch (curve.KeyGetInterpolation(i)) {
        case KeyInterpolation::kLinear: return ChordSlope(curve, i);
        case KeyInterpolation::kCubic: return CubicPoint(curve, i, position - i).Slope();
        default: return 0.0f;
    }
}

}  // namespace

// Playback asks for the hinted segment or the one after it; any other time costs a bisection.
int KFCurve::KeyFindAtOrAfter(KTime time, int* hint) const {
    if (keys_.empty()) return 0;
    int& cursor = hint ? *hint : search_position_;
    // The cursor may be out of date after removals or stand at the count, so it is clamped before
    // use.
    const int start = std::clamp(cursor, 0, LastKey());
    const bool backward = time < KeyGetTime(start);

    // Keys below `low` are before `time`, and keys from `high` on are not; each probe narrows the
    // gap until the two meet.
    int low = 0;
    int high = KeyGetCount();
    const auto probe = [&](int i) {
        if (KeyGetTime(i) < time) {
            low = i + 1;
        } else {
            high = i;
        }
    };
    probe(start);
    // With keys at 0, 10, 20 and 30 and the cursor at 1, time 15 sets `low` to 2, and this probe
    // of key 2 sets `high` to 2, which ends the search.
    if (low < high) probe(low > start ? low : high - 1);
    while (low < high) {
        probe(low + (high - low) / 2);
    }
    // After a backward move the cursor rests on the key before `time`, so a step into the segment
    // before that key takes two probes. Moving backward also means that `low` is a valid index.
    cursor = backward && low > 0 && KeyGetTime(low) != time ? low - 1 : low;
    return low;
}

int KFCurve::KeyFindAfter(KTime time, int* hint) const {
    const int i = KeyFindAtOrAfter(time, hint);
    // Times strictly increase, so at most one key has to be stepped over.
    return i < KeyGetCount() && KeyGetTime(i) == time ? i + 1 : i;
}

double KFCurve::KeyFind(KTime time, int* hint) const {
    if (keys_.empty()) return kNoKeysPosition;
    const int next = KeyFindAtOrAfter(time, hint);
    // The constant is -0.5, so 4 keys give 3.5 here, the position after the last key.
    if (next == KeyGetCount()) return next + kBeforeKeysPosition;
    if (KeyGetTime(next) == time) return next;
    if (next == 0) return kBeforeKeysPosition;
    const KTime from = KeyGetTime(next - 1);
    // For keys 1 and 2 at ticks 100 and 300, tick 150 gives 1 + 50 / 200 = 1.25.
    return next - 1 + double(TicksBetween(from, time)) / double(TicksBetween(from, KeyGetTime(next)));
}

double KFCurve::KeyFindWithExtrapolation(KTime time, int* hint) const {
    if (keys_.empty()) return kNoKeysPosition;
    const KTime first = KeyGetTime(0);
    const KTime last = KeyGetTime(LastKey());
    const bool before = time < first;
    if (!before && time <= last) return KeyFind(time, hint);

    const std::uint64_t span = first < last ? TicksBetween(first, last) : 0;
    const auto repetition = before ? FindRepetition(pre_type_, pre_count_, TicksBetween(time, first), span)
                                   : FindRepetition(post_type_, post_count_, TicksBetween(last, time), span);
    // Where the end value holds, the cursor moves to the end key too, ready for a time just
    // inside.
    if (!repetition) return (hint ? *hint : search_position_) = before ? 0 : LastKey();
    // For keys from tick 0 to 100, tick 130 folds to 30, or to 70 when reflected. Before the keys
    // it is the other way round: tick -30 folds to 70, or to 30.
    const std::uint64_t offset =
        before == repetition->reflected ? repetition->ticks : span - repetition->ticks;
    return KeyFind(KTime(static_cast<std::int64_t>(static_cast<std::uint64_t>(first.GetTicks()) + offset)),
                   hint);
}

float KFCurve::Evaluate(KTime time, int* hint) const {
    if (KeyGetCount() < 2) return EvaluateIndex(0.0);
    if (pre_type_ == Extrapolation::kKeepSlope && time < KeyGetTime(0)) {
        const double seconds = KeptSlopeSeconds(*this, time, KeyGetTime(0), pre_count_);
        // The first key's right slope is the one facing the keys. A value of 5 with slope 2 gives
        // -1 three seconds earlier.
        return static_cast<float>(KeyGetValue(0) - seconds * KeyGetRightDerivative(0));
    }
    const int last = LastKey();
    if (post_type_ == Extrapolation::kKeepSlope && time > KeyGetTime(last)) {
        const double seconds = KeptSlopeSeconds(*this, KeyGetTime(last), time, post_count_);
        return static_cast<float>(KeyGetValue(last) + seconds * KeyGetLeftDerivative(last));
    }
    return EvaluateIndex(KeyFindWithExtrapolation(time, hint));
}

float KFCurve::EvaluateIndex(double position) const {
    if (keys_.empty()) return default_value_;
    // Written as a negation so that a NaN position also gives the first key instead of reaching
    // the cast.
    if (!(position > 0.0)) return KeyGetValue(0);
    if (position >= LastKey()) return KeyGetValue(LastKey());

    const int i = static_cast<int>(position);
    const double fraction = position - i;
    const float from = KeyGetValue(i);
    // A position exactly on a key gives that key's value, whatever the interpolation; kNext takes
    // effect just after it.
    if (fraction == 0.0) return from;
    const float to = KeyGetValue(i + 1);
    switch (KeyGetInterpolation(i)) {
        case KeyInterpolation::kConstant: return KeyGetConstantMode(i) == ConstantMode::kNext ? to : from;
        case KeyInterpolation::kLinear: return static_cast<float>(from + (double{to} - from) * fraction);
        case KeyInterpolation::kCubic: return CubicPoint(*this, i, fraction).Value();
        default: return 0.0f;
    }
}

float KFCurve::EvaluateLeftDerivative(KTime time, int* hint) const {
    return SlopeAt(*this, time, hint, &KFCurve::KeyGetLeftDerivative);
}

float KFCurve::EvaluateRightDerivative(KTime time, int* hint) const {
    return SlopeAt(*this, time, hint, &KFCurve::KeyGetRightDerivative);
}

float KFCurve::EvaluateCached(KTime time, int* hint) {
    // An empty cache is marked by infinite time, so asking for that very time would match it; the
    // second test forces an evaluation.
    if (time != cache_time_ || !IsCacheValid()) SetCache(time, Evaluate(time, hint));
    return cache_value_;
}

void KFCurve::SetCache(KTime time, double value) {
    cache_time_ = time;
    cache_value_ = static_cast<float>(value);
}

}  // namespace zntkit
