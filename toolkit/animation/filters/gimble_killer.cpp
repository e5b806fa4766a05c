/*
 * Rebuilds a rotation channel so that neighbouring keys are close in angle as well as in
 * orientation. The three curves first get keys at common times; then a walk visits these in order,
 * unrolls each triple against the last one written and inserts steps wherever the gap is still too
 * wide. The walk writes to a clone, whose keys replace the node's span at the end. Loose curves
 * take the same path through a borrowed node.
 */
#include "toolkit/animation/filters/gimble_killer.h"

#include <algorithm>
#include <cmath>

#include "toolkit/animation/euler_continuity.h"
#include "toolkit/animation/filters/borrowed_rotation_channel.h"
#include "toolkit/animation/filters/key_sync.h"
#include "toolkit/animation/filters/key_writing.h"
#include "toolkit/core/limits.h"

namespace zntkit {
namespace {

// In the order of the Code enumerators, by which Decline looks up a text when it is given none.
constexpr const char* kErrorMessages[] = {"No key", "Left unchanged", "Not 3 curve", "Not rotation node"};

// A step is small enough below about 8.66 degrees, or when it is this brief.
constexpr double kMaxSquaredStep = 75.0;
constexpr double kMinStepSeconds = 1.0 / 1200.0;

using ComponentCurves = std::array<KFCurve*, 3>;

KFbxDouble3 AnglesAt(const ComponentCurves& curves, KTime time) {
    return {curves[0]->Evaluate(time), curves[1]->Evaluate(time), curves[2]->Evaluate(time)};
}

// Writes the keys of a rotation that goes from one orientation to the next in small steps.
class RotationWalk {
public:
    // Starts with the keys that the source has at `time`.
    RotationWalk(const ComponentCurves& output, const ComponentCurves& source, KTime time,
                 KgeRotationOrder order)
        : output_(output), order_(order), last_{time.GetSecondDouble(), AnglesAt(source, time)} {
        // The first key keeps its angles as they are, since they are the reference from which the
        // unrolling starts.
        for (int axis = 0; axis < 3; ++axis) {
            output[axis]->CopyFrom(*source[axis], false);
            output[axis]->KeyAppendFast(time, static_cast<float>(last_.angles[axis]));
            if (const std::optional<int> key = FindKeyAt(*source[axis], time)) {
                output[axis]->KeySetFromCurve(0, *source[axis], *key);
            }
        }
    }

    void GoTo(KTime time, const KFbxDouble3& angles) {
        // The target orientation is computed once; unrolling the goal later changes its angles but
        // not the rotation they stand for.
        const KgeMatrix orientation = ToMatrix(angles);
        Point goal{time.GetSecondDouble(), Unrolled(angles)};
        // The key limit ends the subdivision, after which the goal is appended however far away it
        // is.
        while (!IsOneStepAway(goal) && output_[0]->KeyGetCount() < limits::kMaxSampleCount) {
            const Point step = StepToward(orientation, goal.seconds);
            Append(KTime::FromSeconds(step.seconds), step);
            // The step just appended is the new reference, and another form of the goal may now be
            // nearer.
            goal.angles = Unrolled(goal.angles);
        }
        Append(time, goal);
    }

private:
    struct Point {
        double seconds;
        KFbxDouble3 angles;
    };

    KgeMatrix ToMatrix(const KFbxDouble3& angles) const {
        KgeMatrix matrix;
        return KgeEulerToMatrixWithOrder(order_, matrix, KFbxVector4(angles));
    }

    KFbxDouble3 Unrolled(KFbxDouble3 angles) const {
        KFCurveNodeUnrollEuler(angles, angles, last_.angles, order_);
        return angles;
    }

    // No number of steps leads to or from an angle that isn't finite.
    bool IsOneStepAway(const Point& point) const {
        const KFbxVector4 change = KFbxVector4(point.angles) - KFbxVector4(last_.angles);
        const double squared_step = change.DotProduct(change);
        // The bound is strict: a change of (5, 5, 5) gives exactly 75 and is split, while (5, 5,
        // 4) gives 66 and passes.
        return squared_step < kMaxSquaredStep || !std::isfinite(squared_step) ||
               point.seconds - last_.seconds < kMinStepSeconds;
    }

