/*
 * Converts tangent settings into slopes and slopes back into settings, and finds the parameter at
 * which a weighted segment's time axis reaches a fraction. ChordSlope supplies the straight-line
 * slopes from which both auto biases and TCB parameters are worked out. AutoSide holds the bias
 * formula and its inverse once; LeftSide and RightSide give it the same two chords in swapped
 * roles. The functions keep no state and only read the curve: results are returned or written to
 * the tangent infos passed in.
 */
#include "toolkit/animation/curve_math.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "toolkit/core/limits.h"

namespace zntkit {
namespace {

constexpr double kBiasTolerance = 1e-5;
// Past this bias a quadratic term joins the blend, and adds kOvershoot by twice this bias.
constexpr double kLinearBiasRange = 500.0;
constexpr double kOvershoot = 1000.0;

// One side of an auto tangent: a positive bias pulls towards `own`, the chord on that side.
struct AutoSide {
    double own;
    double other;
    bool rises;  // With the bias.

    // With own 3 and other 1, bias 50 gives (0.5 * 1 + 1.5 * 3) * 0.5 = 2.5.
    double Blend(double bias) const {
        return ((kFullAutoBias - bias) / kFullAutoBias * other +
                (bias + kFullAutoBias) / kFullAutoBias * own) *
               0.5;
    }

    // The sign makes the quadratic term push the way the linear part already runs, so the slope
    // never turns back as the bias grows and Bias can find a single answer.
    double Overshoot(double bias) const { return (bias > 0.0) == rises ? kOvershoot : -kOvershoot; }

    double Derivative(double bias) const {
        // With own 3 and other 1, bias 750 has an excess of 0.5: the blend gives 9.5 and the extra
        // term 0.25 * 1000, together 259.5.
        const double excess = (std::fabs(bias) - kLinearBiasRange) / kLinearBiasRange;
        return excess > 0.0 ? Blend(bias) + excess * excess * Overshoot(bias) : Blend(bias);
    }

    double Bias(double derivative) const {
        const auto snap = [](double value) { return std::fabs(value) < kBiasTolerance ? 0.0 : value; };
        derivative = snap(derivative);
        // A slope outside the blend's values at the two limits can only come from the quadratic
        // part. With own 3 and other 1 those values are 7 and -3, so a slope of 2.5 stays linear
        // and gives 100 * (5 - 4) / 2 = 50.
        for (const double limit : {kLinearBiasRange, -kLinearBiasRange}) {
            const double beyond = derivative - snap(Blend(limit));
            if (beyond * Overshoot(limit) > 0.0) return BiasBeyond(limit, derivative);
        }
        // Between equal chords the bias has no effect within the linear range, and the division
        // below would be by zero.
        if (std::fabs(own - other) < kBiasTolerance) return 0.0;
        return kFullAutoBias * (2.0 * derivative - own - other) / (own - other);
    }

