/*
 * Finds, for an Euler triple, the form of the same rotation that lies nearest a reference triple.
 * The plain and the flipped form are each shifted by whole turns and compared by squared distance,
 * and in gimbal lock the winner's outer angles move closer still. The result is either written out
 * as angles or given as offsets to add.
 */
#include "toolkit/animation/euler_continuity.h"

#include <cmath>

#include "toolkit/animation/curve_node.h"

namespace zntkit {
namespace {

constexpr double kTurn = 360.0;
constexpr double kHalfTurn = 180.0;

// The whole turns in `difference`, and one more when what remains exceeds `threshold` turns.
double WholeTurns(double difference, double threshold) {
    // The rest keeps the sign of the difference: 350 degrees has 0 turns and a rest of 0.97, so
    // the answer is 360, while a rest equal to the threshold adds nothing.
    double turns = 0.0;
    const double rest = std::modf(difference / kTurn, &turns);
    return kTurn * (std::fabs(rest) > threshold ? turns + std::copysign(1.0, rest) : turns);
}

KFbxDouble3 Flipped(KFbxDouble3 angles, KgeRotationOrder order) {
    angles[GetEulerAxes(order).second] *= -1.0;
    for (double& angle : angles) {
        angle += kHalfTurn;
    }
    return angles;
}

// Answers the squared distance that remains.
double BringClose(KFbxDouble3& angles, const KFbxDouble3& reference) {
    double distance = 0.0;
    for (int i = 0; i < 3; ++i) {
        angles[i] = KFCurveNodeClosestAngle(angles[i], reference[i]);
        distance += (angles[i] - reference[i]) * (angles[i] - reference[i]);
    }
    return distance;
}

// In gimbal lock only the difference, or the sum, of the outer angles matters, so both can move closer.
void ShareGimbalLock(KFbxDouble3& angles, const KFbxDouble3& reference, const KgeEulerAxes& axes) {
    constexpr double kLockTolerance = 1e-6;
    // Folded into one turn, the lock sits at 90 or 270. A NaN fails the negated test below and
    // returns.
    const double middle = angles[axes.second] - kTurn * std::floor(angles[axes.second] / kTurn);
    if (!(std::fabs(std::fabs(middle - kHalfTurn) - 90.0) <= kLockTolerance)) return;
    const double sign = middle < kHalfTurn ? 1.0 : -1.0;
    const double shift =
        ((reference[axes.first] - angles[axes.first]) + sign * (reference[axes.third] - angles[axes.third])) /
        2.0;
    // Keeps the difference of the outer angles at 90 and their sum at 270. At 90, outer angles of
    // 0 and 0 with references 20 and 40 both become 30.
    angles[axes.first] += shift;
    angles[axes.third] += sign * shift;
}

}  // namespace

double KFCurveNodeClosestAngle(double angle, double reference) {
    return angle + WholeTurns(reference - angle, 0.5);
}

bool KFCurveNodeUnrollEuler(KFbxDouble3& out, const KFbxDouble3& angles, const KFbxDouble3& reference,
                            KgeRotationOrder order) {
    if (order == KgeRotationOrder::kSphericalXYZ) {
        out = angles;
        return false;
    }
    // Working on copies and writing `out` last is what lets it alias an input.
    KFbxDouble3 plain = angles;
    KFbxDouble3 flipped = Flipped(angles, order);
    // On a tie the flipped form wins.
    const bool flip = BringClose(flipped, reference) <= BringClose(plain, reference);
    KFbxDouble3& nearest = flip ? flipped : plain;
    ShareGimbalLock(nearest, reference, GetEulerAxes(order));
    out = nearest;
    return flip;
}

void MakeContinuousWithPreviousKey(const KFCurveNode& node, KFbxDouble3& angles, KTime time) {
    if (node.GetCurve() || node.GetCount() != 3) return;
    KFbxDouble3 reference{};
    node.GetCurveValues(reference, node.GetPreviousKeyTime(time));
    KFCurveNodeUnrollEuler(angles, angles, reference, node.GetRotationOrder());
}

bool KFCurveNodeContinuityOffset(const KFCurveNode& node, KFbxDouble3& offset, const KFbxDouble3& angles,
                                 const KFbxDouble3& reference) {
    // Half a turn that is only a rounding error too large still counts as half.
    constexpr double kJustOverHalf = 0.5000000000000002;
    KFbxDouble3 unrolled;
    const bool flip = KFCurveNodeUnrollEuler(unrolled, angles, reference, node.GetRotationOrder());
    // Only the choice of form comes from the unrolled triple, so the offsets leave out any gimbal
    // lock shift. For XYZ angles (170, 80, 170) and reference (0, 100, 0), the flipped form is
    // (350, 100, 350) and the offsets are (-180, 180, -180).
    const KFbxDouble3 form = flip ? Flipped(angles, node.GetRotationOrder()) : angles;
    for (int i = 0; i < 3; ++i) {
        offset[i] = WholeTurns(reference[i] - form[i], kJustOverHalf) + (flip ? kHalfTurn : 0.0);
    }
    return flip;
}

}  // namespace zntkit
