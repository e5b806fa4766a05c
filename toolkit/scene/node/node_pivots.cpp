// A node's pivot sets and limits, and how they reach its evaluation record.
#include <bit>
#include <cstdint>
#include <iterator>
#include <type_traits>
#include <utility>

#include "toolkit/animation/curve_node.h"
#include "toolkit/core/lasting.h"
#include "toolkit/scene/node/transform_data.h"

namespace zntkit {
namespace {

struct PivotProperty {
    TypedProperty<KFbxDouble3> (KFbxNode::*property)() const;
    KFbxVector4 KFbxNodePivotSet::*field;
};

// ReadPivots and HasAnyPivot both go through this table, so a vector missing here would be neither
// read from its property nor noticed as set.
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
        // A vector that differs from the default in its fourth component alone still counts as the
        // default.
        return KFbxVector4EqualXYZ(value, kDefaultPivotSet.*field);
    } else {
        return value == kDefaultPivotSet.*field;
    }
}

KFbxNodePivotSet ReadPivots(const KFbxNode& node) {
    KFbxNodePivotSet pivots;
    for (const auto& [property, field] : kPivotProperties) {
        pivots.*field = KFbxVector4((node.*property)().Get());
    }
    // These aren't vectors, so they have no row in the table and are read by name.
    pivots.rotation_order = node.RotationOrder().Get();
    pivots.rotation_space_for_limits_only = node.RotationSpaceForLimitOnly().Get();
    pivots.quaternion_interpolation = node.QuaternionInterpolate().Get();
    return pivots;
}

// The flag that reserves the rotation space for the limits doesn't count: alone, it has no space to reserve.
bool HasAnyPivot(const KFbxNodePivotSet& pivots) {
    for (const auto& [property, field] : kPivotProperties) {
        if (!IsDefault(field, pivots.*field)) return true;
    }
    return pivots.rotation_order != NodeRotationOrder::kEulerXYZ || pivots.quaternion_interpolation;
}

