#pragma once

#include "toolkit/core/math/vector.h"

namespace zntkit {

// Red, green, blue and alpha, opaque white by default. Every value is clamped to [0, 1] on its way in (a NaN
// passes), so a copy needs no clamping of its own and the type stays trivially copyable.
class KFbxColor {
public:
    constexpr KFbxColor() = default;
    constexpr KFbxColor(double red, double green, double blue, double alpha = 1.0)
        : rgba_{Clamp(red), Clamp(green), Clamp(blue), Clamp(alpha)} {}
    constexpr explicit KFbxColor(const KFbxDouble3& rgb) : KFbxColor(rgb[0], rgb[1], rgb[2]) {}
    constexpr explicit KFbxColor(const KFbxDouble4& rgba) : KFbxColor(rgba[0], rgba[1], rgba[2], rgba[3]) {}

    constexpr void Set(double red, double green, double blue, double alpha = 1.0) {
        *this = {red, green, blue, alpha};
    }

    constexpr double Red() const { return rgba_[0]; }
    constexpr double Green() const { return rgba_[1]; }
    constexpr double Blue() const { return rgba_[2]; }
    constexpr double Alpha() const { return rgba_[3]; }
    constexpr double operator[](int index) const { return rgba_[index]; }

    constexpr KFbxDouble3 ToDouble3() const { return {Red(), Green(), Blue()}; }
    constexpr KFbxDouble4 ToDouble4() const { return rgba_; }

    constexpr bool operator==(const KFbxColor&) const = default;

private:
    static constexpr double Clamp(double value) { return value < 0.0 ? 0.0 : value > 1.0 ? 1.0 : value; }

    KFbxDouble4 rgba_{1.0, 1.0, 1.0, 1.0};
};

}  // namespace zntkit
