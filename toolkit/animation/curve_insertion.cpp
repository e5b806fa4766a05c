// Adding a key to a curve without disturbing the curve around it.
#include <algorithm>
#include <cmath>
#include <optional>

#include "toolkit/animation/curve.h"
#include "toolkit/animation/curve_math.h"

namespace zntkit {
namespace {

// Both sides of one key, copied out before an edit. A copy is needed because the left side is
// stored in the key before, and changes when that key does.
struct Tangents {
    KFCurveTangentInfo left;
    KFCurveTangentInfo right;
};

Tangents GetTangents(const KFCurve& curve, int i) {
    return {curve.KeyGetLeftTangentInfo(i), curve.KeyGetRightTangentInfo(i)};
}

void SetTangents(KFCurve& curve, int i, const Tangents& tangents) {
    curve.KeySetLeftTangentInfo(i, tangents.left);
    curve.KeySetRightTangentInfo(i, tangents.right);
}

// Writes the parameters alone, leaving the key's time, value and mode as they are.
void SetTcbData(KFCurve& curve, int i, const KFCurveTCB& tcb) {
    curve.KeySetDataRaw(i, KeyRawData::kTension, tcb.tension);
    curve.KeySetDataRaw(i, KeyRawData::kContinuity, tcb.continuity);
    curve.KeySetDataRaw(i, KeyRawData::kBias, tcb.bias);
}

struct KeyRequest {
    KTime time;
    float value;
    KeyInterpolation interpolation;
    TangentMode tangent_mode;
    KeyInsertShape shape;

    bool IsFlat() const { return shape == KeyInsertShape::kFlat || shape == KeyInsertShape::kFlatCorner; }
    bool IsTCB() const {
        return interpolation == KeyInterpolation::kCubic && tangent_mode == TangentMode::kTcb;
    }

    KFCurveTCB GetTCB() const {
        // In the usual TCB formulas a tension of 1 shrinks both tangents to zero, while a
        // continuity of -1 makes a corner.
        return {shape == KeyInsertShape::kFlat ? 1.0f : 0.0f,
                shape == KeyInsertShape::kFlatCorner ? -1.0f : 0.0f};
    }

