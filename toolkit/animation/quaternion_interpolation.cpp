/*
 * Interpolates an Euler rotation channel between two keys through quaternions instead of angle by
 * angle. The X curve decides which segment a time falls in and how it is interpolated. For that
 * segment a RotationSegment is built, whose constructor works out the end rotations and the slopes
 * around them. AnglesAt then blends them, linearly or as a cubic Bezier curve, and converts the
 * result back to angles in the channel's rotation order.
 */
#include "toolkit/animation/quaternion_interpolation.h"

#include "toolkit/animation/curve_math.h"
#include "toolkit/animation/curve_node.h"

namespace zntkit {
namespace {

using Quaternion = KFbxDouble4;

Quaternion Lerp(const Quaternion& a, const Quaternion& b, double u) {
    Quaternion result;
    KFCurveNodeLerpArray(result, a, b, u);
    return result;
}

// Of the two quaternions of a rotation, the one on the reference's side.
Quaternion Aligned(Quaternion q, const Quaternion& reference) {
    // Both q and -q describe the same rotation, but blending towards the one on the far side would
    // take the long way round.
    if (q[0] * reference[0] + q[1] * reference[1] + q[2] * reference[2] + q[3] * reference[3] >= 0.0)
        return q;
    return {-q[0], -q[1], -q[2], -q[3]};
}

Quaternion QuaternionOf(const KgeMatrix& rotation) {
    KgeQuaternion q;
    KgeMatrixToQuaternion(q, rotation);
    return {q.x, q.y, q.z, q.w};
}

Quaternion Slope(const Quaternion& from, const Quaternion& to, double seconds) {
    Quaternion slope{};
    // A segment without length gets a zero slope instead of a division by zero.
    for (int i = 0; seconds > 0.0 && i < 4; ++i) {
        slope[i] = (to[i] - from[i]) / seconds;
    }
    return slope;
}

// One segment of the X curve. Every rotation is taken relative to that of the segment's first key.
class RotationSegment {
public:
    // Needs a key after `key`, since the segment's end is read without a check.
    RotationSegment(const KFCurveNode& channel, int key)
        : channel_(channel), x_(*channel.Get(0)->GetCurve()), key_(key), origin_(RotationAtKey(key)) {
        const bool has_before = key > 0;
        const bool has_after = key + 2 < x_.KeyGetCount();
        seconds_ = SegmentSeconds(x_, key);

        // Where a neighbour is missing, the rotation carries on as it does within the segment.
        const KgeMatrix end = Relative(RotationAtKey(key + 1));
        KgeMatrix before, after;
        if (has_before) {
            before = Relative(RotationAtKey(key - 1));
        } else {
            // The inverse of the segment's turn stands in for the key before, and the turn applied
            // twice for the key after. In a segment that turns by 30 degrees about one axis, they
            // lie at -30 and 60 degrees.
            KgeMatrixTranspose(before, end);
        }
        if (has_after) {
            after = Relative(RotationAtKey(key + 2));
        } else {
            KgeAffineMultiply3x3(after, end, end);
        }

        // Each quaternion is aligned with the one before it, from the previous key through to the
        // next. The slopes are plain differences, so a change of sign along the way would show up
        // as a large false turn.
        const Quaternion previous = QuaternionOf(before);
        start_ = Aligned(QuaternionOf(Relative(origin_)), previous);
        end_ = Aligned(QuaternionOf(end), start_);
        slope_before_ = Slope(previous, start_, has_before ? SegmentSeconds(x_, key - 1) : seconds_);
        slope_ = Slope(start_, end_, seconds_);
        slope_after_ = Slope(end_, Aligned(QuaternionOf(after), end_),
                             has_after ? SegmentSeconds(x_, key + 1) : seconds_);
    }

    KFbxDouble3 AnglesAt(double u) const {
        const Quaternion q = x_.KeyGet(key_).IsCubic() ? CubicAt(u) : Lerp(start_, end_, u);
        KgeMatrix rotation;
        KgeQuaternionToMatrix(rotation, {q[0], q[1], q[2], q[3]});
        KgeMatrix absolute;
        // Multiplying by the origin on the left undoes Relative.
        KgeAffineMultiply3x3(absolute, origin_, rotation);
        KFbxVector4 angles;
        return KgeMatrixToEulerWithOrder(channel_.GetRotationOrder(), angles, absolute).ToDouble3();
    }

private:
    enum class End { kStart, kEnd };