bool SameBits(double a, double b) {
    // Unlike ==, this tells 0.0 from -0.0 and finds a NaN equal to itself when the bits match.
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

bool SameBits(const KFbxDouble3& a, const KFbxDouble3& b) {
    return SameBits(a[0], b[0]) && SameBits(a[1], b[1]) && SameBits(a[2], b[2]);
}

// Exactly equal, down to the sign of a zero, so that leaving the record alone can't change what it reads.
bool SameLimits(const KFbxLimitValues& a, const KFbxLimitValues& b) {
    return a.active == b.active && a.min_active == b.min_active && a.max_active == b.max_active &&
           SameBits(a.min, b.min) && SameBits(a.max, b.max);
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

// What a node without extras reads: the record's own defaults, or the same with the limits that properties
// holding their defaults give, which differ in the minimum scaling alone.
const KFbxTransformEvaluationRecord& DefaultRecord(bool default_limits_read) {
    static const KFbxTransformEvaluationRecord kUnread;
    static const KFbxTransformEvaluationRecord kRead = [] {
        KFbxTransformEvaluationRecord record;
        record.scaling_limits.min = {0.0, 0.0, 0.0};
        return record;
    }();
    return default_limits_read ? kRead : kUnread;
}

}  // namespace

const KFbxTransformEvaluationRecord& KFbxNodeTransformData::Record() const {
    // The answer is a shared constant until the node has extras, and its own record afterwards. A
    // reference taken before an Edit may therefore not be the node's record after it.
    return extras ? extras->record : DefaultRecord(default_limits_read);
}

const KFbxNodeTransformData::PivotSlot& KFbxNodeTransformData::Pivots(PivotSetId set) const {
    static const Lasting<PivotSlot> kDefaultSlot;
    // While there are no extras, both sets answer with the same default slot.
    return extras ? extras->pivot_sets[set == PivotSetId::kSecondary ? 1 : 0] : *kDefaultSlot;
}

void KFbxNode::SetInheritType(TransformInheritType type) {
    InheritType.Set(type);
    // Evaluation without a time takes the type from the record and not from the property, so the
    // record is kept in step here. Comparing first leaves a node on the shared defaults if the
    // type doesn't change.
    if (type != data_.Record().inherit_type) data_.Edit(*this).record.inherit_type = type;
}

void KFbxNode::SetRotationActive(bool active) {
    // The record is edited only for a change, so that setting the current state makes no extras.
    // The property is set either way.
    if (active != data_.Record().rotation_space.limits.active)
        data_.Edit(*this).limits.SetRotationActive(active);
    SetRotationActiveProperty(active);
}

// Callers may write through the answer, so it makes the extras.
KFbxTransformLimits& KFbxNode::GetLimits() {
    return data_.Edit(*this).limits;
}

const KFbxNodePivotSet& KFbxNode::Pivots(PivotSetId set) const {
    return data_.Pivots(set).Read();
}

// The setters for single pivot values end here. They just name the field; this decides whether
// storage is needed and whether the record has to follow.
template <class T>
void KFbxNode::SetPivotValue(PivotSetId set, T KFbxNodePivotSet::*field, const T& value) {
    // Without storage the slot reads as the default already, so there is nothing to write. Once
    // there is storage, a default has to be written too: after a pivot was set to (1, 0, 0),
    // setting it back to its default gets past this line and replaces the 1.
    if (!data_.Pivots(set).storage && IsDefault(field, value)) return;
    data_.EditPivots(*this, set).Write().*field = value;
    // The record mirrors the primary set. The evaluator loads the secondary one itself, and just
    // for the time of a request for it.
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
    // The state lies beside the values in the slot, so a change of it doesn't reload the record.
    if (state != GetPivotState(set)) data_.EditPivots(*this, set).state = state;
}

PivotState KFbxNode::GetPivotState(PivotSetId set) const {
    return data_.Pivots(set).state;
}

// Without extras the record mirrors the defaults of both sets already.
void KFbxNode::LoadPivotSetIntoEvaluationRecord(PivotSetId set) {
    if (data_.extras) data_.extras->record.LoadPivotSet(Pivots(set));
}

void KFbxNode::ResetTransformData() {
    // Without extras the pivots read as defaults already. With them, the extras stay and their
    // pivot slots are cleared; resetting the limits is no part of this.
    if (!data_.extras) return;
    for (KFbxNodeTransformData::PivotSlot& slot : data_.extras->pivot_sets) {
        slot.ResetValues();
        slot.state = PivotState::kDisabled;
    }
    // The record holds its own copy of the primary values, so without this it would go on
    // evaluating with the old pivots.
    LoadPivotSetIntoEvaluationRecord(PivotSetId::kPrimary);
}

void KFbxNode::UpdatePivotsFromProperties() {
    const KFbxNodePivotSet pivots = ReadPivots(*this);
    // A node whose pivot properties hold their defaults gets no extras from this step.
    if (HasAnyPivot(pivots)) {
        data_.EditPivots(*this, PivotSetId::kPrimary).Write() = pivots;
        // The properties describe one set, which goes to the primary slot; the secondary one
        // returns to its defaults.
        data_.EditPivots(*this, PivotSetId::kSecondary).ResetValues();
        LoadPivotSetIntoEvaluationRecord(PivotSetId::kPrimary);
    }

    constexpr std::pair<TransformChannel, LimitProperties (KFbxNode::*)() const> kLimitSources[] = {
        {TransformChannel::kTranslation, &KFbxNode::TranslationLimits},
        {TransformChannel::kRotation, &KFbxNode::RotationLimits},
        {TransformChannel::kScaling, &KFbxNode::ScalingLimits},
    };
    KFbxLimitValues limits[std::size(kLimitSources)];
    // Tested after the pivots, which may just have given the node extras. The shared defaults
    // serve only a node without them; otherwise the limits have to be written to its own record.
    bool defaults = !data_.extras;
    for (const auto& [channel, properties] : kLimitSources) {
        KFbxLimitValues& read = limits[static_cast<int>(channel)];
        // Read even once `defaults` is false, because the second loop stores the limits of each
        // channel.
        read = ReadLimits((this->*properties)());
        defaults = defaults && SameLimits(read, DefaultRecord(true).Limits(channel));
    }
    if (defaults) {
        // The limits match the shared record whose minimum scaling is zero, so a flag selects that
        // record and nothing is allocated.
        data_.default_limits_read = true;
    } else {
        KFbxTransformEvaluationRecord& record = data_.Edit(*this).record;
        for (const auto& [channel, properties] : kLimitSources) {
            record.Limits(channel) = limits[static_cast<int>(channel)];
        }
    }

    // The rest concerns the curves: the setting is passed on to the rotation curves of each take,
    // and a take without such curves is passed over.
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
    // If neither node has extras, both read shared defaults, and the flag that picks one of the
    // two default records is all there is to copy.
    if (data_.extras || other.data_.extras) {
        for (const PivotSetId set : {PivotSetId::kPrimary, PivotSetId::kSecondary}) {
            const KFbxNodeTransformData::PivotSlot& source = other.data_.Pivots(set);
            // This also gives the node its extras if it had none, which the assignment to the
            // record after the loop depends on.
            KFbxNodeTransformData::PivotSlot& slot = data_.EditPivots(*this, set);
            // Storage on either side calls for a write: if only this slot has some, its old values
            // must give way to the source's defaults. If neither has, both read the defaults
            // already.
            if (source.storage || slot.storage) slot.Write() = source.Read();
            slot.state = source.state;
        }
        // Carries over the limits and the inherit type along with the rest. The pivots are then
        // loaded from the primary set just copied, so that the record agrees with this node's own
        // slot.
        data_.extras->record = other.data_.Record();
        LoadPivotSetIntoEvaluationRecord(PivotSetId::kPrimary);
    } else {
        data_.default_limits_read = other.data_.default_limits_read;
    }

    // The cached values and matrices were computed from the data replaced above, so both caches
    // must compute afresh. The default one may not have been made yet.
    data_.timed_cache.Invalidate();
    if (data_.default_cache) data_.default_cache->Invalidate();
}

}  // namespace zntkit
