// Turns a node's properties, curves, pivots, limits and ancestors into matrices.
#include <cstring>
#include <iterator>
#include <optional>

#include "toolkit/animation/curve_node.h"
#include "toolkit/animation/transform_channels.h"
#include "toolkit/core/scope_exit.h"
#include "toolkit/scene/node/transform_data.h"

namespace zntkit {
namespace {

// The member that holds each transform channel, and the data type that its property is declared with.
struct ChannelSource {
    TransformChannel channel;
    TypedProperty<KFbxDouble3> KFbxNode::*property;
    const KDataType* type;
};

// SourceOf finds a row by the channel's number, so the position of a row matters as much as its
// contents.
constexpr ChannelSource kChannelSources[] = {
    {TransformChannel::kTranslation, &KFbxNode::LclTranslation, &KDataTypeLclTranslation},
    {TransformChannel::kRotation, &KFbxNode::LclRotation, &KDataTypeLclRotation},
    {TransformChannel::kScaling, &KFbxNode::LclScaling, &KDataTypeLclScaling},
};

// One row for each channel of the table of names, of its data type and in its order, which is that of
// TransformChannel too.
constexpr bool FollowsTheTableOfNames() {
    if (std::size(kChannelSources) != kTransformChannels.size()) return false;
    for (std::size_t i = 0; i < std::size(kChannelSources); ++i) {
        const ChannelSource& source = kChannelSources[i];
        if (static_cast<std::size_t>(source.channel) != i || source.type != kTransformChannels[i].type)
            return false;
    }
    return true;
}
// Two swapped rows stop the build here. Without this, a request for the rotation would read
// another channel's property.
static_assert(FollowsTheTableOfNames());

const ChannelSource& SourceOf(TransformChannel channel) {
    return kChannelSources[static_cast<int>(channel)];
}

// The flag is read from the primary set, whichever set the request names. With it, the record
// clamps the angles in its rotation space; otherwise the value is clamped to the limits of its own
// channel.
KFbxVector4 ApplyLimits(const KFbxNodeTransformData& data, TransformChannel channel,
                        const KFbxVector4& value) {
    if (channel == TransformChannel::kRotation &&
        data.Pivots(PivotSetId::kPrimary).Read().rotation_space_for_limits_only) {
        return data.Record().ClampInRotationSpace(value);
    }
    return data.Record().Limits(channel).Clamp(value);
}

// Points X along `forward` and Y as near to `up` as it can. An axis that the two don't determine is zero.
KFbxAffineMatrix AimFrame(const KFbxVector4& forward, const KFbxVector4& up) {
    const KFbxVector4 x = KFbxVector4NormalizedXYZ(forward);
    const KFbxVector4 z = KFbxVector4NormalizedXYZ(x.CrossProduct(KFbxVector4NormalizedXYZ(up)));
    const KFbxVector4 y = KFbxVector4NormalizedXYZ(z.CrossProduct(x));
    KFbxAffineMatrix frame;
    frame[0] = {x.x, x.y, x.z, 0.0};
    frame[1] = {y.x, y.y, y.z, 0.0};
    frame[2] = {z.x, z.y, z.z, 0.0};
    return frame;
}

}  // namespace

// Copies the upper 3x3 and drops the fourth row and column, so a translation in the matrix isn't
// kept.
KFbxLinearPart::KFbxLinearPart(const KFbxAffineMatrix& matrix) {
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            rows_[r][c] = matrix[r][c];
        }
    }
}

KFbxAffineMatrix KFbxLinearPart::ToAffine() const {
    KFbxAffineMatrix matrix;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            matrix[r][c] = rows_[r][c];
        }
    }
    return matrix;
}

bool KFbxLinearPart::IsIdentity() const {
    static const KFbxLinearPart kIdentity;
    // Compares bits, not numbers: a -0.0 or a rounding error in the last bit makes the part differ
    // from the identity. That errs towards storing, so SetLinearParts loses nothing when it leaves
    // identities out.
    return std::memcmp(&rows_, &kIdentity.rows_, sizeof rows_) == 0;
}

// Missing parts stand for two identities, as SetLinearParts makes them only when one of the two
// differs.
KFbxAffineMatrix KFbxTransformCache::GlobalRotation() const {
    return linear_parts_ ? linear_parts_->rotation.ToAffine() : KFbxAffineMatrix();
}

KFbxAffineMatrix KFbxTransformCache::GlobalScaling() const {
    return linear_parts_ ? linear_parts_->scaling.ToAffine() : KFbxAffineMatrix();
}

