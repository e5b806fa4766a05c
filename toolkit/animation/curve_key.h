// One key of an animation curve. The segment between two keys is described on the key where it starts, so a
// key's incoming ("left") tangent is the "next-left" data of the key before it.
#pragma once

#include <array>
#include <cstdint>
#include <type_traits>

#include "toolkit/core/time.h"

namespace zntkit {

// How the curve runs from a key to the next. The values are bits, so that a set of them makes a mask.
enum class KeyInterpolation : std::uint16_t { kNone = 0, kConstant = 2, kLinear = 4, kCubic = 8 };

// Whose value a constant segment holds. Shares its bit with TangentMode::kAuto.
enum class ConstantMode : std::uint16_t { kStandard = 0, kNext = 0x100 };

enum class TangentMode : std::uint16_t {
    kNone = 0,
    kAuto = 0x100,   // The data are biases between the slopes of the neighbouring chords.
    kTcb = 0x200,    // The data are tension, continuity and bias.
    kUser = 0x400,   // The data are slopes.
    kBreak = 0x800,  // The two sides are independent.
    kAutoBreak = kAuto | kBreak,
    kUserBreak = kUser | kBreak,
    kClamp = 0x1000,  // An auto tangent is flat next to a key of equal value.
    kAutoClamp = kAuto | kClamp,
};

// Which ends of a key's segment have a weight, or a velocity.
enum class TangentSides : std::uint8_t { kNone = 0, kRight = 1, kNextLeft = 2, kBoth = 3 };

enum class KeyData {
    kRightSlope,     // The right bias of an auto key.
    kNextLeftSlope,  // The left bias of the next key, if that is auto.
    kRightWeight,
    kNextLeftWeight,
    kRightVelocity,
    kNextLeftVelocity,
};

// The same storage as plain floats. The bias lies on top of the two weights.
enum class KeyRawData { kTension, kContinuity, kBias, kVelocities };

template <typename T>
concept KeyFlags =
    std::is_same_v<T, KeyInterpolation> || std::is_same_v<T, TangentMode> || std::is_same_v<T, TangentSides>;

template <KeyFlags T>
constexpr T operator|(T a, T b) {
    return static_cast<T>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

template <KeyFlags T>
constexpr bool SharesBit(T a, T b) {
    return (static_cast<unsigned>(a) & static_cast<unsigned>(b)) != 0;
}

inline constexpr float kDefaultTangentWeight = 1.0f / 3.0f;

// The part of a key beyond its time and value, as KFCurveKey::Set takes it.
struct KFCurveKeyShape {
    KeyInterpolation interpolation = KeyInterpolation::kCubic;
    TangentMode tangent_mode = TangentMode::kAuto;
    float right_slope = 0.0f;
    float next_left_slope = 0.0f;
    TangentSides weight_mode = TangentSides::kNone;
    float right_weight = kDefaultTangentWeight;
    float next_left_weight = kDefaultTangentWeight;
    float right_velocity = 0.0f;
    float next_left_velocity = 0.0f;
};

struct KFCurveTCB {
    float tension = 0.0f;
    float continuity = 0.0f;
    float bias = 0.0f;
};

// One side of a key's tangent, whatever its mode.
struct KFCurveTangentInfo {
    float derivative = 0.0f;
    float weight = kDefaultTangentWeight;
    bool weighted = false;
    float velocity = 0.0f;
    bool has_velocity = false;
    float auto_bias = 0.0f;
};

class KFCurveKey {
public:
    // Zeroes the time, the value and every mode, and leaves the data.
    void Init();
    void Set(KTime time, float value, const KFCurveKeyShape& shape = {});
    void SetTCB(KTime time, float value, const KFCurveTCB& tcb);

    float GetValue() const { return value_; }
    void SetValue(float value) { value_ = value; }
    void IncValue(float increment) { value_ += increment; }
    void MultValue(float factor) { value_ *= factor; }
    KTime GetTime() const { return time_; }
    void SetTime(KTime time) { time_ = time; }

    KeyInterpolation GetInterpolation() const { return KeyInterpolation(flags_ & kInterpolationMask); }
    // A key that becomes cubic starts without weights and velocities.
    void SetInterpolation(KeyInterpolation interpolation);
    ConstantMode GetConstantMode() const { return ConstantMode(flags_ & kConstantModeMask); }
    void SetConstantMode(ConstantMode mode) { SetBits(kConstantModeMask, unsigned(mode)); }
    TangentMode GetTangentMode(bool with_clamp = false) const {
        return TangentMode(flags_ & (with_clamp ? kClampedTangentMask : kTangentMask));
    }
    void SetTangentMode(TangentMode mode) { SetBits(kClampedTangentMask, unsigned(mode)); }
    void SetBreak(bool broken) { SetBits(unsigned(TangentMode::kBreak), broken ? ~0u : 0u); }

    // The setters change only the sides named by `mask`.
    TangentSides GetTangentWeightMode() const { return weighted_; }
    void SetTangentWeightMode(TangentSides mode, TangentSides mask = TangentSides::kBoth);
    TangentSides GetTangentVelocityMode() const { return with_velocity_; }
    void SetTangentVelocityMode(TangentSides mode, TangentSides mask = TangentSides::kBoth);

    bool IsMarked() const { return (flags_ & kMarked) != 0; }
    void SetMarked(bool marked) { SetBits(kMarked, marked ? ~0u : 0u); }

    // Weights (0.0001 to 0.99) and velocities (within +-3.277) are limited and kept in steps of 1/9999.
    float GetDataFloat(KeyData which) const;
    void SetDataFloat(KeyData which, float value);
    float GetDataRaw(KeyRawData which) const;
    void SetDataRaw(KeyRawData which, float value);
    KFCurveTCB GetTCB() const;
    // Scales the slopes of a user key; does nothing to any other.
    void MultTangent(float factor);

    bool IsCubic() const { return GetInterpolation() == KeyInterpolation::kCubic; }
    // These three hold for cubic keys only, broken or not.
    bool IsAuto() const { return IsCubicWith(TangentMode::kAuto); }
    bool IsUser() const { return IsCubicWith(TangentMode::kUser); }
    bool IsTCB() const { return IsCubic() && GetTangentMode() == TangentMode::kTcb; }
    bool IsBroken() const { return SharesBit(GetTangentMode(), TangentMode::kBreak); }

private:
    static constexpr unsigned kInterpolationMask = 0x000E;
    static constexpr unsigned kConstantModeMask = 0x0100;
    static constexpr unsigned kTangentMask = 0x0F00;
    static constexpr unsigned kClampedTangentMask = 0x1F00;
    static constexpr unsigned kMarked = 0x8000;

    void SetBits(unsigned mask, unsigned bits) { flags_ = std::uint16_t((flags_ & ~mask) | (bits & mask)); }
    bool IsCubicWith(TangentMode mode) const {
        return IsCubic() && (GetTangentMode() | TangentMode::kBreak) == (mode | TangentMode::kBreak);
    }

    KTime time_;
    float value_ = 0.0f;
    std::uint16_t flags_ = 0;
    TangentSides weighted_ = TangentSides::kNone;
    TangentSides with_velocity_ = TangentSides::kNone;
    // Two floats, then two pairs of 16-bit fixed-point numbers.
    std::array<std::uint32_t, 4> data_{};
};

}  // namespace zntkit
