/*
 * Rewrites the keys of an Euler rotation channel so that successive triples of angles don't jump.
 * The work is done in the overload for nodes: the one for three curves wraps them in a temporary
 * channel and calls it. That overload stores the channel's rotation order in the options,
 * synchronizes the keys on a clone, lets UnrollKeys change them there, and then puts the span back
 * into the node.
 */
#include "toolkit/animation/filters/unroll.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "toolkit/animation/euler_continuity.h"
#include "toolkit/animation/filters/borrowed_rotation_channel.h"
#include "toolkit/animation/filters/key_sync.h"
#include "toolkit/animation/filters/key_writing.h"

namespace zntkit {
namespace {

constexpr const char* kErrorMessages[] = {"No key", "Left unchanged", "Need rotation curvenode",
                                          "Unexepected"};
constexpr char kNotRotationText[] = "Unroll Filter, Works only on rotation CurveNodes.";
constexpr char kNoKeyText[] = "Unroll Filter, No key to be filtered.";

using ComponentCurves = std::array<KFCurve*, 3>;

std::optional<ComponentCurves> GetEulerCurves(const KFCurveNode& node) {
    // The count is tested before any child is fetched, since the next line dereferences all three.
    if (node.GetLayerType() != KFCurveNodeLayerType::kEulerRotation || node.GetCount() != 3)
        return std::nullopt;
    const ComponentCurves curves{node.Get(0)->GetCurve(), node.Get(1)->GetCurve(), node.Get(2)->GetCurve()};
    if (!curves[0] || !curves[1] || !curves[2]) return std::nullopt;
    return curves;
}

// Near 1 when the angles change as much as the orientation does; near 0 when they leap for a slight turn.
double StepQuality(const KFbxDouble3& from, const KFbxDouble3& to) {
    constexpr double kQualityOfNoStep = 100.0;
    const KFbxVector4 change = KFbxVector4(to) - KFbxVector4(from);
    const double squared_change = change.DotProduct(change);
    // Written as a negated test so that a NaN change also counts as no step.
    if (!(squared_change > std::numeric_limits<double>::epsilon())) return kQualityOfNoStep;

    KgeMatrix before, after, turn;
    KFbxGeneralMatrixSetEulerXYZ(before, from[0], from[1], from[2]);
    KFbxGeneralMatrixSetEulerXYZ(after, to[0], to[1], to[2]);
    KgeQuaternion q;
    KgeMatrixToQuaternion(q, KgeAffineMultiply3x3Transposed(turn, before, after));
    // Rounding can push w just above 1, where acos gives NaN. A step from (0, 0, 0) to (0, 0, 10)
    // turns by 10 degrees and yields 100 / 100 = 1; one to (180, 180, 180) ends in the same
    // orientation and yields about 0.
    const double angle = 2.0 * std::acos(std::min(q.w, 1.0)) * kRadiansToDegrees;
    return angle * angle / squared_change;
}

}  // namespace

KFCurveFilterUnroll::KFCurveFilterUnroll() : TypedCurveFilter("Unroll Filter", kErrorMessages) {}

void KFCurveFilterUnroll::Reset() {
    // This also forgets the stored rotation order, so loose curves are taken as X, Y, Z until
    // another channel is filtered.
    options_ = {};
    KFCurveFilter::Reset();
}

bool KFCurveFilterUnroll::Apply(KFCurve&) {
    return Decline(Code::kNeedRotationNode, kNotRotationText);
}

bool KFCurveFilterUnroll::Apply(std::span<KFCurve* const> curves) {
    if (curves.size() != 3) return Decline(Code::kNeedRotationNode, kNotRotationText);
    const BorrowedRotationChannel channel(curves.first<3>(), options_.order);
    return Apply(channel.GetNode(), true);
}

bool KFCurveFilterUnroll::Apply(KFCurveNode& node, bool) {
    if (!GetEulerCurves(node)) return Decline(Code::kNeedRotationNode, kNotRotationText);
    options_.order = node.GetRotationOrder();
    if (node.KeyGetCount() == 0) return Decline(Code::kNoKey, kNoKeyText);

    const auto copy = node.CloneWithCurves();
    const ComponentCurves curves = *GetEulerCurves(*copy);
    KFCurveSynchronizeKeys(curves, GetSpan());
    // The node can have keys while its first curve is still empty, and that curve supplies the
    // indices below.
    if (curves[0]->KeyGetCount() == 0) return Decline(Code::kNoKey, kNoKeyText);

    const int first = GetStartKey(*curves[0]);
    const int last = GetStopKey(*curves[0]);
    // With fewer than two keys in the span the node stays untouched, yet the answer is true.
    if (first < last) {
        UnrollKeys(curves, first, last);
        node.ReplaceSpan(*copy, {.start = GetStartTime(), .stop = GetStopTime(), .fill_empty = true});
    }
    return true;
}

// The indices are those of the first curve. The others may have more or fewer keys before the span, so theirs
// are matched by time.
void KFCurveFilterUnroll::UnrollKeys(std::span<KFCurve* const, 3> curves, int first, int last) const {
    KFbxDouble3 reference{};
    for (int i = first; i <= last; ++i) {
        const KTime time = curves[0]->KeyGetTime(i);
        KFbxDouble3 angles{curves[0]->KeyGetValue(i), curves[1]->Evaluate(time), curves[2]->Evaluate(time)};
        // When earlier keys lie outside the span, the first triple is its own reference, so it
        // stays in line with them. Without any, the reference is zero and the first triple is
        // brought near that.
        if (i == first && first > 0) reference = angles;
        KFCurveNodeUnrollEuler(angles, angles, reference, options_.order);
        for (int axis = 0; axis < 3; ++axis) {
            if (const std::optional<int> key = FindKeyAt(*curves[axis], time)) {
                curves[axis]->KeySetValue(*key, static_cast<float>(angles[axis]));
            }
        }
        // A rejected triple is still written, but the next one is compared with the last accepted
        // one. With a threshold of 0.25, a quality of 0.1 leaves the reference where it was.
        if (!options_.quality_test || StepQuality(reference, angles) >= options_.quality_threshold) {
            reference = angles;
        }
    }
}

}  // namespace zntkit