void KFbxTransformCache::SetLinearParts(const KFbxAffineMatrix& rotation, const KFbxAffineMatrix& scaling) {
    const KFbxLinearPart global_rotation(rotation);
    const KFbxLinearPart global_scaling(scaling);
    // Parts that exist are overwritten even by two identities. Returning early then would leave
    // those of the last evaluation in place for the children to read.
    if (!linear_parts_) {
        if (global_rotation.IsIdentity() && global_scaling.IsIdentity()) return;
        linear_parts_ = std::make_unique<LinearParts>();
    }
    linear_parts_->rotation = global_rotation;
    linear_parts_->scaling = global_scaling;
}

// Clears the flags but leaves the values and the linear parts, which the next evaluation
// overwrites. The key hints start again at 0, since a place found in an earlier search needn't
// suit the curves evaluated next.
void KFbxTransformCache::Invalidate() {
    for (Channel& channel : channels) {
        channel.valid = false;
        channel.key_hint = 0;
    }
    global_valid = false;
}

// One request: at a time, from the curves and in the timed caches; without one, from the property values and
// in the default caches.
class TransformEvaluator {
public:
    // Without a time, time_ is KTime() for each request, so the time tests on the default caches
    // compare equal and the valid flags alone decide.
    explicit TransformEvaluator(std::optional<KTime> time, PivotSetId set = PivotSetId::kPrimary)
        : timed_(time.has_value()), time_(time.value_or(KTime())), set_(set) {}

    // The answer refers to the node's cache. A later evaluation of the channel at another time
    // overwrites it, so a caller that needs both values must copy the first.
    const KFbxVector4& Local(KFbxNode& node, TransformChannel channel, bool apply_limits) const {
        KFbxTransformCache::Channel& cached = CacheOf(node)[channel];
        if (cached.valid && cached.time == time_) return cached.value;

        const TypedProperty<KFbxDouble3>& property = node.*SourceOf(channel).property;
        KFbxDouble3 components = property.Get();
        // The property's value is the starting point, and it stands if no curve node is found. The
        // hint stays in the cache between calls, for the next evaluation of the same channel.
        if (timed_) {
            KFCurveNode* curves =
                KFbxNode::FindTransformChannel(node.FindCurrentPropertyChannel(property), channel);
            if (curves) curves->Evaluate(components, time_, &cached.key_hint);
        }
        const KFbxVector4 value{components[0], components[1], components[2], 0.0};
        cached.value = apply_limits ? ApplyLimits(node.data_, channel, value) : value;
        cached.time = time_;
        cached.valid = true;
        return cached.value;
    }

    void AllLocals(KFbxNode& node, bool apply_limits) const {
        for (const ChannelSource& source : kChannelSources) {
            Local(node, source.channel, apply_limits);
        }
    }

    // The plain matrix is computed and cached first. AimAtTarget then takes the position and the
    // scaling from it and replaces its rotation.
    const KFbxAffineMatrix& Global(KFbxNode& node, bool apply_target) const {
        if (!HasGlobal(node)) {
            ComputeWithAncestors(node);
            if (apply_target) AimAtTarget(node);
        }
        return CacheOf(node).global_matrix;
    }

private:
    // A node gets a default cache with the first request that has no time, even one that just asks
    // whether a matrix is cached.
    KFbxTransformCache& CacheOf(KFbxNode& node) const {
        KFbxNodeTransformData& data = node.data_;
        if (timed_) return data.timed_cache;
        if (!data.default_cache) data.default_cache = std::make_unique<KFbxTransformCache>();
        return *data.default_cache;
    }

    bool HasGlobal(KFbxNode& node) const {
        const KFbxTransformCache& cache = CacheOf(node);
        return cache.global_valid && cache.global_time == time_;
    }

    // A file chooses the depth of the tree, so this climbs and descends in loops.
    void ComputeWithAncestors(KFbxNode& node) const {
        // A link left by an earlier request that passed through this node would carry the descent
        // on below it.
        node.data_.next_to_evaluate = nullptr;
        KFbxNode* top = &node;
        KFbxNode* parent = node.GetParent();
        // Climbs to the nearest ancestor whose matrix is cached for this time, linking each node
        // passed to the one below it. With A over B over C, A cached and C asked for, B links to
        // C, and the climb stops with `top` at B and `parent` at A.
        for (; parent && !HasGlobal(*parent); parent = parent->GetParent()) {
            parent->data_.next_to_evaluate = top;
            top = parent;
        }
        // In that example, B is computed against A and then C against B: each step caches the
        // matrix that the next one reads. If the climb ran past the root, `parent` starts as null.
        for (KFbxNode* current = top; current; current = current->data_.next_to_evaluate) {
            ComputeInPivotSet(*current, parent);
            parent = current;
        }
    }

