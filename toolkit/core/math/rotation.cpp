#include "toolkit/core/math/rotation.h"

#include <algorithm>

namespace zntkit {
namespace {

constexpr double kGimbalLockSine = 0.999999;
constexpr double kDegenerateLength = 1.6e-9;
constexpr double kNegligibleSquare = 1e-10;
constexpr double kOppositeCosine = -0.9999999999;

bool UsesGeneralFormulas(KgeRotationOrder order) {
    return order > KgeRotationOrder::kXYZ && order < KgeRotationOrder::kSphericalXYZ;
}

KgeQuaternion Normalized(const KgeQuaternion& q) {
    const double length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}

// A twist about X followed by a swing that the Y and Z angles give.
KgeMatrix& SphericalToMatrix(KgeMatrix& m, const KFbxVector4& angles) {
    const KFbxVector4 half = angles * (kDegreesToRadians / 2.0);
    const KgeQuaternion swing{0.0, std::sin(half.y), std::sin(half.z), std::cos(half.y) * std::cos(half.z)};
    const KgeQuaternion twist{std::sin(half.x), 0.0, 0.0, std::cos(half.x)};
    KgeQuaternion rotation;
    return KgeQuaternionToMatrix(m, KgeQuaternionMultiply(rotation, swing, twist));
}

KFbxVector4& MatrixToSpherical(KFbxVector4& angles, const KgeMatrix& m) {
    if (m[0][0] <= kOppositeCosine) return angles = {180.0, 180.0, 180.0, angles.w};

    const KgeQuaternion swing = Normalized({0.0, -m[0][2], m[0][1], 1.0 + m[0][0]});
    // The swing that the angles give isn't of unit length; this restores the length it had.
    const double p = (swing.y * swing.y) * (swing.z * swing.z);
    const double length =
        p > kNegligibleSquare ? std::sqrt((1.0 - std::sqrt(std::max(1.0 - 4.0 * p, 0.0))) * 0.5 / p) : 1.0;
    angles.y = std::asin(std::clamp(length * swing.y, -1.0, 1.0)) * (2.0 * kRadiansToDegrees);
    angles.z = std::asin(std::clamp(length * swing.z, -1.0, 1.0)) * (2.0 * kRadiansToDegrees);

    KgeQuaternion rotation;
    KgeMatrixToQuaternion(rotation, m);
    const KgeQuaternion t =
        Normalized(KgeQuaternionMultiply(rotation, {-swing.x, -swing.y, -swing.z, swing.w}, rotation));
    angles.x =
        std::atan2(2.0 * (t.y * t.z + t.w * t.x), 2.0 * (0.5 - t.x * t.x - t.z * t.z)) * kRadiansToDegrees;
    return angles;
}

}  // namespace

KgeMatrix& KFbxGeneralMatrixSetEulerXYZ(KgeMatrix& m, double x, double y, double z) {
    const double sx = std::sin(x * kDegreesToRadians), cx = std::cos(x * kDegreesToRadians);
    const double sy = std::sin(y * kDegreesToRadians), cy = std::cos(y * kDegreesToRadians);
    const double sz = std::sin(z * kDegreesToRadians), cz = std::cos(z * kDegreesToRadians);
    m[0] = {cy * cz, cy * sz, -sy, m[0][3]};
    m[1] = {sx * sy * cz - cx * sz, sx * sy * sz + cx * cz, sx * cy, m[1][3]};
    m[2] = {cx * sy * cz + sx * sz, cx * sy * sz - sx * cz, cx * cy, m[2][3]};
    return m;
}

KFbxVector4& KFbxGeneralMatrixGetEulerXYZ(KFbxVector4& angles, const KgeMatrix& m) {
    if (m[0][2] >= kGimbalLockSine) {
        return angles = {std::atan2(-m[2][1], -m[2][0]) * kRadiansToDegrees, -90.0, 0.0, angles.w};
    }
    if (m[0][2] > -kGimbalLockSine) {
        return angles = {std::atan2(m[1][2], m[2][2]) * kRadiansToDegrees,
                         -std::asin(m[0][2]) * kRadiansToDegrees,
                         std::atan2(m[0][1], m[0][0]) * kRadiansToDegrees, angles.w};
    }
    return angles = {std::atan2(m[1][0], m[1][1]) * kRadiansToDegrees, 90.0, 0.0, angles.w};
}

KgeEulerAxes GetEulerAxes(KgeRotationOrder order) {
    const int code = UsesGeneralFormulas(order) ? static_cast<int>(order) : 0;
    const int first = code / 4;
    const bool odd = code / 2 % 2 == 1;
    return {first, (first + 1 + odd) % 3, (first + 2 - odd) % 3, code % 2 == 1, odd};
}

KgeMatrix& KgeEulerToMatrixWithOrder(KgeRotationOrder order, KgeMatrix& m, const KFbxVector4& angles) {
    if (order == KgeRotationOrder::kSphericalXYZ) return SphericalToMatrix(m, angles);
    if (!UsesGeneralFormulas(order)) return KFbxGeneralMatrixSetEulerXYZ(m, angles.x, angles.y, angles.z);
    const KgeEulerAxes axes = GetEulerAxes(order);
    return KgeEulerByAxesToMatrix(m, angles[axes.first], angles[axes.second], angles[axes.third], order);
}

KFbxVector4& KgeMatrixToEulerWithOrder(KgeRotationOrder order, KFbxVector4& angles, const KgeMatrix& m) {
    if (order == KgeRotationOrder::kSphericalXYZ) return MatrixToSpherical(angles, m);
    if (!UsesGeneralFormulas(order)) return KFbxGeneralMatrixGetEulerXYZ(angles, m);
    KFbxVector4 turns;
    KgeMatrixToEulerByAxes(turns, m, order);
    const KgeEulerAxes axes = GetEulerAxes(order);
    angles[axes.first] = turns[0];
    angles[axes.second] = turns[1];
    angles[axes.third] = turns[2];
    return angles;
}

KgeMatrix& KgeEulerByAxesToMatrix(KgeMatrix& m, double first, double second, double third,
                                  KgeRotationOrder order) {
    const auto [i, j, k, repeats, odd] = GetEulerAxes(order);
    const double to_radians = odd ? -kDegreesToRadians : kDegreesToRadians;
    const double si = std::sin(first * to_radians), ci = std::cos(first * to_radians);
    const double sj = std::sin(second * to_radians), cj = std::cos(second * to_radians);
    const double sh = std::sin(third * to_radians), ch = std::cos(third * to_radians);
    const double cc = ci * ch, cs = ci * sh, sc = si * ch, ss = si * sh;
    // clang-format off
    if (repeats) {
        m[i][i] = cj;       m[i][j] = sj * sh;       m[i][k] = -sj * ch;
        m[j][i] = sj * si;  m[j][j] = cc - cj * ss;  m[j][k] = cj * sc + cs;
        m[k][i] = sj * ci;  m[k][j] = -cj * cs - sc; m[k][k] = cj * cc - ss;
    } else {
        m[i][i] = cj * ch;      m[i][j] = cj * sh;      m[i][k] = -sj;
        m[j][i] = sj * sc - cs; m[j][j] = sj * ss + cc; m[j][k] = cj * si;
        m[k][i] = sj * cc + ss; m[k][j] = sj * cs - sc; m[k][k] = cj * ci;
    }
    // clang-format on
    return m;
}

KFbxVector4& KgeMatrixToEulerByAxes(KFbxVector4& angles, const KgeMatrix& m, KgeRotationOrder order) {
    const auto [i, j, k, repeats, odd] = GetEulerAxes(order);
    const double length = repeats ? std::sqrt(m[j][i] * m[j][i] + m[k][i] * m[k][i])
                                  : std::sqrt(m[i][i] * m[i][i] + m[i][j] * m[i][j]);
    const double second = repeats ? std::atan2(length, m[i][i]) : std::atan2(-m[i][k], length);
    double first = 0.0;
    double third = 0.0;
    if (length > kDegenerateLength) {
        first = repeats ? std::atan2(m[j][i], m[k][i]) : std::atan2(m[j][k], m[k][k]);
        third = repeats ? std::atan2(m[i][j], -m[i][k]) : std::atan2(m[i][j], m[i][i]);
    } else {
        first = std::atan2(-m[k][j], m[j][j]);
    }
    const double to_degrees = odd ? -kRadiansToDegrees : kRadiansToDegrees;
    return angles = {first * to_degrees, second * to_degrees, third * to_degrees, angles.w};
}

KgeQuaternion& KgeMatrixToQuaternion(KgeQuaternion& q, const KgeMatrix& m) {
    if (const double ww = (m[0][0] + m[1][1] + m[2][2] + 1.0) * 0.25; ww > kNegligibleSquare) {
        const double w = std::sqrt(ww);
        const double s = 0.25 / w;
        return q = {(m[1][2] - m[2][1]) * s, (m[2][0] - m[0][2]) * s, (m[0][1] - m[1][0]) * s, w};
    }
    if (const double xx = (m[2][2] + m[1][1]) * -0.5; xx > kNegligibleSquare) {
        const double x = std::sqrt(xx);
        const double s = 0.5 / x;
        return q = {x, m[0][1] * s, m[0][2] * s, 0.0};
    }
    if (const double yy = (1.0 - m[2][2]) * 0.5; yy > kNegligibleSquare) {
        const double y = std::sqrt(yy);
        return q = {0.0, y, m[1][2] * (0.5 / y), 0.0};
    }
    return q = {0.0, 0.0, 1.0, 0.0};
}

KgeMatrix& KgeQuaternionToMatrix(KgeMatrix& m, const KgeQuaternion& q) {
    const auto [x, y, z, w] = q;
    const double norm = x * x + y * y + z * z + w * w;
    const double s = norm == 0.0 ? 0.0 : 2.0 / norm;
    const double xs = x * s, ys = y * s, zs = z * s;
    m[0] = {1.0 - y * ys - z * zs, x * ys + w * zs, x * zs - w * ys, m[0][3]};
    m[1] = {x * ys - w * zs, 1.0 - x * xs - z * zs, y * zs + w * xs, m[1][3]};
    m[2] = {x * zs + w * ys, y * zs - w * xs, 1.0 - x * xs - y * ys, m[2][3]};
    return m;
}

}  // namespace zntkit