    int KeyAt(End end) const { return end == End::kStart ? key_ : key_ + 1; }
    // From that end to its control point.
    double Reach(End end) const { return (end == End::kStart ? seconds_ : -seconds_) / 3.0; }

    KgeMatrix RotationAtKey(int key) const {
        KFbxDouble3 angles{};
        // Y and Z are evaluated at the time of the X key, so they need no key of their own there.
        // `key` is a copy, so its use as a hint doesn't affect the caller.
        channel_.GetCurveValues(angles, x_.KeyGetTime(key), &key);
        KgeMatrix rotation;
        return KgeEulerToMatrixWithOrder(channel_.GetRotationOrder(), rotation, KFbxVector4(angles));
    }

    KgeMatrix Relative(const KgeMatrix& rotation) const {
        KgeMatrix relative;
        return KgeAffineMultiply3x3Transposed(relative, origin_, rotation);
    }

    // The key of another component that shares its time with that end.
    std::optional<int> MatchingKey(const KFCurve& curve, End end) const {
        // Curves may differ in their number of keys, so the X index is just a starting hint and
        // the times must be equal.
        int hint = KeyAt(end);
        const KTime time = x_.KeyGetTime(hint);
        const int i = curve.KeyFindAtOrAfter(time, &hint);
        return i < curve.KeyGetCount() && curve.KeyGetTime(i) == time ? std::optional(i) : std::nullopt;
    }

    Quaternion CubicAt(double u) const {
        // De Casteljau's scheme: neighboring points are blended, then the results, until one is
        // left. Aligning each point with its predecessor keeps the blends on one side. At u = 0
        // this gives start_, and at u = 1 end_ or its negative, the same rotation.
        const Quaternion leaving = Aligned(ControlPoint(End::kStart), start_);
        const Quaternion arriving = Aligned(ControlPoint(End::kEnd), leaving);
        const Quaternion middle = Lerp(leaving, arriving, u);
        return Lerp(Lerp(Lerp(start_, leaving, u), middle, u),
                    Lerp(middle, Lerp(arriving, Aligned(end_, arriving), u), u), u);
    }

    Quaternion ControlPoint(End end) const {
        const TangentMode mode = x_.KeyGetTangentMode(KeyAt(end));
        // Modes other than TCB and automatic take their control points from the handles on the
        // curves.
        if (mode != TangentMode::kTcb && !SharesBit(mode, TangentMode::kAuto)) return UserControlPoint(end);
        const Quaternion tangent = mode == TangentMode::kTcb ? TcbTangent(end) : AutoTangent(end);
        Quaternion point = end == End::kStart ? start_ : end_;
        for (int i = 0; i < 4; ++i) {
            // The control points of a cubic Bezier curve lie a third of the segment along the end
            // tangents. In a segment of 1.5 s, a slope of 0.6 puts the point 0.3 above the start;
            // at the end the reach is negative.
            point[i] += tangent[i] * Reach(end);
        }
        return point;
    }

    Quaternion TcbTangent(End end) const {
        const KFCurveTCB tcb = x_.KeyGet(KeyAt(end)).GetTCB();
        // At the end key the neighboring slope is the one that leaves the key, not the one that
        // arrives, so the bias changes sign. With all three parameters zero the tangent is the
        // mean of both slopes: 2 and 4 give 3. A tension of 1 makes it zero.
        const double bias = end == End::kStart ? tcb.bias : -tcb.bias;
        const Quaternion& neighbour = end == End::kStart ? slope_before_ : slope_after_;
        Quaternion tangent;
        for (int i = 0; i < 4; ++i) {
            tangent[i] = (1.0 - tcb.tension) / 2.0 *
                         ((1.0 - tcb.continuity) * (1.0 - bias) * slope_[i] +
                          (1.0 + tcb.continuity) * (1.0 + bias) * neighbour[i]);
        }
        return tangent;
    }

