/*
 * Combines the values of a channel's stacked layers and bakes such a stack into plain sampled
 * curves. The layer type picks the arithmetic: a matrix product for Euler angles, a quaternion
 * product for quaternions, a product per component for scaling and a sum for the rest. Merging
 * starts from neutral values at each sample time, accumulates the layers along their chain and
 * appends the result as keys to a clone with empty curves. The node receives the sampled curves
 * and loses its layers after the last sample, since sampling still reads both.
 */
#include "toolkit/animation/layers.h"

#include <algorithm>

#include "toolkit/animation/curve_math.h"
#include "toolkit/animation/euler_continuity.h"

namespace zntkit {
namespace {

KgeMatrix RotationOf(const ChannelValues& angles, KgeRotationOrder order) {
    KgeMatrix rotation;
    return KgeEulerToMatrixWithOrder(order, rotation, {angles[0], angles[1], angles[2]});
}

void StoreAngles(ChannelValues& values, const KgeMatrix& rotation, KgeRotationOrder order) {
    KFbxVector4 angles;
    KgeMatrixToEulerWithOrder(order, angles, rotation);
    for (int i = 0; i < 3; ++i) {
        values[i] = angles[i];
    }
}

void MultiplyQuaternions(ChannelValues& a, const ChannelValues& b) {
    KgeQuaternion product;
    // The product goes to a separate quaternion because `a` is both an operand and the
    // destination.
    KgeQuaternionMultiply(product, {a[0], a[1], a[2], a[3]}, {b[0], b[1], b[2], b[3]});
    a[0] = product.x;
    a[1] = product.y;
    a[2] = product.z;
    a[3] = product.w;
}

// The flags persist over the whole visit. `all_match` starts out true and stays so in a tree
// without keys, which is why the caller must check `found_key` as well.
struct InterpolationSurvey {
    void Visit(const KFCurveNode& node) {
        if (with_layers && node.GetLayer()) Visit(*node.GetLayer());
        for (const auto& child : node.GetChildren()) {
            Visit(*child);
        }
        if (!node.GetCurve()) return;
        for (const KFCurveKey& key : node.GetCurve()->GetKeys()) {
            found_key = true;
            all_match &= SharesBit(key.GetInterpolation(), mask);
        }
    }