    // Writes the excess as bias / limit - 1, which holds for either sign of limit, and solves
    // Derivative for the bias as a quadratic. With own 3, other 1 and slope 1012, a is 0.004, b is
    // -3.99 and c is -10, which gives 498.75 + 501.25 = 1000.
    double BiasBeyond(double limit, double derivative) const {
        const double overshoot = Overshoot(limit);
        const double a = overshoot / (limit * limit);
        const double b = (own - other) / (2.0 * kFullAutoBias) - 2.0 * overshoot / limit;
        const double c = (own + other) / 2.0 + overshoot - derivative;
        const double half_gap = std::sqrt(std::max(b * b - 4.0 * a * c, 0.0)) / std::fabs(2.0 * a);
        // Of the two roots, the one farther out on the side of `limit` is the bias; the other
        // belongs to the part of the parabola that Derivative doesn't use.
        return -b / (2.0 * a) + std::copysign(half_gap, limit);
    }
};

// The chords' order decides the direction. On a tie a positive bias lowers the left slope but
// raises the right one, hence `>` here and `>=` in RightSide.
AutoSide LeftSide(NeighbourSlopes slopes) {
    return {slopes.left, slopes.right, slopes.left > slopes.right};
}

AutoSide RightSide(NeighbourSlopes slopes) {
    return {slopes.right, slopes.left, slopes.right >= slopes.left};
}

// The right side's formula; the left side's is the same with the continuity negated.
float TcbDerivative(const KFCurve& curve, int i, double tension, double continuity, double bias) {
    // An end key has one chord, which then counts in full instead of by half. The tests also keep
    // ChordSlope from reading a key before the first or after the last.
    const bool first = i == 0;
    const bool last = i == curve.KeyGetCount() - 1;
    const double in = first ? 0.0 : (1.0 + bias) * (1.0 + continuity) * ChordSlope(curve, i - 1);
    const double out = last ? 0.0 : (1.0 - bias) * (1.0 - continuity) * ChordSlope(curve, i);
    return static_cast<float>((1.0 - tension) * (first || last ? 1.0 : 0.5) * (in + out));
}

float Lerp(float a, float b, double u) {
    return static_cast<float>(a + (double{b} - a) * u);
}

constexpr float kSolveTolerance = 1e-6f;

// Halves [0, 1] 22 times. It needs an axis that starts at or below `fraction` and ends at or above
// it.
float Bisect(const CubicBezier& axis, float fraction) {
    float low = 0.0f;
    float high = 1.0f;
    while (high - low > kSolveTolerance / 4) {
        const float middle = (low + high) / 2;
        (axis.At(middle) < fraction ? low : high) = middle;
    }
    return (low + high) / 2;
}

}  // namespace

double SegmentSeconds(const KFCurve& curve, int i) {
    return (curve.KeyGetTime(i + 1) - curve.KeyGetTime(i)).GetSecondDouble();
}

float ChordSlope(const KFCurve& curve, int i) {
    const double seconds = SegmentSeconds(curve, i);
    if (seconds == 0.0) return 0.0f;
    return static_cast<float>((double{curve.KeyGetValue(i + 1)} - curve.KeyGetValue(i)) / seconds);
}

NeighbourSlopes KFCurveGetNeighbourSlopes(const KFCurve& curve, int i) {
    const int last_segment = curve.KeyGetCount() - 2;
    // A lone key makes last_segment -1, and std::clamp is undefined when its upper bound is below
    // its lower one.
    if (last_segment < 0) return {};
    return {ChordSlope(curve, std::clamp(i - 1, 0, last_segment)),
            ChordSlope(curve, std::clamp(i, 0, last_segment))};
}

double KFCurveAutoLeftDerivative(NeighbourSlopes slopes, double bias) {
    if (std::fabs(bias - kFullAutoBias) < kBiasTolerance) return slopes.left;
    if (std::fabs(bias + kFullAutoBias) < kBiasTolerance) return slopes.right;
    return LeftSide(slopes).Derivative(bias);
}

double KFCurveAutoRightDerivative(NeighbourSlopes slopes, double bias) {
    return RightSide(slopes).Derivative(bias);
}

double KFCurveLeftBiasFromDerivative(double derivative, NeighbourSlopes slopes) {
    return LeftSide(slopes).Bias(derivative);
}

double KFCurveRightBiasFromDerivative(double derivative, NeighbourSlopes slopes) {
    return RightSide(slopes).Bias(derivative);
}

void KFCurveBiasesFromDerivatives(const KFCurve& curve, int i, KFCurveTangentInfo& left,
                                  KFCurveTangentInfo& right) {
    if (curve.KeyGetCount() == 0) {
        left.derivative = right.derivative = 0.0f;
        return;
    }
    const NeighbourSlopes slopes = KFCurveGetNeighbourSlopes(curve, i);
    left.auto_bias = static_cast<float>(KFCurveLeftBiasFromDerivative(left.derivative, slopes));
    right.auto_bias = static_cast<float>(KFCurveRightBiasFromDerivative(right.derivative, slopes));
}

float TcbLeftDerivative(const KFCurve& curve, int i, const KFCurveTCB& tcb) {
    return TcbDerivative(curve, i, tcb.tension, -tcb.continuity, tcb.bias);
}

float TcbRightDerivative(const KFCurve& curve, int i, const KFCurveTCB& tcb) {
    return TcbDerivative(curve, i, tcb.tension, tcb.continuity, tcb.bias);
}

KFCurveTCB KFCurveSolveTCB(double tension, double left_derivative, double right_derivative,
                           const KFCurve& curve, int i) {
    constexpr double kNegligible = 1e-10;
    constexpr double kTautTolerance = 0.01;

    auto [in, out] = KFCurveGetNeighbourSlopes(curve, i);
    if (i == 0) {
        in = 0.0;
        // TcbDerivative doesn't halve at an end key, so halving the slope here lets the formulas
        // for inner keys serve there too.
        right_derivative /= 2.0;
    }
    if (i == curve.KeyGetCount() - 1) {
        out = 0.0;
        left_derivative /= 2.0;
    }

    double continuity = 0.0;
    double bias = 1.0;
    if (std::fabs(out - in) < kNegligible) {
        if (std::fabs(right_derivative - left_derivative) < kNegligible) return {};
        continuity = (left_derivative + right_derivative) / (right_derivative - left_derivative);
        const double slack_derivative = (in + out) * (1.0 - continuity);
        if (slack_derivative == 0.0) return {};
        tension = (slack_derivative - left_derivative) / slack_derivative;
    } else {
        // The formulas divide by 1 - tension, and a tension of 1 flattens both slopes whatever the
        // other parameters are.
        if (std::fabs(tension - 1.0) <= kTautTolerance) tension = 0.0;
        // The two slopes add up to (1 - tension) * (in + out + (in - out) * bias), as continuity
        // cancels out, so bias comes first. Chords 1 and 3 with tension 0 and slopes 2 and 4 give
        // bias -1, then continuity 2 / -6 = -1/3.
        bias = ((left_derivative + right_derivative) / (1.0 - tension) - (in + out)) / (in - out);
        continuity = 2.0 * right_derivative / (1.0 - tension) - in - out - (in - out) * bias;
        const double divisor = (in + out) * bias + (in - out);
        if (std::fabs(divisor) > kNegligible) continuity /= divisor;
    }
    const KFCurveTCB tcb{float(tension), float(continuity), float(bias)};
    // One infinite or NaN parameter makes the sum so too, and a single test covers all three.
    return std::isfinite(tcb.tension + tcb.continuity + tcb.bias) ? tcb : KFCurveTCB{};
}

float CubicBezier::At(double u) const {
    const float middle = Lerp(p1, p2, u);
    return Lerp(Lerp(Lerp(p0, p1, u), middle, u), Lerp(middle, Lerp(p2, p3, u), u), u);
}

float CubicBezier::DerivativeAt(double u) const {
    return 3.0f * Lerp(Lerp(p1 - p0, p2 - p1, u), Lerp(p2 - p1, p3 - p2, u), u);
}

// The secant method is quick on ordinary weights, but extreme ones can stall it or throw it out of range.
float SolveTimeAxis(const CubicBezier& axis, float fraction) {
    constexpr int kMaxSteps = 15;
    struct Point {
        float parameter;
        float residual;
    };
    // The residuals at both ends are written down without evaluating the axis, so it must run from
    // 0 to 1 as WeightedTimeAxis makes it.
    Point current{0.0f, -fraction};
    Point previous{1.0f, 1.0f - fraction};
    if (std::fabs(previous.residual) < std::fabs(current.residual)) std::swap(current, previous);

    // Equal residuals would make the secant step divide by zero.
    for (int i = 0; i < kMaxSteps && current.residual != previous.residual; ++i) {
        const float step = -current.residual * (current.parameter - previous.parameter) /
                           (current.residual - previous.residual);
        previous = current;
        current.parameter += step;
        current.residual = axis.At(current.parameter) - fraction;
        if (std::fabs(step) < kSolveTolerance || current.residual == 0.0f) break;
    }
    // A NaN fails these comparisons as well and so ends up in Bisect.
    const bool converged = current.parameter >= 0.0f && current.parameter <= 1.0f &&
                           std::fabs(current.residual) <= kSolveTolerance;
    return converged ? current.parameter : Bisect(axis, fraction);
}

std::optional<int> CountPeriods(KTimeSpan span, KTime period) {
    if (span.stop < span.start || period <= KTime()) return std::nullopt;
    const std::optional<std::int64_t> ticks = CheckedSubtract(span.stop.GetTicks(), span.start.GetTicks());
    if (!ticks || *ticks / period.GetTicks() > limits::kMaxSampleCount - 2) return std::nullopt;
    // Integer division drops the unfinished period: 10 ticks with a period of 3 give 3.
    return static_cast<int>(*ticks / period.GetTicks());
}

}  // namespace zntkit
