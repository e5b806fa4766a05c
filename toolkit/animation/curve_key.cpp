/*
 * Stores a curve key's tangent data in a few 32-bit words whose meaning depends on the key's mode.
 * Slopes are whole floats, weights and velocities are 16-bit fixed-point numbers packed two to a
 * word, and a TCB key puts three raw floats in the same array. The setters for a whole key go
 * through the single ones, which do the limiting and packing. The interpolation has to be set
 * before the data, because a change to cubic resets the weights and velocities.
 */
#include "toolkit/animation/curve_key.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace zntkit {
namespace {

// With 16 signed bits this gives a range of about -3.277 to 3.277.
constexpr float kFixedPointScale = 9999.0f;
constexpr float kMinWeight = 0.00010001f;
constexpr float kMaxWeight = 0.99f;

// Where a weight or a velocity lies among the data words.
struct FixedPointSlot {
    int word;
    int shift;
};

// Valid from the first weight on. Index 3 gives word 1 + 3 / 2 = 2 and shift 16, the upper half.
constexpr FixedPointSlot SlotOf(KeyData which) {
    const int index = static_cast<int>(which);
    return {1 + index / 2, index % 2 * 16};
}

std::uint16_t ToFixedPoint(float value) {
    using Limits = std::numeric_limits<std::int16_t>;
    // NaN would pass through the clamp, and casting it to an integer is undefined.
    if (std::isnan(value)) return 0;
    const float scaled = std::clamp<float>(value * kFixedPointScale, Limits::min(), Limits::max());
    // The cast drops the fraction: 0.5 becomes 4999 and reads back as about 0.49995. The unsigned
    // result keeps a negative number's sign bits out of the other half of the word.
    return static_cast<std::uint16_t>(static_cast<std::int16_t>(scaled));
}

// Sides in `mask` are taken from `mode`, and the others stay as they are.
TangentSides ReplaceSides(TangentSides sides, TangentSides mode, TangentSides mask) {
    return TangentSides((unsigned(sides) & ~unsigned(mask)) | (unsigned(mode) & unsigned(mask)));
}

}  // namespace

// Resets everything but the data words.
void KFCurveKey::Init() {
    const auto data = data_;
    *this = {};
    data_ = data;
}

void KFCurveKey::Set(KTime time, float value, const KFCurveKeyShape& shape) {
    time_ = time;
    value_ = value;
    SetInterpolation(shape.interpolation);
    SetTangentMode(shape.tangent_mode);
    SetDataFloat(KeyData::kRightSlope, shape.right_slope);
    SetDataFloat(KeyData::kNextLeftSlope, shape.next_left_slope);
    SetTangentWeightMode(shape.weight_mode);
    SetDataFloat(KeyData::kRightWeight, shape.right_weight);
    SetDataFloat(KeyData::kNextLeftWeight, shape.next_left_weight);
    SetDataFloat(KeyData::kRightVelocity, shape.right_velocity);
    SetDataFloat(KeyData::kNextLeftVelocity, shape.next_left_velocity);
}

void KFCurveKey::SetTCB(KTime time, float value, const KFCurveTCB& tcb) {
    time_ = time;
    value_ = value;
    SetInterpolation(KeyInterpolation::kCubic);
    SetTangentMode(TangentMode::kTcb);
    SetDataRaw(KeyRawData::kTension, tcb.tension);
    SetDataRaw(KeyRawData::kContinuity, tcb.continuity);
    SetDataRaw(KeyRawData::kBias, tcb.bias);
}

void KFCurveKey::SetInterpolation(KeyInterpolation interpolation) {
    // The words may hold anything while the key isn't cubic. A key that is already cubic keeps its
    // weights.
    if (!IsCubic() && interpolation == KeyInterpolation::kCubic) {
        weighted_ = with_velocity_ = TangentSides::kNone;
        SetDataFloat(KeyData::kRightWeight, kDefaultTangentWeight);
        SetDataFloat(KeyData::kNextLeftWeight, kDefaultTangentWeight);
        SetDataRaw(KeyRawData::kVelocities, 0.0f);
    }
    SetBits(kInterpolationMask, unsigned(interpolation));
}

void KFCurveKey::SetTangentWeightMode(TangentSides mode, TangentSides mask) {
    weighted_ = ReplaceSides(weighted_, mode, mask);
}

void KFCurveKey::SetTangentVelocityMode(TangentSides mode, TangentSides mask) {
    with_velocity_ = ReplaceSides(with_velocity_, mode, mask);
}

float KFCurveKey::GetDataFloat(KeyData which) const {
    if (which < KeyData::kRightWeight) return std::bit_cast<float>(data_[int(which)]);
    const auto [word, shift] = SlotOf(which);
    // The narrowing cast drops the other half and brings back the sign.
    return static_cast<float>(static_cast<std::int16_t>(data_[word] >> shift)) / kFixedPointScale;
}

void KFCurveKey::SetDataFloat(KeyData which, float value) {
    if (which < KeyData::kRightWeight) {
        data_[int(which)] = std::bit_cast<std::uint32_t>(value);
        return;
    }
    if (which < KeyData::kRightVelocity) {
        // Only weights are limited like this. NaN is tested first because a clamp would let it
        // through.
        value = std::isnan(value) ? kDefaultTangentWeight : std::clamp(value, kMinWeight, kMaxWeight);
    }
    const auto [word, shift] = SlotOf(which);
    // Clears and refills one half, so the value that shares the word is untouched.
    data_[word] = (data_[word] & ~(0xFFFFu << shift)) | (std::uint32_t{ToFixedPoint(value)} << shift);
}

float KFCurveKey::GetDataRaw(KeyRawData which) const {
    return std::bit_cast<float>(data_[int(which)]);
}

void KFCurveKey::SetDataRaw(KeyRawData which, float value) {
    data_[int(which)] = std::bit_cast<std::uint32_t>(value);
}

KFCurveTCB KFCurveKey::GetTCB() const {
    return {GetDataRaw(KeyRawData::kTension), GetDataRaw(KeyRawData::kContinuity),
            GetDataRaw(KeyRawData::kBias)};
}

void KFCurveKey::MultTangent(float factor) {
    // In other modes these words hold biases or TCB parameters, which must not be scaled as
    // slopes.
    if (!IsUser()) return;
    for (const KeyData slope : {KeyData::kRightSlope, KeyData::kNextLeftSlope}) {
        SetDataFloat(slope, GetDataFloat(slope) * factor);
    }
}

}  // namespace zntkit