    KeyInterpolation mask;
    bool with_layers;
    bool found_key = false;
    bool all_match = true;
};

std::optional<int> CountSamples(KTime start, KTime stop, KTime period) {
    const std::optional<int> periods = CountPeriods({start, stop}, period);
    // The last sample can lie a whole period beyond the stop, so a stop that would reach infinity
    // that way is refused.
    if (!periods || stop + period == KTime::Infinite()) return std::nullopt;
    // Four periods give six samples: one at the start, one after each period and one more to pass
    // the stop.
    return *periods + 2;
}

// The two trees have the same shape.
void AdoptSampledCurves(KFCurveNode& node, KFCurveNode& samples) {
    // A component whose sampled curve got no key keeps the curve it had.
    if (KFCurve* curve = samples.GetCurve(); curve && curve->KeyGetCount() > 0) {
        if (const KFCurve* old = node.GetCurve()) {
            curve->SetColor(old->GetColor());
            curve->SetTag(old->GetTag());
        }
        // The curve is detached from the sample tree before the node gets it. Color and tag are
        // copied first, while the old curve is still in place.
        node.ReplaceCurve(samples.SetCurve(nullptr));
    }
    for (int i = 0; i < node.GetCount(); ++i) {
        AdoptSampledCurves(*node.Get(i), *samples.Get(i));
    }
}

}  // namespace

void CombineLayerValues(KFCurveNodeLayerType type, KgeRotationOrder order, ChannelValues& values,
                        const ChannelValues& layer) {
    switch (type) {
        case KFCurveNodeLayerType::kEulerRotation: {
            KgeMatrix product;
            // Matrix products depend on their order: the values so far stand on the left and the
            // layer on the right. Entries past the first three are left alone.
            KgeAffineMultiply3x3(product, RotationOf(values, order), RotationOf(layer, order));
            StoreAngles(values, product, order);
            break;
        }
        case KFCurveNodeLayerType::kQuaternion: MultiplyQuaternions(values, layer); break;
        default:
            // All entries are combined, used or not, so both arrays must be filled throughout.
            // Values of 2 and 3 give 6 for scaling and 5 for other types.
            for (int i = 0; i < kMaxChannelValues; ++i) {
                values[i] =
                    type == KFCurveNodeLayerType::kScaling ? values[i] * layer[i] : values[i] + layer[i];
            }
    }
}

void KFCurveNodeCombineLayerValues(const KFCurveNode& node, ChannelValues& values,
                                   const ChannelValues& layer) {
    CombineLayerValues(node.GetLayerType(), KgeRotationOrder::kXYZ, values, layer);
}

void KFCurveNodeAccumulateLayers(KFCurveNode& node, ChannelValues& values, KTime time, int* hint,
                                 std::optional<std::span<const int>> layer_ids) {
    for (KFCurveNode* layer = &node; layer; layer = layer->GetLayer()) {
        const int id = layer->GetLayerId();
        // The binary search is what requires ascending ids. An empty list selects no layer, while
        // no list at all selects every layer.
        if (layer_ids && !std::binary_search(layer_ids->begin(), layer_ids->end(), id)) continue;
        ChannelValues own;
        // Filled beforehand, since the evaluation may not supply every entry and the combination
        // reads them all.
        layer->GetNeutralValues(own);
        layer->EvaluateLayer(own, time, id, hint);
        KFCurveNodeCombineLayerValues(*layer, values, own);
    }
}

ChannelValues KFCurveNodeInvertLayerValue(const KFCurveNode& node, const ChannelValues& values) {
    ChannelValues inverse = values;
    const KFCurveNodeLayerType type = node.GetLayerType();
    if (type == KFCurveNodeLayerType::kEulerRotation) {
        KgeMatrix transpose;
        // The transpose of a rotation matrix is its inverse.
        KgeMatrixTranspose(transpose, RotationOf(values, KgeRotationOrder::kXYZ));
        StoreAngles(inverse, transpose, KgeRotationOrder::kXYZ);
        return inverse;
    }
    // Negating x, y and z and keeping w gives the conjugate, which is the inverse of a unit
    // quaternion. For other types a node with its own curve counts as at least one component.
    // Entries past the count are returned as they came.
    const int count = type == KFCurveNodeLayerType::kQuaternion
                          ? 3
                          : std::clamp(node.GetCount(), node.GetCurve() ? 1 : 0, kMaxChannelValues);
    for (int i = 0; i < count; ++i) {
        // A value of 4 becomes 0.25 for scaling and -4 otherwise.
        inverse[i] = type == KFCurveNodeLayerType::kScaling ? 1.0 / values[i] : -values[i];
    }
    return inverse;
}

bool KFCurveNodeKeysHaveInterpolation(const KFCurveNode& node, KeyInterpolation mask, bool with_layers) {
    InterpolationSurvey survey{mask, with_layers};
    survey.Visit(node);
    return survey.found_key && survey.all_match;
}

std::span<const double> KFCurveNode::AddKeysAtTime(KTime time, std::span<const double> values, bool unroll) {
    if (unroll && values.size() >= 3 && GetCount() == 3 && !curve_) {
        KFbxDouble3 angles{values[0], values[1], values[2]};
        MakeContinuousWithPreviousKey(*this, angles, time);
        // The inner call returns what is left of the three angles, not of `values`, so the number
        // used is three minus that. If all three are taken from 16 values, 13 are handed back.
        return values.subspan(angles.size() - AddKeysAtTime(time, angles).size());
    }
    if (curve_ && !values.empty()) {
        // The node's own curve takes the first value, and the children share the rest in order.
        curve_->KeyAppendFast(time, static_cast<float>(values[0]));
        values = values.subspan(1);
    }
    for (const auto& child : children_) {
        if (values.empty()) break;
        values = child->AddKeysAtTime(time, values);
    }
    return values;
}

bool KFCurveNodeMergeLayers(KFCurveNode& node, KTime start, KTime stop, KTime period, bool use_time_warp) {
    const std::optional<int> sample_count = CountSamples(start, stop, period);
    if (!sample_count) return false;

    const auto samples = node.Clone(false, CloneCurves::kEmpty);
    samples->CreateMissingCurves();
    const KFCurveNode* warp = use_time_warp ? node.GetTimeWarp() : nullptr;
    const bool unroll = node.GetLayerType() == KFCurveNodeLayerType::kEulerRotation;
    int warp_hint = 0;
    int hint = 0;
    KTime time = start;
    for (int i = 0; i < *sample_count; ++i, time += period) {
        double seconds = 0.0;
        // An empty remainder means that the warp supplied its one value. Otherwise the layers are
        // evaluated at the plain time. The key is written at the plain time in both cases, which
        // is how the warp gets baked in.
        const bool warped = warp && warp->GetCurveValues({&seconds, 1}, time, &warp_hint).empty();
        ChannelValues values;
        node.GetNeutralValues(values);
        KFCurveNodeAccumulateLayers(node, values, warped ? KTime::FromSeconds(seconds) : time, &hint);
        samples->AddKeysAtTime(time, values, unroll);
    }

    AdoptSampledCurves(node, *samples);
    node.SetLayer(nullptr);
    if (use_time_warp) node.SetTimeWarp(nullptr);
    // Values cached from the old curves and layers no longer apply.
    node.ClearCache(node.GetLayerId());
    return true;
}

}  // namespace zntkit