    void ComputeInPivotSet(KFbxNode& node, KFbxNode* parent) const {
        // The record mirrors the primary set between requests, so the secondary set is swapped in
        // just around the computation of each node. The guard puts the primary set back even if
        // Compute throws.
        if (set_ != PivotSetId::kSecondary) return Compute(node, parent);
        node.LoadPivotSetIntoEvaluationRecord(set_);
        const ScopeExit restore([&] { node.LoadPivotSetIntoEvaluationRecord(PivotSetId::kPrimary); });
        Compute(node, parent);
    }

    // The parent's global matrix must be in its cache.
    void Compute(KFbxNode& node, KFbxNode* parent) const {
        const KFbxVector4& translation = Local(node, TransformChannel::kTranslation, true);
        const KFbxVector4& angles = Local(node, TransformChannel::kRotation, true);
        const KFbxVector4& scaling = Local(node, TransformChannel::kScaling, true);
        // Must come before `record` is taken: Edit may give the node extras, after which Record
        // answers with another object, and an earlier reference would still read the shared
        // defaults.
        if (timed_) RefreshInheritType(node);
        const KFbxTransformEvaluationRecord& record = node.data_.Record();

        const KFbxAffineMatrix rotation = record.LocalRotation(angles);
        // Still in the parent's space; the branch for a parent takes it into global space.
        KFbxVector4 position = KgeComputePivotOffset(record, rotation, scaling) + translation;
        KFbxTransformCache& cache = CacheOf(node);
        KFbxAffineMatrix global_rotation = rotation;
        KFbxAffineMatrix global_scaling;
        if (parent) {
            // Rotation and scaling come down separately, since the inherit type decides how the
            // parent's scaling combines with the node's rotation. The position goes through the
            // parent's whole matrix under each type.
            const KFbxTransformCache& above = CacheOf(*parent);
            KgeAffineMultiply3x3(global_rotation, above.GlobalRotation(), rotation);
            global_scaling =
                KgeComputeGlobalScaling(record.inherit_type, scaling, rotation, above.GlobalScaling(),
                                        ScalingToDivideOut(record.inherit_type, *parent));
            position = above.global_matrix.MultT(position);
        } else {
            // With no parent, the local values are global already: a scaling of (2, 3, 4) becomes
            // the diagonal of the matrix.
            for (int axis = 0; axis < 3; ++axis) {
                global_scaling[axis][axis] = scaling[axis];
            }
        }
        // The parts are kept beside the composed matrix because a child's Compute needs rotation
        // and scaling apart.
        cache.SetLinearParts(global_rotation, global_scaling);
        cache.global_matrix =
            KgeComposeTransformByMode(record.inherit_type, position, global_rotation, global_scaling);
        cache.global_time = time_;
        cache.global_valid = true;
    }

    // Takes over a type that was set through the property itself. Comparing first spares a node
    // whose type hasn't changed from being given extras.
    static void RefreshInheritType(KFbxNode& node) {
        const TransformInheritType type = node.InheritType.Get();
        if (type != node.data_.Record().inherit_type) node.data_.Edit(node).record.inherit_type = type;
    }

    // Only kRrs asks for the parent's own local scaling. Both answers outlive the call, as they
    // must when a reference is returned.
    const KFbxVector4& ScalingToDivideOut(TransformInheritType type, KFbxNode& parent) const {
        return type == TransformInheritType::kRrs ? Local(parent, TransformChannel::kScaling, true)
                                                  : kUnitScaling;
    }