    double AutoBias(int component, End end) const {
        const KFCurve* curve = channel_.Get(component)->GetCurve();
        const std::optional<int> key = curve ? MatchingKey(*curve, end) : std::nullopt;
        // Y and Z get no bias at the outer end of their own curve, while X is asked there too.
        const bool leads = component == 0;
        if (!key) return 0.0;
        if (end == End::kStart) return leads || *key > 0 ? curve->KeyGetRightAutoBias(*key, true) : 0.0;
        return leads || *key < curve->KeyGetCount() - 1 ? curve->KeyGetLeftAutoBias(*key, true) : 0.0;
    }

    Quaternion AutoTangent(End end) const {
        Quaternion bias{AutoBias(0, end), AutoBias(1, end), AutoBias(2, end)};
        // No curve belongs to w, so it takes the mean of the three: 0.3, 0 and 0 give 0.1.
        bias[3] = (bias[0] + bias[1] + bias[2]) / 3.0;
        Quaternion tangent;
        for (int i = 0; i < 4; ++i) {
            tangent[i] = end == End::kStart
                             ? KFCurveAutoRightDerivative({slope_before_[i], slope_[i]}, bias[i])
                             : KFCurveAutoLeftDerivative({slope_[i], slope_after_[i]}, bias[i]);
        }
        return tangent;
    }

    Quaternion UserControlPoint(End end) const {
        KFbxVector4 angles;
        for (int i = 0; i < 3; ++i) {
            const KFCurve* curve = channel_.Get(i)->GetCurve();
            if (!curve) continue;
            if (const std::optional<int> key = MatchingKey(*curve, end)) {
                angles[i] = end == End::kStart ? curve->KeyGetRightBezierValue(*key)
                                               : curve->KeyGetLeftBezierValue(*key);
            } else {
                // Without a matching key there is no handle, so the curve is read where the
                // control point lies in time. In a segment from 0 to 3 s that is at 1 s for the
                // start and 2 s for the end.
                angles[i] = curve->Evaluate(x_.KeyGetTime(KeyAt(end)) + KTime::FromSeconds(Reach(end)));
            }
        }
        // The handles are angles of this channel's curves, so they turn in its rotation order as its keys do.
        KgeMatrix rotation;
        return QuaternionOf(
            Relative(KgeEulerToMatrixWithOrder(channel_.GetRotationOrder(), rotation, angles)));
    }

    // RotationAtKey runs in the initializer of origin_ and reads the first three members, so they
    // must stay declared ahead of it.
    const KFCurveNode& channel_;
    const KFCurve& x_;
    int key_;
    KgeMatrix origin_;
    double seconds_;
    Quaternion start_, end_;
    Quaternion slope_before_, slope_, slope_after_;
};

}  // namespace

std::optional<KFbxDouble3> InterpolateThroughQuaternions(const KFCurveNode& channel, KTime time, int* hint) {
    const KFCurve* x = channel.GetCount() >= 3 ? channel.Get(0)->GetCurve() : nullptr;
    if (!x) return std::nullopt;
    const double position = x->KeyFindWithExtrapolation(time, hint);
    // The whole part is the key and the fraction the place within its segment: 2.25 means a
    // quarter of the way from key 2 to key 3.
    const int key = static_cast<int>(position);
    // No result on a key, before the first key or from the last one on, nor below for
    // interpolations other than cubic and linear. The caller then has to get the angles another
    // way.
    if (position <= key || key >= x->KeyGetCount() - 1 || position < 0.0) return std::nullopt;
    if (!SharesBit(x->KeyGetInterpolation(key), KeyInterpolation::kCubic | KeyInterpolation::kLinear)) {
        return std::nullopt;
    }
    return RotationSegment(channel, key).AnglesAt(position - key);
}

void KFCurveNodeLerpArray(std::span<double> out, std::span<const double> a, std::span<const double> b,
                          double u) {
    // The length of `out` sets the count, so both inputs must be at least as long.
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = a[i] * (1.0 - u) + b[i] * u;
    }
}

}  // namespace zntkit
