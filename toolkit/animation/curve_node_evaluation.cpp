// The values of a channel tree at a time.
#include <algorithm>

#include "toolkit/animation/curve_node.h"
#include "toolkit/animation/layers.h"
#include "toolkit/animation/quaternion_interpolation.h"

namespace zntkit {
namespace {

// The evaluators here return the tail of the span that they haven't filled, so the next value
// lands right behind the last. Three angles written to a span of two drop the third and return an
// empty tail, as an exact fit does.
std::span<double> Write(std::span<double> out, std::span<const double> values) {
    const std::size_t count = std::min(out.size(), values.size());
    std::copy_n(values.begin(), count, out.begin());
    return out.subspan(count);
}

std::span<double> WriteOne(std::span<double> out, double value) {
    if (out.empty()) return out;
    out[0] = value;
    return out.subspan(1);
}

std::span<double> EvaluateChildren(const KFCurveNode& node, std::span<double> out, KTime time, int* hint,
                                   bool use_cache) {
    for (const auto& child : node.GetChildren()) {
        if (out.empty()) break;
        out = child->Evaluate(out, time, hint, use_cache);
    }
    return out;
}

KFbxDouble3 AnglesOfQuaternion(const ChannelValues& q) {
    KgeMatrix rotation;
    KgeQuaternionToMatrix(rotation, {q[0], q[1], q[2], q[3]});
    KFbxVector4 angles;
    return KFbxGeneralMatrixGetEulerXYZ(angles, rotation).ToDouble3();
}

// Only the base layer turns its quaternion into angles. A layer above hands on its raw components,
// because CombineLayerValues must run before the conversion.
bool GivesAnglesOfQuaternion(const KFCurveNode& node) {
    return node.GetLayerType() == KFCurveNodeLayerType::kQuaternion && node.GetLayerId() == 0 &&
           !node.GetCurve();
}

}  // namespace

std::span<double> KFCurveNode::Evaluate(std::span<double> out, KTime time, int* hint, bool use_cache) {
    if (time_warp_) {
        double seconds = 0.0;
        // An empty tail means that the warp wrote its one value; otherwise the time stays as it
        // was. From here on the warped time counts, for the children and as the key of the cache.
        if (time_warp_->Evaluate({&seconds, 1}, time, nullptr, use_cache).empty())
            time = KTime::FromSeconds(seconds);
    }
    const bool cached = use_cache && layer_id_ == 0;
    // A cut answer serves only requests no longer than itself. A span of one filled from three
    // components leaves count 1 and complete false, so a request for three evaluates again; a span
    // of four would have left 3 and true.
    if (cached && IsCacheValid() && cache_.time == time && (cache_.complete || cache_.count >= out.size())) {
        return Write(out, std::span(cache_.values).first(cache_.count));
    }
    const std::span<double> rest = layer_ || GivesAnglesOfQuaternion(*this)
                                       ? EvaluateLayered(out, time, hint, use_cache)
                                       : EvaluateUnlayered(out, time, hint, use_cache);
    if (cached) StoreInCache(out.first(out.size() - rest.size()), time, !rest.empty());
    return rest;
}

std::span<double> KFCurveNode::EvaluateUnlayered(std::span<double> out, KTime time, int* hint,
                                                 bool use_cache) {
    if (curve_)
        out = WriteOne(out, use_cache ? curve_->EvaluateCached(time, hint) : curve_->Evaluate(time, hint));
    return layer_type_ == KFCurveNodeLayerType::kEulerRotation
               ? EvaluateRotation(out, time, hint, use_cache)
               : EvaluateChildren(*this, out, time, hint, use_cache);
}

std::span<double> KFCurveNode::EvaluateLayered(std::span<double> out, KTime time, int* hint, bool use_cache) {
    ChannelValues values;
    // Both arrays start neutral, so that a layer with fewer values than its base leaves the
    // remaining ones unchanged.
    GetNeutralValues(values);
    ChannelValues layer_values = values;
    const std::size_t count = values.size() - EvaluateUnlayered(values, time, hint, use_cache).size();

    const bool rotation = layer_type_ == KFCurveNodeLayerType::kEulerRotation ||
                          layer_type_ == KFCurveNodeLayerType::kQuaternion;
    // A rotation channel with a curve of its own is left uncombined, since rotations are composed
    // from all their components. The layer's Evaluate first takes in the layers above it, so layer
    // 2 goes into 1 and the result into the base.
    if (layer_ && !(curve_ && rotation)) {
        const int layer_count = curve_ ? 1 : kMaxChannelValues;
        layer_->Evaluate(std::span(layer_values).first(layer_count), time, nullptr, use_cache);
        CombineLayerValues(layer_type_, rotation_order_, values, layer_values);
    }
    if (GivesAnglesOfQuaternion(*this)) return Write(out, AnglesOfQuaternion(values));
    return Write(out, std::span(values).first(count));
}

// Each child looks up the layer again in its own chain. Where the id is missing nothing is
// written, and later values move up.
std::span<double> KFCurveNode::EvaluateLayer(std::span<double> out, KTime time, int layer_id, int* hint) {
    KFCurveNode* node = GetLayerNode(layer_id);
    if (!node) return out;
    if (node->curve_) out = WriteOne(out, node->curve_->Evaluate(time, hint));
    if (node->layer_type_ == KFCurveNodeLayerType::kEulerRotation)
        return node->EvaluateRotation(out, time, hint);
    for (const auto& child : node->children_) {
        if (out.empty()) break;
        out = child->EvaluateLayer(out, time, layer_id, hint);
    }
    return out;
}

std::span<double> KFCurveNode::EvaluateRotation(std::span<double> out, KTime time, int* hint,
                                                bool use_cache) {
    const std::optional<KFbxDouble3> angles =
        quaternion_interpolation_ ? InterpolateThroughQuaternions(*this, time, hint) : std::nullopt;
    if (!angles) return EvaluateChildren(*this, out, time, hint, use_cache);

    // A component that is asked next must agree with these angles, not with its own curve.
    for (int i = 0; use_cache && i < 3; ++i) {
        // The index is unchecked, so angles may only come from a node with at least three
        // children. Above layer 0 Evaluate doesn't use the node's own cache, so dropping the
        // curve's is enough.
        KFCurveNode& component = *children_[i];
        if (component.curve_) component.curve_->InvalidateCache();
        if (layer_id_ == 0) component.StoreInCache(std::span(*angles).subspan(i, 1), time, true);
    }
    return Write(out, *angles);
}

std::span<double> KFCurveNode::GetCurveValues(std::span<double> out, KTime time, int* hint) const {
    if (curve_) out = WriteOne(out, curve_->Evaluate(time, hint));
    for (const auto& child : children_) {
        if (out.empty()) break;
        out = child->GetCurveValues(out, time, hint);
    }
    return out;
}

void KFCurveNode::StoreInCache(std::span<const double> values, KTime time, bool complete) {
    // More than four values set the count to 0, which IsCacheValid takes for an empty cache; no
    // cut part is kept.
    cache_.count = values.size() <= cache_.values.size() ? static_cast<std::uint8_t>(values.size()) : 0;
    std::copy_n(values.begin(), cache_.count, cache_.values.begin());
    cache_.time = time;
    cache_.complete = complete;
}

void KFCurveNode::ClearCache(int layer_id, bool include_upper_layers) {
    // Climbs the chain from the given layer. The children are cleared by their node's id rather
    // than by the argument, since they lie in the same layer. Time warps aren't reached.
    for (KFCurveNode* node = GetLayerNode(layer_id); node; node = node->GetLayer()) {
        if (node->curve_) node->curve_->InvalidateCache();
        node->cache_.count = 0;
        for (const auto& child : node->children_) {
            child->ClearCache(node->layer_id_, include_upper_layers);
        }
        if (!include_upper_layers) break;
    }
}

}  // namespace zntkit
