/*
 * Offers limits by channel, on top of the node's KFbxLimits objects, the evaluation record and the
 * primary pivot set. Find maps a channel to its limits; for a value outside the enumeration it
 * returns null, and its callers then do nothing or answer a fallback. Rotation is special: its
 * default, axis and type are the pre-rotation, post-rotation and order of the pivot set.
 */
#include "toolkit/scene/node/legacy_limits.h"

#include "toolkit/scene/node/node.h"

namespace zntkit {
namespace {

constexpr PivotSetId kSet = PivotSetId::kPrimary;

}  // namespace

KFbxLimits* KFbxLegacyLimits::Find(TransformChannel channel) const {
    switch (channel) {
        case TransformChannel::kTranslation: return &limits_.translation;
        case TransformChannel::kRotation: return &limits_.rotation;
        case TransformChannel::kScaling: return &limits_.scaling;
    }
    return nullptr;
}

void KFbxLegacyLimits::SetAuto(TransformChannel channel, bool automatic) {
    if (!Find(channel)) return;
    limits_.record_.Limits(channel).active = !automatic;
    if (channel == TransformChannel::kRotation && !automatic) {
        // Without this, switching the limits on would also bring the pre-rotation, post-rotation
        // and order into the node's own rotation. Going back to automatic leaves the setting on.
        limits_.GetNode().SetUseRotationSpaceForLimitOnly(kSet, true);
    }
}

bool KFbxLegacyLimits::GetAuto(TransformChannel channel) const {
    return !Find(channel) || !limits_.record_.Limits(channel).active;
}

void KFbxLegacyLimits::SetEnable(TransformChannel channel, bool enable) {
    KFbxLimits* limits = Find(channel);
    // One active side counts as enabled: with just the minimum on x active, enabling changes
    // nothing, while disabling clears all six.
    if (!limits || limits->GetAnyLimitActive() == enable) return;
    limits->SetMinActive(enable, enable, enable);
    limits->SetMaxActive(enable, enable, enable);
}

bool KFbxLegacyLimits::GetEnable(TransformChannel channel) const {
    const KFbxLimits* limits = Find(channel);
    return limits && limits->GetAnyLimitActive();
}

void KFbxLegacyLimits::SetDefault(TransformChannel channel, const KFbxVector4& value) {
    if (channel == TransformChannel::kRotation) {
        limits_.GetNode().SetPreRotation(kSet, value);
    } else if (KFbxLimits* limits = Find(channel)) {
        // The default pins the channel: a value of 5 makes the range 5 to 5, and GetDefault reads
        // the minimum back.
        limits->SetMin(value);
        limits->SetMax(value);
    }
}

KFbxVector4 KFbxLegacyLimits::GetDefault(TransformChannel channel) const {
    return channel == TransformChannel::kRotation ? limits_.GetNode().GetPreRotation(kSet) : GetMin(channel);
}

KFbxVector4 KFbxLegacyLimits::GetMin(TransformChannel channel) const {
    const KFbxLimits* limits = Find(channel);
    return limits ? limits->GetMin() : kZeroVector;
}

KFbxVector4 KFbxLegacyLimits::GetMax(TransformChannel channel) const {
    const KFbxLimits* limits = Find(channel);
    return limits ? limits->GetMax() : kZeroVector;
}

void KFbxLegacyLimits::SetMax(TransformChannel channel, const KFbxVector4& max) {
    if (KFbxLimits* limits = Find(channel)) limits->SetMax(max);
}

// Type 0 is spheric; any other number means Euler XYZ.
void KFbxLegacyLimits::SetRotationType(int type) {
    limits_.GetNode().SetRotationOrder(
        kSet, type == 0 ? NodeRotationOrder::kSphericXYZ : NodeRotationOrder::kEulerXYZ);
}

bool KFbxLegacyLimits::IsRotationTypeSpheric() const {
    return limits_.GetNode().GetRotationOrder(kSet) == NodeRotationOrder::kSphericXYZ;
}

void KFbxLegacyLimits::SetRotationAxis(const KFbxVector4& angles) {
    limits_.GetNode().SetPostRotation(kSet, angles);
}

KFbxVector4 KFbxLegacyLimits::GetRotationAxis() const {
    return limits_.GetNode().GetPostRotation(kSet);
}

}  // namespace zntkit