    // Targets are evaluated without their own aim, and this node is cached by now, so no arrangement of
    // targets leads back here.
    void AimAtTarget(KFbxNode& node) const {
        KFbxNode* target = node.GetTarget();
        if (!target) return;

        KFbxTransformCache& cache = CacheOf(node);
        // Copied, because the matrix it comes from is replaced below. Aiming turns the node but
        // doesn't move it.
        const KFbxVector4 position = cache.global_matrix.GetT();
        // A node at (1, 0, 0) with its target at (4, 0, 0) gets forward (3, 0, 0); with the
        // default up, the frame is then the identity.
        const KFbxVector4 forward = Global(*target, false).GetT() - position;
        KFbxNode* up_target = node.GetTargetUp();
        const KFbxVector4 up =
            up_target ? Global(*up_target, false).GetT() - position : KFbxVector4(0.0, 1.0, 0.0);

        const KFbxNodeTransformData::Extras* extras = node.data_.Find();
        const KFbxVector4 post = extras ? extras->post_target_rotation : KFbxVector4();
        KFbxAffineMatrix rotation;
        KFbxGeneralMatrixSetEulerXYZ(rotation, post.x, post.y, post.z);
        // As with parent and child in Compute, the outer rotation is the first operand, so the
        // post-target rotation acts within the aimed frame.
        KgeAffineMultiply3x3(rotation, AimFrame(forward, up), rotation);
        const KFbxAffineMatrix scaling = cache.GlobalScaling();
        // Children read the linear parts, so these have to be replaced along with the matrix for
        // the aim to reach them.
        cache.SetLinearParts(rotation, scaling);
        cache.global_matrix =
            KgeComposeTransformByMode(node.data_.Record().inherit_type, position, rotation, scaling);
    }

    bool timed_;
    KTime time_;
    PivotSetId set_;
};

// The curve node given may be the channel itself or one above it, so it is tested before its
// descendants are searched. Null in gives null out, which Local takes to mean that there is
// nothing to evaluate.
KFCurveNode* KFbxNode::FindTransformChannel(KFCurveNode* property_curves, TransformChannel channel) {
    const std::string_view name = kTransformChannels[static_cast<int>(channel)].channel;
    if (!property_curves || property_curves->AnswersTo(name)) return property_curves;
    return property_curves->FindRecursive(name);
}

// A new value for one of the three properties drops that channel and the global matrix from the
// timed cache; the other channels and the key hints stay. The base class hears of the event in any
// case, and its answer is returned.
bool KFbxNode::PropertyNotify(PropertyEvent event, const KFbxPropertyHandle& property) {
    if (event == PropertyEvent::kSet) {
        for (const ChannelSource& source : kChannelSources) {
            if (property != this->*source.property) continue;
            data_.timed_cache[source.channel].valid = false;
            data_.timed_cache.global_valid = false;
        }
    }
    return KFbxTakeNodeContainer::PropertyNotify(event, property);
}

// The evaluator is a temporary, but the answer lies in the node's cache and so outlives it.
const KFbxVector4& KFbxNode::EvaluateLocalTranslation(KTime time, bool apply_limits) {
    return TransformEvaluator(time).Local(*this, TransformChannel::kTranslation, apply_limits);
}

const KFbxVector4& KFbxNode::EvaluateLocalRotation(KTime time, bool apply_limits) {
    return TransformEvaluator(time).Local(*this, TransformChannel::kRotation, apply_limits);
}

const KFbxVector4& KFbxNode::EvaluateLocalScaling(KTime time, bool apply_limits) {
    return TransformEvaluator(time).Local(*this, TransformChannel::kScaling, apply_limits);
}

// Returns nothing: it fills the cached channels, so that later requests for one of them at this
// time find it ready.
void KFbxNode::EvaluateLocalTransforms(KTime time, bool apply_limits) {
    TransformEvaluator(time).AllLocals(*this, apply_limits);
}

const KFbxAffineMatrix& KFbxNode::EvaluateGlobalTransform(KTime time, PivotSetId set, bool apply_target) {
    return TransformEvaluator(time, set).Global(*this, apply_target);
}

// Reads the property without its curves. The default cache is separate, so the result of the last
// timed request stays in place.
const KFbxVector4& KFbxNode::GetDefaultLocalTranslation(bool apply_limits) {
    return TransformEvaluator(std::nullopt).Local(*this, TransformChannel::kTranslation, apply_limits);
}

const KFbxVector4& KFbxNode::GetDefaultLocalRotation(bool apply_limits) {
    return TransformEvaluator(std::nullopt).Local(*this, TransformChannel::kRotation, apply_limits);
}

const KFbxVector4& KFbxNode::GetDefaultLocalScaling(bool apply_limits) {
    return TransformEvaluator(std::nullopt).Local(*this, TransformChannel::kScaling, apply_limits);
}

void KFbxNode::EvaluateDefaultLocalTransforms(bool apply_limits) {
    TransformEvaluator(std::nullopt).AllLocals(*this, apply_limits);
}

// Ancestors and targets are evaluated without a time too, since one evaluator serves the whole
// request.
const KFbxAffineMatrix& KFbxNode::EvaluateDefaultGlobalTransform(PivotSetId set, bool apply_target) {
    return TransformEvaluator(std::nullopt, set).Global(*this, apply_target);
}

}  // namespace zntkit
