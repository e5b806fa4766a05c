/*
 * Changes the animation of a take once it is in memory: ApplyTakeOffset moves its keys in time,
 * and MergeLayerAndTimeWarp flattens layers and time warps into plain curves. Both walk trees of
 * channels recursively. The merge hands each time warp down to the children and draws on an
 * allowance of samples shared by the whole walk, so that channels visited early leave less for
 * later ones. A channel whose charge is refused is not baked or merged.
 */
#include "toolkit/readers/fbx/common/take_filters.h"

#include "toolkit/animation/curve_math.h"
#include "toolkit/animation/filters/constant_key_reducer.h"
#include "toolkit/animation/filters/rotation_filter.h"
#include "toolkit/animation/filters/time_shift_and_scale.h"
#include "toolkit/animation/layers.h"
#include "toolkit/animation/take_node_container.h"
#include "toolkit/scene/document/scene.h"

namespace zntkit::fbx {
namespace {

// The channel trees that the scene's members have in a take.
std::vector<KFCurveNode*> GatherChannels(const KFbxScene& scene, std::string_view take_name) {
    std::vector<KFCurveNode*> roots;
    for (KFbxTakeNodeContainer* member : scene.Sources<KFbxTakeNodeContainer>()) {
        for (int i = 0; i < member->GetTakeNodeCount(); ++i) {
            if (member->GetTakeNodeName(i) != take_name) continue;
            if (KFCurveNode* root = member->GetTakeNode(i)->FindKFCurveNode()) roots.push_back(root);
        }
    }
    return roots;
}

// Layers lie beside the children of a channel, where a filter doesn't look.
void ShiftLayers(KFCurveFilter& shift, KFCurveNode& channel) {
    for (KFCurveNode* layer = &channel; layer; layer = layer->GetLayer()) {
        if (KFCurve* curve = layer->GetCurve()) shift.Apply(*curve);
        for (const std::unique_ptr<KFCurveNode>& child : layer->GetChildren()) {
            ShiftLayers(shift, *child);
        }
    }
}

// Counts the channels without children and those that hold a curve of their own. A parent with
// three leaves counts 3, or 4 if it has a curve too. Layers add nothing.
int CountChannels(const KFCurveNode& channel) {
    int count = channel.GetChildren().empty() || channel.GetCurve() ? 1 : 0;
    for (const std::unique_ptr<KFCurveNode>& child : channel.GetChildren()) {
        count += CountChannels(*child);
    }
    return count;
}

// Samples the curve at the times that the warp gives. Left alone unless both have a course to follow.
void BakeTimeWarp(KFCurve* curve, const KFCurve* warp, Allowance& baked_samples) {
    if (!curve || !warp || curve->KeyGetCount() < 2 || warp->KeyGetCount() < 2) return;
    const KTimeSpan span{warp->GetKeys().front().GetTime(), warp->GetKeys().back().GetTime()};
    const KTime period = KFCurveGetMergePeriod();
    const std::optional<int> periods = CountPeriods(span, period);
    // The charge comes last, so nothing is taken from the allowance for a curve that is left alone
    // for another reason.
    if (span.start == span.stop || !periods || !baked_samples.Charge(*periods)) return;

    // Built apart from the original, which must stay unchanged while it is still being evaluated.
    KFCurve baked;
    baked.CopyFrom(*curve, false);
    // The end is left out: a span of ten periods gives keys at periods 0 to 9.
    for (KTime time = span.start; time < span.stop; time += period) {
        KFCurveKey key;
        // The warp's value is a time in seconds. Where the warp is 2.0 at one second, the key at
        // one second gets the curve's value at two.
        key.Set(time, curve->Evaluate(KTime::FromSeconds(warp->Evaluate(time))));
        baked.KeyAdd(time, key);
    }
    curve->CopyFrom(baked);
}

void MergeCurveNodeLayers(KFCurveNode& channel, const std::shared_ptr<KFCurveNode>& warp,
                          Allowance& baked_samples) {
    // A warp decides the interval when there is one, because the merged result runs on the warp's
    // times.
    KTimeSpan span = KTimeSpan::Empty();
    (warp ? *warp : channel).GetAnimationInterval(span.start, span.stop);
    const std::int64_t periods = CountPeriods(span, KFCurveGetMergePeriod()).value_or(0);
    // Charged for the whole subtree in advance: 30 periods over 3 channels cost 90 samples.
    if (!baked_samples.Charge(periods * CountChannels(channel))) return;
    channel.SetTimeWarp(warp);
    KFCurveNodeMergeLayers(channel, span.start, span.stop, KFCurveGetMergePeriod(), true);
}

void Merge(KFCurveNode& channel, const std::shared_ptr<KFCurveNode>& inherited_warp,
           Allowance& baked_samples) {
    // A channel's own warp replaces the inherited one instead of combining with it. The shared
    // pointer keeps the warp alive for the children after the channel lets go of it below.
    const std::shared_ptr<KFCurveNode> warp =
        channel.GetTimeWarp() ? channel.ShareTimeWarp() : inherited_warp;
    // Noted on entry, since the test after the merge is about how the channel came in.
    const bool layered = channel.GetLayer() != nullptr;
    if (layered) {
        MergeCurveNodeLayers(channel, warp, baked_samples);
    } else {
        if (warp) BakeTimeWarp(channel.GetCurve(), warp->GetCurve(), baked_samples);
        channel.SetTimeWarp(nullptr);
        for (const std::unique_ptr<KFCurveNode>& child : channel.GetChildren()) {
            Merge(*child, warp, baked_samples);
        }
    }
    // A channel with neither layers nor a warp has not been resampled, so its keys are not
    // filtered.
    if (!layered && !warp) return;
    KFCurveApplyRotationFilter(channel);
    if (KFCurveGetConstantKeyReduction()) KFCurveFilterConstantKeyReducer().Apply(channel, true);
}

}  // namespace

void ApplyTakeOffset(KFbxScene& scene, KFbxTakeInfo& take) {
    const bool relative = take.import_offset_type == ImportOffsetType::kRelative;
    if (relative && take.import_offset == KTime()) return;

    const std::vector<KFCurveNode*> roots = GatherChannels(scene, take.import_name);
    KTime offset = take.import_offset;
    // An absolute offset is the time at which the animation is to start. With 5 seconds wanted and
    // the first key at 2, the shift is 3, and a local span of 2 to 8 becomes 5 to 11. The start is
    // taken over all channel trees together, which keeps them in step with each other.
    if (!relative) {
        KTimeSpan animated = KTimeSpan::Empty();
        for (const KFCurveNode* root : roots) {
            root->GetAnimationInterval(animated.start, animated.stop);
        }
        // Without animation there is no start to measure from, and the take's span stays as it is.
        if (animated == KTimeSpan::Empty()) return;
        offset -= animated.start;
    }

    KFCurveFilterTimeShiftAndScale shift;
    shift.SetShift(offset);
    for (KFCurveNode* root : roots) {
        ShiftLayers(shift, *root);
    }
    take.local_time_span = {take.local_time_span.start + offset, take.local_time_span.stop + offset};
}

void MergeLayerAndTimeWarp(KFCurveNode& channel, Allowance& baked_samples) {
    Merge(channel, nullptr, baked_samples);
}

}  // namespace zntkit::fbx
