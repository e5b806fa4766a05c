// Vector value types. All are trivially copyable, without padding, so arrays of them may be moved as bytes.
#pragma once

#include <array>
#include <cmath>

namespace zntkit {

// The plain tuples that properties hold. They compare exactly.
using KFbxDouble2 = std::array<double, 2>;
using KFbxDouble3 = std::array<double, 3>;
using KFbxDouble4 = std::array<double, 4>;
using KFbxDouble44 = std::array<KFbxDouble4, 4>;

// Exact; a NaN equals nothing.
constexpr bool KFbxDouble3Equal(const KFbxDouble3& a, const KFbxDouble3& b) {
    return a == b;
}

// How far apart two components of vectors, matrices or units may lie and still count as equal.
inline constexpr double kMathTolerance = 1e-6;

struct KFbxVector2 {
    double x = 0.0;
    double y = 0.0;

    constexpr KFbxVector2() = default;
    constexpr KFbxVector2(double a, double b) : x(a), y(b) {}

    constexpr void Set(double a, double b) { *this = {a, b}; }
    constexpr double& operator[](int index) { return index == 0 ? x : y; }
    constexpr double operator[](int index) const { return index == 0 ? x : y; }

    // Exact, unlike the comparison of KFbxVector4.
    constexpr bool operator==(const KFbxVector2&) const = default;
};

// Arithmetic acts on all four components; length, products and comparisons look at x, y and z only.
struct KFbxVector4 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double w = 0.0;

    constexpr KFbxVector4() = default;
    // Three coordinates make a point, which has w = 1.
    constexpr KFbxVector4(double vx, double vy, double vz, double vw = 1.0) : x(vx), y(vy), z(vz), w(vw) {}
    constexpr explicit KFbxVector4(const KFbxDouble3& point) : KFbxVector4(point[0], point[1], point[2]) {}
    constexpr explicit KFbxVector4(const KFbxDouble4& v) : KFbxVector4(v[0], v[1], v[2], v[3]) {}

    constexpr KFbxDouble3 ToDouble3() const { return {x, y, z}; }
    constexpr KFbxDouble4 ToDouble4() const { return {x, y, z, w}; }

    constexpr void Set(double vx, double vy, double vz, double vw = 1.0) { *this = {vx, vy, vz, vw}; }
    constexpr void SetAt(int index, double value) { (*this)[index] = value; }
    // Takes x, y and z and sets w = 1.
    constexpr KFbxVector4& AssignPoint(const KFbxVector4& v) { return *this = {v.x, v.y, v.z, 1.0}; }

    constexpr double& operator[](int index) { return index == 0 ? x : index == 1 ? y : index == 2 ? z : w; }
    constexpr double operator[](int index) const {
        return index == 0 ? x : index == 1 ? y : index == 2 ? z : w;
    }

    constexpr KFbxVector4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr KFbxVector4 operator+(const KFbxVector4& v) const {
        return {x + v.x, y + v.y, z + v.z, w + v.w};
    }
    constexpr KFbxVector4 operator-(const KFbxVector4& v) const {
        return {x - v.x, y - v.y, z - v.z, w - v.w};
    }
    constexpr KFbxVector4 operator*(double s) const { return {x * s, y * s, z * s, w * s}; }
    constexpr KFbxVector4 operator/(double s) const { return {x / s, y / s, z / s, w / s}; }
    constexpr KFbxVector4& operator+=(const KFbxVector4& v) { return *this = *this + v; }
    constexpr KFbxVector4& operator-=(const KFbxVector4& v) { return *this = *this - v; }
    constexpr KFbxVector4& operator*=(double s) { return *this = *this * s; }
    constexpr KFbxVector4& operator/=(double s) { return *this = *this / s; }

    constexpr double DotProduct(const KFbxVector4& v) const { return x * v.x + y * v.y + z * v.z; }
    // The result has w = 1.
    constexpr KFbxVector4 CrossProduct(const KFbxVector4& v) const {
        return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x, 1.0};
    }
    double Length() const { return std::sqrt(DotProduct(*this)); }

    // A vector of length 0 becomes (0, 0, 0); w is never touched.
    void Normalize() {
        const double length = Length();
        if (length == 0.0) {
            x = y = z = 0.0;
            return;
        }
        const double reciprocal = 1.0 / length;
        x *= reciprocal;
        y *= reciprocal;
        z *= reciprocal;
    }

    // Within kMathTolerance. A vector that holds a NaN is neither equal nor unequal.
    bool operator==(const KFbxVector4& v) const {
        return std::fabs(x - v.x) <= kMathTolerance && std::fabs(y - v.y) <= kMathTolerance &&
               std::fabs(z - v.z) <= kMathTolerance;
    }
    bool operator!=(const KFbxVector4& v) const {
        return std::fabs(x - v.x) > kMathTolerance || std::fabs(y - v.y) > kMathTolerance ||
               std::fabs(z - v.z) > kMathTolerance;
    }
};

// Exact comparison of x, y and z.
constexpr bool KFbxVector4EqualXYZ(const KFbxVector4& a, const KFbxVector4& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

inline KFbxVector4 KFbxVector4NormalizedXYZ(KFbxVector4 v) {
    v.Normalize();
    return v;
}

inline constexpr KFbxVector4 kZeroVector{0.0, 0.0, 0.0, 0.0};
inline constexpr KFbxVector4 kOriginPoint{0.0, 0.0, 0.0, 1.0};
inline constexpr KFbxVector4 kUnitScaling{1.0, 1.0, 1.0, 1.0};

// The values of vector and colour properties in the older object model, each with its own default.
struct KgeTVector : KFbxDouble4 {
    constexpr KgeTVector() : KgeTVector(0.0, 0.0, 0.0) {}
    constexpr KgeTVector(double x, double y, double z, double w = 1.0) : KFbxDouble4{x, y, z, w} {}
};

struct KgeRGBVector : KFbxDouble4 {
    constexpr KgeRGBVector() : KgeRGBVector(0.0, 0.0, 0.0) {}
    constexpr KgeRGBVector(double red, double green, double blue) : KFbxDouble4{red, green, blue, 1.0} {}
};

struct KgeRGBAVector : KFbxDouble4 {
    constexpr KgeRGBAVector() : KgeRGBAVector(0.0, 0.0, 0.0, 0.0) {}
    constexpr KgeRGBAVector(double red, double green, double blue, double alpha)
        : KFbxDouble4{red, green, blue, alpha} {}
};

}  // namespace zntkit
