// The arithmetic of segments and tangents that evaluation, editing and the filters share.
#pragma once

#include <optional>

#include "toolkit/animation/curve.h"

namespace zntkit {

// The seconds from key `i` to the next.
double SegmentSeconds(const KFCurve& curve, int i);
// The slope of the straight line from key `i` to the next; 0 when they share a time.
float ChordSlope(const KFCurve& curve, int i);

// The slopes of the chords into and out of a key.
struct NeighbourSlopes {
    double left = 0.0;
    double right = 0.0;
};

// An end key has its only chord on both sides; a lone key has zeros.
NeighbourSlopes KFCurveGetNeighbourSlopes(const KFCurve& curve, int i);

// With this bias an auto tangent follows the chord on its own side; with the negative, the other chord.
inline constexpr float kFullAutoBias = 100.0f;

// Bias 0 gives the mean of the two slopes. Past +-500 the result grows quadratically.
double KFCurveAutoLeftDerivative(NeighbourSlopes slopes, double bias);
double KFCurveAutoRightDerivative(NeighbourSlopes slopes, double bias);
// Their inverses.
double KFCurveLeftBiasFromDerivative(double derivative, NeighbourSlopes slopes);
double KFCurveRightBiasFromDerivative(double derivative, NeighbourSlopes slopes);
// Sets the biases of both sides of key `i` from their derivatives. Without keys it zeroes the derivatives.
void KFCurveBiasesFromDerivatives(const KFCurve& curve, int i, KFCurveTangentInfo& left,
                                  KFCurveTangentInfo& right);

// The slopes at key `i` if it had these parameters. The side must have a segment.
float TcbLeftDerivative(const KFCurve& curve, int i, const KFCurveTCB& tcb);
float TcbRightDerivative(const KFCurve& curve, int i, const KFCurveTCB& tcb);
// Parameters that give key `i` the two slopes, keeping `tension` where it can. Zeros when there are none.
KFCurveTCB KFCurveSolveTCB(double tension, double left_derivative, double right_derivative,
                           const KFCurve& curve, int i);

// A cubic in the precision of key values.
struct CubicBezier {
    float p0, p1, p2, p3;

    float At(double u) const;
    float DerivativeAt(double u) const;
};

// How time passes along a weighted segment, from 0 to 1.
constexpr CubicBezier WeightedTimeAxis(float right_weight, float left_weight) {
    return {0.0f, right_weight, 1.0f - left_weight, 1.0f};
}

// The parameter, within [0, 1], at which a time axis reaches `fraction`.
float SolveTimeAxis(const CubicBezier& axis, float fraction);

// The whole periods in the span. Nothing when it runs backward, when the period isn't positive, or when a
// sample for each period and two more would be too many.
std::optional<int> CountPeriods(KTimeSpan span, KTime period);

}  // namespace zntkit