    // Makes the key by itself, before it has neighbours. A flat auto key gets only its right bias
    // here, as the left one is stored in the key before. ShapeKey() sets it once the key is in the
    // curve.
    KFCurveKey MakeKey() const {
        KFCurveKey key;
        if (IsTCB()) {
            key.SetTCB(time, value, GetTCB());
            return key;
        }
        key.Set(time, value, {interpolation, tangent_mode});
        if (IsFlat() && key.IsAuto()) {
            key.SetBreak(true);
            key.SetDataFloat(KeyData::kRightSlope, kFullAutoBias);
        }
        return key;
    }
};

// Expects the key to be in the curve with its mode set. For a flat shape the given slopes are
// replaced by 0, and an auto key is broken so that its two sides can hold biases that don't
// cancel.
void ShapeKey(KFCurve& curve, int i, const KeyRequest& request, Tangents tangents) {
    if (request.IsFlat()) {
        tangents.left.derivative = tangents.right.derivative = 0.0f;
        tangents.left.auto_bias = tangents.right.auto_bias = kFullAutoBias;
        if (curve.KeyGet(i).IsAuto()) curve.KeySetBreak(i, true);
        if (curve.KeyGet(i).IsTCB()) SetTcbData(curve, i, request.GetTCB());
    }
    SetTangents(curve, i, tangents);
}

void RewriteKey(KFCurve& curve, int i, const KeyRequest& request, bool whole_key) {
    // Taken before the key is rewritten, so that its old tangents can be put back unless a flat
    // shape was asked for.
    const Tangents own = GetTangents(curve, i);
    // The key also holds the next one's left tangent, which rewriting it would reset.
    std::optional<KFCurveTangentInfo> next_left;
    if (!whole_key) {
        curve.KeySetValue(i, request.value);
        curve.KeySetTime(i, request.time);
    } else if (request.IsTCB()) {
        curve.KeySetTCB(i, request.time, request.value, request.GetTCB());
    } else {
        if (i + 1 < curve.KeyGetCount()) next_left = curve.KeyGetLeftTangentInfo(i + 1);
        curve.KeySet(i, request.time, request.value, {request.interpolation, request.tangent_mode});
    }
    ShapeKey(curve, i, request, own);
    // This comes after ShapeKey() so that the next key's tangent is the last thing written to key
    // `i`.
    if (next_left) curve.KeySetLeftTangentInfo(i + 1, *next_left);
}

// Gives a former end key the side that it now needs to face a new one.
void ExtendEndKey(KFCurve& curve, int i, KFCurveTangentInfo side,
                  void (KFCurve::*set_side)(int, const KFCurveTangentInfo&, bool)) {
    const KFCurveKey& key = curve.KeyGet(i);
    // This looks at the bias that came with the side, so it must be worked out before the next
    // line replaces it.
    const bool force_derivative = key.IsUser() || (key.IsAuto() && side.auto_bias != 0.0f);
    if (key.IsAuto() && key.IsBroken()) side.auto_bias = kFullAutoBias;
    (curve.*set_side)(i, side, force_derivative);
}

// Subdivides the segment's time axis at key `i`, which lies between the other two.
void SplitWeights(const KFCurve& curve, int i, Tangents& previous, Tangents& added, Tangents& next) {
    // The new key is already in the curve, so the old segment is the sum of the two around it.
    // With 1 second before and 3 after, the key lies at 0.25 of the axis.
    const double before = SegmentSeconds(curve, i - 1);
    const CubicBezier axis = WeightedTimeAxis(previous.right.weight, next.left.weight);
    const float u = SolveTimeAxis(axis, static_cast<float>(before / (before + SegmentSeconds(curve, i))));
    // De Casteljau's construction: repeated interpolation at `u` gives the control points of both
    // halves. With points 0, 0.6, 0.6, 1 and `u` = 0.5, the first level is 0.3, 0.6, 0.8, the
    // second 0.45, 0.7, and the split is at 0.575.
    const float first = std::lerp(axis.p0, axis.p1, u);
    const float middle = std::lerp(axis.p1, axis.p2, u);
    const float last = std::lerp(axis.p2, axis.p3, u);
    const float arriving = std::lerp(first, middle, u);
    const float leaving = std::lerp(middle, last, u);
    const float split = std::lerp(arriving, leaving, u);

    // A weight is the handle's share of its own half, not of the old segment. In that example the
    // previous key's right weight becomes 0.3 / 0.575, about 0.52. A half without length gets the
    // default weight instead of a division by zero.
    const auto set_weight = [](KFCurveTangentInfo& side, float reach, float length) {
        side.weighted = true;
        side.weight = length > 0.0f ? reach / length : kDefaultTangentWeight;
    };
    set_weight(previous.right, first, split);
    set_weight(added.left, split - arriving, split);
    set_weight(added.right, leaving - split, 1.0f - split);
    set_weight(next.left, 1.0f - last, 1.0f - split);
}

// The slopes of auto and TCB keys follow from their neighbours, which have changed.
void RestoreDerivatives(KFCurve& curve, int i, Tangents tangents) {
    const KFCurveKey& key = curve.KeyGet(i);
    if (key.IsTCB()) {
        // Tension is kept, and the solver is given the two wanted slopes to find the parameters
        // that go with it.
        SetTcbData(curve, i,
                   KFCurveSolveTCB(key.GetTCB().tension, tangents.left.derivative, tangents.right.derivative,
                                   curve, i));
        return;
    }
    KFCurveBiasesFromDerivatives(curve, i, tangents.left, tangents.right);
    SetTangents(curve, i, tangents);
}

void SplitExactly(KFCurve& curve, int i, Tangents previous, Tangents added, Tangents next) {
    // These two keys govern the segments on either side of the new key. If one isn't cubic or is
    // TCB, nothing more is done. The key after them isn't checked, so RestoreDerivatives() may
    // still meet a TCB key there.
    for (const KFCurveKey& key : curve.GetKeys().subspan(i - 1, 2)) {
        if (!key.IsCubic() || key.IsTCB()) return;
    }
    // Without weights time runs evenly along the segment, and so it does in each half, which
    // therefore needs no weights of its own.
    if (previous.right.weighted || next.left.weighted) SplitWeights(curve, i, previous, added, next);
    RestoreDerivatives(curve, i - 1, previous);
    RestoreDerivatives(curve, i, added);
    RestoreDerivatives(curve, i + 1, next);
}

// The curve must have keys, but none at the requested time.
void AddKeyKeepingShape(KFCurve& curve, const KeyRequest& request, int* hint) {
    const int i = curve.KeyFindAtOrAfter(request.time, hint);
    const bool first = i == 0;
    const bool last = i == curve.KeyGetCount();
    // Both neighbours are copied before the key is added. The key now at `i` will be at `i + 1`
    // afterwards.
    const Tangents previous = first ? Tangents{} : GetTangents(curve, i - 1);
    const Tangents next = last ? Tangents{} : GetTangents(curve, i);
    Tangents added;
    // The slope is sampled from the curve as it was and used on both sides, so the new key starts
    // out smooth.
    added.left.derivative = added.right.derivative = curve.EvaluateLeftDerivative(request.time, hint);

    curve.KeyAdd(request.time, request.MakeKey(), hint);
    ShapeKey(curve, i, request, added);
    if (first) {
        // The former first key had only a right side, so its left one is copied from that. The
        // former last key is treated the other way round below.
        ExtendEndKey(curve, i + 1, next.right, &KFCurve::KeySetLeftTangentInfo);
    } else if (last) {
        ExtendEndKey(curve, i - 1, previous.left, &KFCurve::KeySetRightTangentInfo);
    } else {
        // The next key's left tangent was stored in the key before the new one. The new key now
        // stands between them, so the tangent has to be written again.
        curve.KeySetLeftTangentInfo(i + 1, next.left);
        if (request.shape == KeyInsertShape::kExactSplit) SplitExactly(curve, i, previous, added, next);
    }
}

// Finds a key to reuse instead of adding one. An exact match counts at any tolerance, but outside
// the curve's ends nothing else does.
std::optional<int> FindKeyNear(const KFCurve& curve, KTime time, double tolerance, int* hint) {
    const int next = curve.KeyFindAtOrAfter(time, hint);
    if (next < curve.KeyGetCount() && curve.KeyGetTime(next) == time) return next;
    if (next == 0 || next == curve.KeyGetCount() || tolerance <= 0.0) return std::nullopt;
    const double position = curve.KeyFind(time, hint);
    const double nearest = std::round(position);
    // The tolerance is measured in key positions, not in time. A position of 2.96 matches key 3
    // with a tolerance of 0.05, but no key with 0.01.
    if (std::fabs(position - nearest) <= tolerance) return static_cast<int>(nearest);
    return std::nullopt;
}

}  // namespace

bool KFCurve::KeyInsertFromCache(int* hint, KeyInterpolation interpolation, TangentMode tangent_mode,
                                 KeyInsertShape shape, bool set_whole_key, KTime time, double tolerance) {
    // An infinite time means that the cached time is to be used.
    if (time != KTime::Infinite()) cache_time_ = time;
    if (!IsCacheValid()) return false;
    const KeyRequest request{cache_time_, cache_value_, interpolation, tangent_mode, shape};

    const KeyModifyScope modify(*this);
    if (keys_.empty()) {
        KeyAdd(request.time, request.MakeKey(), hint);
    } else if (const std::optional<int> existing = FindKeyNear(*this, request.time, tolerance, hint)) {
        // There is no segment to split at an existing key, so the call fails and leaves the keys
        // alone.
        if (shape == KeyInsertShape::kExactSplit) return false;
        RewriteKey(*this, *existing, request, set_whole_key);
    } else {
        AddKeyKeepingShape(*this, request, hint);
    }
    return true;
}

// Returns the index of the key at `time`, adding one with the curve's present value if needed. An
// existing key isn't changed.
int KFCurve::KeyInsertKeepingModes(KTime time, int* hint) {
    if (keys_.empty()) return KeyInsert(time, hint);
    const int index = KeyFindAtOrAfter(time, hint);
    if (index < KeyGetCount() && KeyGetTime(index) == time) return index;

    // The key before the new one governs the segment being divided, so its modes are copied. Ahead
    // of the first key, the first key itself is the model.
    const KFCurveKey& model = keys_[std::max(index - 1, 0)];
    const KeyModifyScope modify(*this);
    AddKeyKeepingShape(*this,
                       {time, Evaluate(time, hint), model.GetInterpolation(), model.GetTangentMode(),
                        KeyInsertShape::kPlain},
                       hint);
    // The new key takes the place of the first key after `time`, so the index found before the
    // insertion is still right.
    return index;
}

}  // namespace zntkit