    Point StepToward(const KgeMatrix& orientation, double seconds) const {
        const KgeMatrix from = ToMatrix(last_.angles);
        KgeMatrix turn;
        KgeQuaternion q;
        KgeMatrixToQuaternion(q, KgeAffineMultiply3x3Transposed(turn, from, orientation));
        // Tries half the way, then a quarter and so on, blending the identity quaternion with the
        // full turn and taking the same part of the time. The time test guarantees an end: for
        // keys one second apart, a part of 1/2048 is below 1/1200 at the latest.
        for (double part = 0.5;; part /= 2.0) {
            KgeQuaternionToMatrix(turn, {part * q.x, part * q.y, part * q.z, part * q.w + (1.0 - part)});
            KFbxVector4 angles;
            KgeMatrixToEulerWithOrder(order_, angles, KgeAffineMultiply3x3(turn, from, turn));
            const Point step{(1.0 - part) * last_.seconds + part * seconds, Unrolled(angles.ToDouble3())};
            if (IsOneStepAway(step)) return step;
        }
    }

    void Append(KTime time, const Point& point) {
        for (int axis = 0; axis < 3; ++axis) {
            output_[axis]->KeyAppendFast(time, static_cast<float>(point.angles[axis]));
        }
        // Keeps the angles in double precision, so the rounding of the float keys doesn't build up
        // along the walk.
        last_ = point;
    }

    ComponentCurves output_;
    KgeRotationOrder order_;
    Point last_;
};

// Gives all three curves or nothing; the nodes go on owning them.
std::optional<ComponentCurves> FindComponentCurves(const KFCurveNode& node) {
    ComponentCurves curves{};
    for (int axis = 0; axis < 3; ++axis) {
        const KFCurveNode* component = node.FindRecursive(kComponentChannelNames[axis]);
        if (!component || !component->GetCurve()) return std::nullopt;
        curves[axis] = component->GetCurve();
    }
    return curves;
}

}  // namespace

KFCurveFilterGimbleKiller::KFCurveFilterGimbleKiller() : TypedCurveFilter("Gimble Killer", kErrorMessages) {}

bool KFCurveFilterGimbleKiller::Apply(KFCurve&) {
    return Decline(Code::kNotThreeCurves);
}

bool KFCurveFilterGimbleKiller::Apply(std::span<KFCurve* const> curves) {
    if (curves.size() != 3) {
        return Decline(Code::kNotThreeCurves, "Need 3 KFCurve to apply a gimble killer filter.");
    }
    // The size test must come first, as first<3>() requires three elements. The channel gives the
    // curves back when it goes out of scope, after the filter has run.
    const BorrowedRotationChannel channel(curves.first<3>(), KgeRotationOrder::kXYZ);
    return Apply(channel.GetNode(), true);
}

bool KFCurveFilterGimbleKiller::Apply(KFCurveNode& node, bool) {
    if (node.GetCount() != 3) {
        return Decline(Code::kNotThreeCurves, "Gimble Killer. ioCurveNode does not have 3 childs.");
    }
    if (node.GetLayerType() != KFCurveNodeLayerType::kEulerRotation) {
        return Decline(Code::kNotRotationNode, "Gimble Killer. Not a Rotation node!");
    }
    const std::optional<ComponentCurves> curves = FindComponentCurves(node);
    if (!curves) return Decline(Code::kNotThreeCurves);
    const KFCurve& x = *curves->front();
    // Counted before the synchronization, which can add keys to X from the other curves.
    const int own_key_count = x.KeyGetCount();
    if (own_key_count == 0) return Decline(Code::kNoKey);

    KFCurveSynchronizeKeys(*curves, GetSpan());
    const int first = GetStartKey(x);
    const int last = std::max(GetStopKey(x), own_key_count - 1);
    // The source curves are evaluated until the last step, so the new keys must not go into them
    // yet.
    const auto result = node.Clone(false, CloneCurves::kEmpty);
    RotationWalk walk(*FindComponentCurves(*result), *curves, x.KeyGetTime(first), node.GetRotationOrder());
    // The walk's constructor has already written the first key.
    for (int i = first + 1; i <= last; ++i) {
        walk.GoTo(x.KeyGetTime(i), AnglesAt(*curves, x.KeyGetTime(i)));
    }
    node.ReplaceSpan(*result, {.start = GetStartTime(), .stop = GetStopTime(), .fill_empty = true});
    return true;
}

}  // namespace zntkit
