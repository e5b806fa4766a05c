// Reading and setting either side of a key's tangent, whatever its mode stores.
#include <cmath>

#include "toolkit/animation/curve.h"
#include "toolkit/animation/curve_math.h"

namespace zntkit {
namespace {

// An auto key stores a bias, not a slope. Its derivative is worked out from the neighbours' slopes
// whenever it is asked for, so it changes when they do.
float AutoLeftDerivative(const KFCurve& curve, int i, float bias) {
    return static_cast<float>(KFCurveAutoLeftDerivative(KFCurveGetNeighbourSlopes(curve, i), bias));
}

float AutoRightDerivative(const KFCurve& curve, int i, float bias) {
    return static_cast<float>(KFCurveAutoRightDerivative(KFCurveGetNeighbourSlopes(curve, i), bias));
}

// Goes the other way from AutoLeftDerivative, finding the bias to store for a wanted slope.
float LeftBias(const KFCurve& curve, int i, float derivative) {
    return static_cast<float>(KFCurveLeftBiasFromDerivative(derivative, KFCurveGetNeighbourSlopes(curve, i)));
}

float RightBias(const KFCurve& curve, int i, float derivative) {
    return static_cast<float>(
        KFCurveRightBiasFromDerivative(derivative, KFCurveGetNeighbourSlopes(curve, i)));
}

// Also true for an index past the end, which keeps the callers that test it first from reading a
// missing key.
bool IsLastKey(const KFCurve& curve, int i) {
    return i >= curve.KeyGetCount() - 1;
}

// A key's interpolation describes the segment after it, so the last key starts none.
bool StartsCubicSegment(const KFCurve& curve, int i) {
    return !IsLastKey(curve, i) && curve.KeyGet(i).IsCubic();
}

// The left tangent of a key is kept in the key before it, and the first key has none. Index `i`
// may be one past the last key, since only the key before it is read.
bool FollowsCubicKey(const KFCurve& curve, int i) {
    return i > 0 && curve.KeyGet(i - 1).IsCubic();
}

// A TCB key uses all its data for itself.
bool PreviousKeyHasRoom(const KFCurve& curve, int i) {
    return FollowsCubicKey(curve, i) && !curve.KeyGet(i - 1).IsTCB();
}

// The flags on the right side count only if the key starts a cubic segment and its tangent mode
// has one of these bits.
bool RightSideHas(const KFCurve& curve, int i, TangentSides sides) {
    return StartsCubicSegment(curve, i) && SharesBit(sides, TangentSides::kRight) &&
           SharesBit(curve.KeyGetTangentMode(i), TangentMode::kAutoBreak | TangentMode::kUser);
}

TangentSides SidesIf(bool on) {
    return on ? TangentSides::kBoth : TangentSides::kNone;
}

// Both sides of such a key share one slope, so the left setters also set the right side. An index
// one past the end gives false.
bool IsUnbrokenUser(const KFCurve& curve, int i) {
    return i < curve.KeyGetCount() && curve.KeyGet(i).IsUser() && !curve.KeyGet(i).IsBroken();
}

// The left bias of an auto key whose TCB predecessor has no room for one.
float BiasAfterTcb(const KFCurveKey& key) {
    // On an unbroken key the left bias mirrors the right one: a stored 30 gives -30. For an auto
    // key the right slope field holds a bias.
    return key.IsBroken() ? kFullAutoBias : -key.GetDataFloat(KeyData::kRightSlope);
}

// Needs a cubic key before `i`, which KeyGetLeftDerivative has checked. What `stored` means
// depends on the keys: a slope for a user key, a bias for an auto key, and neither when the key
// before is TCB and uses the field itself.
float LeftDerivativeOfCubicKey(const KFCurve& curve, int i) {
    const KFCurveKey& previous = curve.KeyGet(i - 1);
    const KFCurveKey& key = curve.KeyGet(i);
    const float stored = previous.GetDataFloat(KeyData::kNextLeftSlope);
    const bool last = IsLastKey(curve, i);

    if (key.IsTCB()) return TcbLeftDerivative(curve, i, key.GetTCB());
    if (key.IsAuto()) {
        // A side held level by clamping wins over any bias.
        if (curve.KeyGetFlatSides(i).left) return 0.0f;
        if (!previous.IsTCB()) return AutoLeftDerivative(curve, i, stored);
        return AutoLeftDerivative(curve, i, last && !key.IsBroken() ? 0.0f : BiasAfterTcb(key));
    }
    if (!key.IsUser()) return 0.0f;
    if (!previous.IsTCB()) return stored;
    // A TCB key before this one leaves no slope to read. A broken key then takes its slope from
    // that key's TCB values, and an unbroken one uses its own right slope, which both sides share.
    if (key.IsBroken()) return TcbLeftDerivative(curve, i, previous.GetTCB());
    return last ? 0.0f : key.GetDataFloat(KeyData::kRightSlope);
}

// A constant or linear key has no tangent mode, so the cubic key before it decides.
float LeftDerivativeOfStraightKey(const KFCurve& curve, int i) {
    const KFCurveKey& previous = curve.KeyGet(i - 1);
    const float stored = previous.GetDataFloat(KeyData::kNextLeftSlope);
    if (previous.IsAuto()) return AutoLeftDerivative(curve, i, stored);
    if (previous.IsUser()) return stored;
    // After a TCB key the curve arrives with the slope at which it leaves, so a linear segment
    // that rises 10 in 2 seconds is entered at 5. The last key must be excluded, because its right
    // derivative is its left one and the two methods would call each other without end.
    return previous.IsTCB() && !IsLastKey(curve, i) ? curve.KeyGetRightDerivative(i) : 0.0f;
}

// Whether the next-left data of the cubic key before key `i` are a bias rather than a slope.
bool LeftSideIsBias(const KFCurve& curve, int i, bool setting_bias) {
    // The setters accept an index one past the end. With no key there to decide, the data are
    // stored as the caller gives them.
    if (i >= curve.KeyGetCount()) return setting_bias;
    const KFCurveKey& key = curve.KeyGet(i);
    if (!key.IsCubic()) return curve.KeyGet(i - 1).IsAuto();
    // The test depends on what is being set. A bias is kept as a bias only for a key with the auto
    // bit, and a slope as a slope only for one with the user bit. Otherwise the setter converts
    // it.
    return setting_bias ? SharesBit(key.GetTangentMode(), TangentMode::kAuto)
                        : !SharesBit(key.GetTangentMode(), TangentMode::kUser);
}

// The control value one third of the way into segment `segment`, from its end at key `i`.
float BezierValue(const KFCurve& curve, int i, int segment) {
    switch (curve.KeyGetInterpolation(segment)) {
        case KeyInterpolation::kConstant: return curve.KeyGetValue(i);
        case KeyInterpolation::kLinear:
        case KeyInterpolation::kCubic: {
            // From the key at the segment's end the step goes back in time, so the slope changes
            // sign. With a value of 2, a slope of 3 and a segment of 2 seconds, the result is 2 +
            // 3 * 2 / 3 = 4 from the start key and 2 - 2 = 0 from the end key.
            const float rise = i == segment ? curve.KeyGetRightDerivative(i) : -curve.KeyGetLeftDerivative(i);
            return static_cast<float>(curve.KeyGetValue(i) + rise * SegmentSeconds(curve, segment) / 3.0);
        }
        default: return 0.0f;
    }
}

}  // namespace

float KFCurve::KeyGetLeftDerivative(int i) const {
    // The first key borrows its right derivative and the last key its left one. On a curve with
    // one key the two would call each other forever without this test.
    if (KeyGetCount() < 2) return 0.0f;
    if (i <= 0) return KeyGetRightDerivative(0);
    // The key before decides the shape of the segment that arrives here. A linear one has the
    // slope of its chord, so a rise from 4 to 10 in 2 seconds gives 3, and a constant one gives
    // zero.
    if (KeyGetInterpolation(i - 1) == KeyInterpolation::kLinear) return ChordSlope(*this, i - 1);
    if (!keys_[i - 1].IsCubic()) return 0.0f;
    switch (KeyGetInterpolation(i)) {
        case KeyInterpolation::kCubic: return LeftDerivativeOfCubicKey(*this, i);
        case KeyInterpolation::kLinear:
        case KeyInterpolation::kConstant: return LeftDerivativeOfStraightKey(*this, i);
        default: return 0.0f;
    }
}

float KFCurve::KeyGetRightDerivative(int i) const {
    // An index past the end is treated as the last key, which has no segment after it and so uses
    // its left derivative.
    if (i >= LastKey()) return KeyGetLeftDerivative(LastKey());
    const KFCurveKey& key = keys_[i];
    if (key.GetInterpolation() == KeyInterpolation::kLinear) return ChordSlope(*this, i);
    if (key.IsUser()) return key.GetDataFloat(KeyData::kRightSlope);
    if (key.IsTCB()) return TcbRightDerivative(*this, i, key.GetTCB());
    if (!key.IsAuto() || KeyGetFlatSides(i).right) return 0.0f;
    return AutoRightDerivative(*this, i, key.GetDataFloat(KeyData::kRightSlope));
}

// Writes to the key before `i`, so the first key is ignored. An index one past the end is
// accepted, and the slope is then kept in the last key.
void KFCurve::KeySetLeftDerivative(int i, float derivative) {
    if (i <= 0 || i > KeyGetCount()) return;
    const KeyModifyScope modify(*this);
    InvalidateCache();
    // A TCB key before this one has no field to spare. An unbroken user key still gets the slope
    // through its right side below, where LeftDerivativeOfCubicKey reads it back.
    if (!keys_[i - 1].IsTCB()) {
        const bool as_bias = keys_[i - 1].IsCubic() && LeftSideIsBias(*this, i, false);
        KeySetDataFloat(i - 1, KeyData::kNextLeftSlope,
                        as_bias ? LeftBias(*this, i, derivative) : derivative);
    }
    if (IsUnbrokenUser(*this, i)) KeySetRightDerivative(i, derivative);
}

void KFCurve::KeySetRightDerivative(int i, float derivative) {
    InvalidateCache();
    if (i >= LastKey()) return;
    // One field serves both modes, holding a slope for a user key and a bias for an auto key,
    // hence the conversion.
    if (keys_[i].IsUser()) KeySetDataFloat(i, KeyData::kRightSlope, derivative);
    if (keys_[i].IsAuto()) KeySetDataFloat(i, KeyData::kRightSlope, RightBias(*this, i, derivative));
}

float KFCurve::KeyGetLeftAutoBias(int i, bool apply_clamp) const {
    if (i < 0) return 0.0f;
    const KFCurveKey& key = keys_[i];
    // There is no earlier key to hold a left bias, so the first key answers with its own stored
    // one.
    if (i == 0) return key.IsAuto() ? key.GetDataFloat(KeyData::kRightSlope) : 0.0f;
    const KFCurveKey& previous = keys_[i - 1];
    if (previous.GetInterpolation() == KeyInterpolation::kConstant) return 0.0f;
    if (previous.GetInterpolation() == KeyInterpolation::kLinear) return kFullAutoBias;
    // When the key isn't auto, or clamping holds this side level, the stored bias doesn't describe
    // the curve. The bias is then worked back from the actual derivative.
    if (!key.IsAuto() || (apply_clamp && KeyGetFlatSides(i).left)) {
        return LeftBias(*this, i, KeyGetLeftDerivative(i));
    }
    return previous.IsTCB() ? BiasAfterTcb(key) : previous.GetDataFloat(KeyData::kNextLeftSlope);
}

float KFCurve::KeyGetRightAutoBias(int i, bool apply_clamp) const {
    const KFCurveKey& key = keys_[i];
    if (key.IsAuto() && !(apply_clamp && KeyGetFlatSides(i).right)) {
        return key.GetDataFloat(KeyData::kRightSlope);
    }
    // A last key that isn't auto has no segment to its right to measure a bias against.
    return !key.IsAuto() && i >= LastKey() ? 0.0f : RightBias(*this, i, KeyGetRightDerivative(i));
}

// The counterpart of KeySetLeftDerivative. The bias goes into the key before `i`, turned into a
// slope where that field has to hold one.
void KFCurve::KeySetLeftAutoBias(int i, float bias) {
    if (i <= 0 || i > KeyGetCount()) return;
    const KeyModifyScope modify(*this);
    InvalidateCache();
    if (!keys_[i - 1].IsTCB()) {
        const bool as_slope = keys_[i - 1].IsCubic() && !LeftSideIsBias(*this, i, true);
        KeySetDataFloat(i - 1, KeyData::kNextLeftSlope, as_slope ? AutoLeftDerivative(*this, i, bias) : bias);
    }
    if (IsUnbrokenUser(*this, i)) KeySetRightAutoBias(i, bias);
}

void KFCurve::KeySetRightAutoBias(int i, float bias) {
    InvalidateCache();
    // Unlike KeySetRightDerivative, this accepts the last key if it is auto, since storing a bias
    // needs no segment after it. A user key needs one, because its bias becomes a slope.
    if (i > LastKey()) return;
    if (keys_[i].IsAuto()) {
        KeySetDataFloat(i, KeyData::kRightSlope, bias);
    } else if (keys_[i].IsUser() && i < LastKey()) {
        KeySetDataFloat(i, KeyData::kRightSlope, AutoRightDerivative(*this, i, bias));
    }
}

bool KFCurve::KeyIsPlainAuto(int i) const {
    return keys_[i].IsAuto() && KeyGetLeftAutoBias(i) == 0.0f && KeyGetRightAutoBias(i) == 0.0f;
}

// Tells which sides clamping holds level. Only keys with both the clamp and the auto bit have any.
KFCurveFlatSides KFCurve::KeyGetFlatSides(int i) const {
    constexpr float kLevelTolerance = 0.0001f;
    const KFCurveKey& key = keys_[i];
    const TangentMode mode = key.GetTangentMode(true);
    if (!SharesBit(mode, TangentMode::kClamp) || !SharesBit(mode, TangentMode::kAuto)) return {};

    const auto level_with = [&](int other) {
        return std::fabs(key.GetValue() - KeyGetValue(other)) <= kLevelTolerance;
    };
    const bool after_cubic = FollowsCubicKey(*this, i);
    // A side is level when the neighbour's value is within the tolerance, as with 5 and 5.00005.
    // The left side also needs a cubic segment before the key.
    const KFCurveFlatSides level{after_cubic && level_with(i - 1), i < LastKey() && level_with(i + 1)};
    // A broken key judges each side by itself. On an unbroken key one level side flattens the
    // other too, so that the tangent stays straight through the key.
    if (key.IsBroken() || (!level.left && !level.right)) return level;
    return {after_cubic, true};
}

float KFCurve::KeyGetLeftBezierValue(int i) const {
    if (keys_.empty()) return 0.0f;
    // The first key has no segment before it, so its own value stands in for the control value.
    return i <= 0 || KeyGetCount() == 1 ? KeyGetValue(0) : BezierValue(*this, i, i - 1);
}

float KFCurve::KeyGetRightBezierValue(int i) const {
    if (keys_.empty()) return 0.0f;
    return i >= LastKey() ? KeyGetValue(LastKey()) : BezierValue(*this, i, i);
}

// The flags of the left side are kept in the key before, under the next-left bit.
bool KFCurve::KeyIsLeftTangentWeighted(int i) const {
    return i > 0 && SharesBit(KeyGetTangentWeightMode(i - 1), TangentSides::kNextLeft);
}

bool KFCurve::KeyIsRightTangentWeighted(int i) const {
    return RightSideHas(*this, i, KeyGetTangentWeightMode(i));
}

// Does nothing unless the segment on this side is cubic. The same holds for the right side and for
// the velocity modes.
void KFCurve::KeySetLeftTangentWeightedMode(int i, bool weighted) {
    InvalidateCache();
    if (FollowsCubicKey(*this, i)) KeySetTangentWeightMode(i - 1, SidesIf(weighted), TangentSides::kNextLeft);
}

void KFCurve::KeySetRightTangentWeightedMode(int i, bool weighted) {
    InvalidateCache();
    if (StartsCubicSegment(*this, i)) KeySetTangentWeightMode(i, SidesIf(weighted), TangentSides::kRight);
}

// An unweighted side reports the default weight, so callers can use the result without asking for
// the mode.
float KFCurve::KeyGetLeftTangentWeight(int i) const {
    return KeyIsLeftTangentWeighted(i) ? KeyGetDataFloat(i - 1, KeyData::kNextLeftWeight)
                                       : kDefaultTangentWeight;
}

float KFCurve::KeyGetRightTangentWeight(int i) const {
    return KeyIsRightTangentWeighted(i) ? KeyGetDataFloat(i, KeyData::kRightWeight) : kDefaultTangentWeight;
}

// Setting a weight also turns the weighted mode on, as the getter would otherwise go on giving the
// default. Nothing is written into a TCB key, which needs the field for itself.
void KFCurve::KeySetLeftTangentWeight(int i, float weight) {
    if (!PreviousKeyHasRoom(*this, i)) return;
    const KeyModifyScope modify(*this);
    KeySetLeftTangentWeightedMode(i, true);
    KeySetDataFloat(i - 1, KeyData::kNextLeftWeight, weight);
}

void KFCurve::KeySetRightTangentWeight(int i, float weight) {
    if (!StartsCubicSegment(*this, i)) return;
    const KeyModifyScope modify(*this);
    KeySetRightTangentWeightedMode(i, true);
    KeySetDataFloat(i, KeyData::kRightWeight, weight);
}

bool KFCurve::KeyIsLeftTangentVelocity(int i) const {
    return i > 0 && SharesBit(KeyGetTangentVelocityMode(i - 1), TangentSides::kNextLeft);
}

bool KFCurve::KeyIsRightTangentVelocity(int i) const {
    return RightSideHas(*this, i, KeyGetTangentVelocityMode(i));
}

void KFCurve::KeySetLeftTangentVelocityMode(int i, bool has_velocity) {
    InvalidateCache();
    if (FollowsCubicKey(*this, i)) {
        KeySetTangentVelocityMode(i - 1, SidesIf(has_velocity), TangentSides::kNextLeft);
    }
}

void KFCurve::KeySetRightTangentVelocityMode(int i, bool has_velocity) {
    InvalidateCache();
    if (StartsCubicSegment(*this, i))
        KeySetTangentVelocityMode(i, SidesIf(has_velocity), TangentSides::kRight);
}

// A side without a velocity reports zero, whatever its field holds.
float KFCurve::KeyGetLeftTangentVelocity(int i) const {
    return KeyIsLeftTangentVelocity(i) ? KeyGetDataFloat(i - 1, KeyData::kNextLeftVelocity) : 0.0f;
}

float KFCurve::KeyGetRightTangentVelocity(int i) const {
    return KeyIsRightTangentVelocity(i) ? KeyGetDataFloat(i, KeyData::kRightVelocity) : 0.0f;
}

// Like the weight, a velocity turns its own mode on and is refused when the key before is TCB or
// not cubic.
void KFCurve::KeySetLeftTangentVelocity(int i, float velocity) {
    if (!PreviousKeyHasRoom(*this, i)) return;
    const KeyModifyScope modify(*this);
    KeySetLeftTangentVelocityMode(i, true);
    KeySetDataFloat(i - 1, KeyData::kNextLeftVelocity, velocity);
}

void KFCurve::KeySetRightTangentVelocity(int i, float velocity) {
    if (!StartsCubicSegment(*this, i)) return;
    const KeyModifyScope modify(*this);
    KeySetRightTangentVelocityMode(i, true);
    KeySetDataFloat(i, KeyData::kRightVelocity, velocity);
}

// Carries both the slope and the auto bias, so that KeySetLeftTangentInfo can store whichever the
// receiving key needs.
KFCurveTangentInfo KFCurve::KeyGetLeftTangentInfo(int i) const {
    return {KeyGetLeftDerivative(i),      KeyGetLeftTangentWeight(i),  KeyIsLeftTangentWeighted(i),
            KeyGetLeftTangentVelocity(i), KeyIsLeftTangentVelocity(i), KeyGetLeftAutoBias(i)};
}

KFCurveTangentInfo KFCurve::KeyGetRightTangentInfo(int i) const {
    return {KeyGetRightDerivative(i),      KeyGetRightTangentWeight(i),  KeyIsRightTangentWeighted(i),
            KeyGetRightTangentVelocity(i), KeyIsRightTangentVelocity(i), KeyGetRightAutoBias(i)};
}

void KFCurve::KeySetLeftTangentInfo(int i, const KFCurveTangentInfo& info, bool force_derivative) {
    // The first key has no left side, and a TCB key works out its own tangent.
    if (i <= 0 || i > LastKey() || SharesBit(KeyGetTangentMode(i), TangentMode::kTcb)) return;
    const KeyModifyScope modify(*this);
    KeySetLeftTangentWeight(i, info.weight);
    // On a TCB key the weight would be read out of its bias.
    KeySetLeftTangentWeightedMode(i, info.weighted && PreviousKeyHasRoom(*this, i));
    KeySetLeftTangentVelocity(i, info.velocity);
    // The mode must be set after the velocity, because setting the velocity turned it on. With
    // `has_velocity` false, the value is stored and the flag is cleared again.
    KeySetLeftTangentVelocityMode(i, info.has_velocity);
    // Where the field holds a bias, the bias is copied and the slope follows from the new
    // neighbours. `force_derivative` keeps the slope itself instead.
    if (!force_derivative && LeftSideIsBias(*this, i, true)) {
        KeySetLeftAutoBias(i, info.auto_bias);
    } else {
        KeySetLeftDerivative(i, info.derivative);
    }
}

// There is no range check here, so `i` must be the index of an existing key.
void KFCurve::KeySetRightTangentInfo(int i, const KFCurveTangentInfo& info, bool force_derivative) {
    if (SharesBit(KeyGetTangentMode(i), TangentMode::kTcb)) return;
    const KeyModifyScope modify(*this);
    KeySetRightTangentWeight(i, info.weight);
    // Comes after the weight, which has just turned this mode on.
    KeySetRightTangentWeightedMode(i, info.weighted);
    KeySetRightTangentVelocity(i, info.velocity);
    KeySetRightTangentVelocityMode(i, info.has_velocity);
    // The last key takes the bias even when the derivative is forced, because
    // KeySetRightDerivative ignores the last key and nothing would be stored.
    if (keys_[i].IsAuto() && (!force_derivative || i == LastKey())) {
        KeySetRightAutoBias(i, info.auto_bias);
    } else {
        KeySetRightDerivative(i, info.derivative);
    }
}

}  // namespace zntkit
