// Pasting the keys of one channel tree over a span of another.
#include <algorithm>
#include <cmath>

#include "toolkit/animation/curve_node.h"
#include "toolkit/animation/euler_continuity.h"

namespace zntkit {
namespace {

// Null when the node has no child `i` or that child has no curve, so callers must test the result.
KFCurve* ComponentCurve(const KFCurveNode& node, int i) {
    return node.Get(i) ? node.Get(i)->GetCurve() : nullptr;
}

template <typename Values>
Values CurveValuesAt(const KFCurveNode& node, KTime time) {
    Values values{};
    node.GetCurveValues(values, time);
    return values;
}

float QuaternionLengthAt(const KFCurveNode& node, KTime time) {
    const auto q = CurveValuesAt<KFbxDouble4>(node, time);
    return static_cast<float>(std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]));
}

// Each component is pasted from the source and scaled by the length the target's quaternion had at
// the two ends. Both lengths are read before the loop, because pasting the first component already
// changes what the target evaluates to. Trees with different child counts are left alone.
void ReplaceQuaternions(KFCurveNode& target, const KFCurveNode& source, const KFCurveSpan& span) {
    if (target.GetCount() != source.GetCount()) return;
    const float start_length = QuaternionLengthAt(target, span.start + span.offset);
    const float stop_length = QuaternionLengthAt(target, span.stop + span.offset);
    for (int i = 0; i < target.GetCount(); ++i) {
        KFCurve* to = ComponentCurve(target, i);
        const KFCurve* from = ComponentCurve(source, i);
        if (to && from) to->ReplaceWithScale(*from, span, start_length, stop_length);
    }
}

// All the offsets are worked out before any curve changes. Unless target and source both have all
// three curves, nothing is pasted.
void ReplaceEulerAngles(KFCurveNode& target, const KFCurveNode& source, const KFCurveSpan& span) {
    const KTime start = span.start + span.offset;
    const KTime stop = span.stop + span.offset;
    bool has_earlier_keys = false;
    for (int i = 0; i < 3; ++i) {
        if (!ComponentCurve(target, i) || !ComponentCurve(source, i)) return;
        has_earlier_keys |= ComponentCurve(target, i)->KeyFind(start) > 0.0;
    }

    // The pasted keys follow on from the keys before them, and the keys after them from the pasted ones.
    const int middle = GetEulerAxes(target.GetRotationOrder()).second;
    KFbxDouble3 pasted_offset{};
    // With no earlier keys there is nothing to follow on from, so the pasted offsets stay zero and
    // nothing is flipped.
    const bool flip_pasted =
        has_earlier_keys &&
        KFCurveNodeContinuityOffset(target, pasted_offset, CurveValuesAt<KFbxDouble3>(source, span.start),
                                    CurveValuesAt<KFbxDouble3>(target, start));
    // Repeats on the source's last angles what the paste will do to its keys, negating before
    // adding. A middle angle of 30 with a flip and an offset of 180 ends at -30 + 180 = 150.
    auto pasted_end = CurveValuesAt<KFbxDouble3>(source, span.stop);
    if (flip_pasted) pasted_end[middle] *= -1.0;
    for (int i = 0; i < 3; ++i) {
        pasted_end[i] += pasted_offset[i];
    }
    KFbxDouble3 after_offset{};
    const bool flip_after = KFCurveNodeContinuityOffset(target, after_offset,
                                                        CurveValuesAt<KFbxDouble3>(target, stop), pasted_end);

    for (int i = 0; i < 3; ++i) {
        ComponentCurve(target, i)->ReplaceWithOffset(*ComponentCurve(source, i), span,
                                                     {float(pasted_offset[i]), flip_pasted && i == middle},
                                                     {float(after_offset[i]), flip_after && i == middle});
    }
}

}  // namespace

// Quaternion and Euler nodes are pasted as a whole, since their components depend on one another.
// Other nodes paste their own curve, then pair their children by position. If the child counts
// differ, the node's own curve has still been pasted.
void KFCurveNode::ReplaceSpan(const KFCurveNode& source, const KFCurveSpan& span) {
    if (layer_type_ == KFCurveNodeLayerType::kQuaternion) return ReplaceQuaternions(*this, source, span);
    if (layer_type_ == KFCurveNodeLayerType::kEulerRotation) return ReplaceEulerAngles(*this, source, span);
    if (curve_ && source.curve_) curve_->Replace(*source.curve_, span);
    if (GetCount() != source.GetCount()) return;
    for (int i = 0; i < GetCount(); ++i) {
        children_[i]->ReplaceSpan(*source.children_[i], span);
    }
}

}  // namespace zntkit
