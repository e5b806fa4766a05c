// A node's pivot sets and limits, and how they reach its evaluation record.
#include <type_traits>

#include "toolkit/animation/curve_node.h"
#include "toolkit/scene/node/transform_data.h"

namespace zntkit {
namespace {

struct PivotProperty {
    TypedProperty<KFbxDouble3> KFbxNode::*property;
    KFbxVector4 KFbxNodePivotSet::*field;
};

constexpr PivotProperty kPivotProperties[] = {
    {&KFbxNode::RotationOffset, &KFbxNodePivotSet::rotation_offset},
    {&KFbxNode::RotationPivot, &KFbxNodePivotSet::rotation_pivot},
    {&KFbxNode::PreRotation, &KFbxNodePivotSet::pre_rotation},
    {&KFbxNode::PostRotation, &KFbxNodePivotSet::post_rotation},
    {&KFbxNode::ScalingOffset, &KFbxNodePivotSet::scaling_offset},
    {&KFbxNode::ScalingPivot, &KFbxNodePivotSet::scaling_pivot},
    {&KFbxNode::GeometricTranslation, &KFbxNodePivotSet::geometric_translation},
    {&KFbxNode::GeometricRotation, &KFbxNodePivotSet::geometric_rotation},
    {&KFbxNode::GeometricScaling, &KFbxNodePivotSet::geometric_scaling},
};

template <class T>
bool IsDefault(T KFbxNodePivotSet::*field, const T& value) {
    if constexpr (std::is_same_v<T, KFbxVector4>) {
        return KFbxVector4EqualXYZ(value, kDefaultPivotSet.*field);
    } else {
        return value == kDefaultPivotSet.*field;
    }
}

KFbxNodePivotSet ReadPivots(const KFbxNode& node) {
    KFbxNodePivotSet pivots;
    for (const auto& [property, field] : kPivotProperties) {
        pivots.*field = KFbxVector4((node.*property).Get());
    }
    pivots.rotation_order = node.RotationOrder.Get();
    pivots.rotation_space_for_limits_only = node.RotationSpaceForLimitOnly.Get();
    pivots.quaternion_interpolation = node.QuaternionInterpolate.Get();
    return pivots;
}

// The flag that reserves the rotation space for the limits doesn't count: alone, it has no space to reserve.
bool HasAnyPivot(const KFbxNodePivotSet& pivots) {
    for (const auto& [property, field] : kPivotProperties) {
        if (!IsDefault(field, pivots.*field)) return true;
    }
    return pivots.rotation_order != NodeRotationOrder::kEulerXYZ || pivots.quaternion_interpolation;
}

KFbxLimitValues ReadLimits(const KFbxNode::LimitProperties& properties) {
    KFbxLimitValues limits;
    limits.active = properties.active.Get();
    limits.min = properties.min.Get();
    limits.max = properties.max.Get();
    for (int axis = 0; axis < 3; ++axis) {
        limits.min_active[axis] = properties.min_active[axis].Get();
        limits.max_active[axis] = properties.max_active[axis].Get();
    }
    return limits;
}

}  // namespace

void KFbxNode::SetInheritType(TransformInheritType type) {
    InheritType.Set(type);
    data_->record.inherit_type = type;
}

void KFbxNode::SetRotationActive(bool active) {
    data_->limits.SetRotationActive(active);
    SetRotationActiveProperty(active);
}

KFbxTransformLimits& KFbxNode::GetLimits() {
    return data_->limits;
}

const KFbxNodePivotSet& KFbxNode::Pivots(PivotSetId set) const {
    return data_->Pivots(set).Read();
}

template <class T>
void KFbxNode::SetPivotValue(PivotSetId set, T KFbxNodePivotSet::*field, const T& value) {
    KFbxNodeTransformData::PivotSlot& slot = data_->Pivots(set);
    if (!slot.storage && IsDefault(field, value)) return;
    slot.Write().*field = value;
    if (set == PivotSetId::kPrimary) LoadPivotSetIntoEvaluationRecord(set);
}

void KFbxNode::SetRotationOffset(PivotSetId set, const KFbxVector4& offset) {
    SetPivotValue(set, &KFbxNodePivotSet::rotation_offset, offset);
}

void KFbxNode::SetRotationPivot(PivotSetId set, const KFbxVector4& pivot) {
    SetPivotValue(set, &KFbxNodePivotSet::rotation_pivot, pivot);
}

void KFbxNode::SetPreRotation(PivotSetId set, const KFbxVector4& angles) {
    SetPivotValue(set, &KFbxNodePivotSet::pre_rotation, angles);
}

void KFbxNode::SetPostRotation(PivotSetId set, const KFbxVector4& angles) {
    SetPivotValue(set, &KFbxNodePivotSet::post_rotation, angles);
}

void KFbxNode::SetScalingOffset(PivotSetId set, const KFbxVector4& offset) {
    SetPivotValue(set, &KFbxNodePivotSet::scaling_offset, offset);
}

void KFbxNode::SetScalingPivot(PivotSetId set, const KFbxVector4& pivot) {
    SetPivotValue(set, &KFbxNodePivotSet::scaling_pivot, pivot);
}

void KFbxNode::SetGeometricTranslation(PivotSetId set, const KFbxVector4& translation) {
    SetPivotValue(set, &KFbxNodePivotSet::geometric_translation, translation);
}

void KFbxNode::SetGeometricRotation(PivotSetId set, const KFbxVector4& angles) {
    SetPivotValue(set, &KFbxNodePivotSet::geometric_rotation, angles);
}

void KFbxNode::SetGeometricScaling(PivotSetId set, const KFbxVector4& scaling) {
    SetPivotValue(set, &KFbxNodePivotSet::geometric_scaling, scaling);
}

void KFbxNode::SetRotationOrder(PivotSetId set, NodeRotationOrder order) {
    SetPivotValue(set, &KFbxNodePivotSet::rotation_order, order);
}

void KFbxNode::SetUseRotationSpaceForLimitOnly(PivotSetId set, bool limits_only) {
    SetPivotValue(set, &KFbxNodePivotSet::rotation_space_for_limits_only, limits_only);
}

void KFbxNode::SetQuaternionInterpolation(PivotSetId set, bool interpolate) {
    SetPivotValue(set, &KFbxNodePivotSet::quaternion_interpolation, interpolate);
}

void KFbxNode::SetPivotState(PivotSetId set, PivotState state) {
    data_->Pivots(set).state = state;
}

PivotState KFbxNode::GetPivotState(PivotSetId set) const {
    return data_->Pivots(set).state;
}

void KFbxNode::LoadPivotSetIntoEvaluationRecord(PivotSetId set) {
    data_->record.LoadPivotSet(Pivots(set));
}

void KFbxNode::ResetTransformData() {
    for (KFbxNodeTransformData::PivotSlot& slot : data_->pivot_sets) {
        slot.ResetValues();
        slot.state = PivotState::kDisabled;
    }
    LoadPivotSetIntoEvaluationRecord(PivotSetId::kPrimary);
}

void KFbxNode::UpdatePivotsFromProperties() {
    const KFbxNodePivotSet pivots = ReadPivots(*this);
    if (HasAnyPivot(pivots)) {
        data_->Pivots(PivotSetId::kPrimary).Write() = pivots;
        data_->Pivots(PivotSetId::kSecondary).ResetValues();
        LoadPivotSetIntoEvaluationRecord(PivotSetId::kPrimary);
    }

    data_->record.Limits(TransformChannel::kTranslation) = ReadLimits(TranslationLimits);
    data_->record.Limits(TransformChannel::kRotation) = ReadLimits(RotationLimits);
    data_->record.Limits(TransformChannel::kScaling) = ReadLimits(ScalingLimits);

    if (!pivots.quaternion_interpolation) return;
    for (int take = 0; take < GetTakeNodeCount(); ++take) {
        KFCurveNode* curves = LclRotation.GetKFCurveNode(false, GetTakeNodeName(take));
        if (KFCurveNode* rotation = FindTransformChannel(curves, TransformChannel::kRotation)) {
            rotation->SetQuaternionInterpolation(true);
        }
    }
}

// Both sets are copied whole. A copy of only some of their vectors would lose the geometric offset that
// places a mesh, and the next setter would reload the record without scaling offset and rotation order.
void KFbxNode::CopyTransformData(const KFbxNode& other) {
    for (const PivotSetId set : {PivotSetId::kPrimary, PivotSetId::kSecondary}) {
        const KFbxNodeTransformData::PivotSlot& source = other.data_->Pivots(set);
        KFbxNodeTransformData::PivotSlot& slot = data_->Pivots(set);
        if (source.storage || slot.storage) slot.Write() = source.Read();
        slot.state = source.state;
    }
    data_->limits.CopyFrom(other.data_->limits);
    LoadPivotSetIntoEvaluationRecord(PivotSetId::kPrimary);

    data_->timed_cache.Invalidate();
    if (data_->default_cache) data_->default_cache->Invalidate();
}

}  // namespace zntkit
