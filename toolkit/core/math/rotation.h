// Euler angles (in degrees) and quaternions. These functions read and write only the 3x3 part of a matrix and
// only x, y and z of an angle vector; they return what they wrote into.
#pragma once

#include <numbers>

#include "toolkit/core/math/matrix.h"

namespace zntkit {

inline constexpr double kDegreesToRadians = std::numbers::pi / 180.0;
inline constexpr double kRadiansToDegrees = 180.0 / std::numbers::pi;

// Need not have unit length.
struct KgeQuaternion {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double w = 1.0;
};

// The axis named first turns first, all about fixed axes. The code is 4 * first axis + 2 * parity +
// repetition, which is twice a node's "RotationOrder" value. Any other code acts as kXYZ.
enum class KgeRotationOrder {
    kXYZ,
    kXYX,
    kXZY,
    kXZX,
    kYZX,
    kYZY,
    kYXZ,
    kYXY,
    kZXY,
    kZXZ,
    kZYX,
    kZYZ,
    kSphericalXYZ
};

KgeMatrix& KFbxGeneralMatrixSetEulerXYZ(KgeMatrix& m, double x, double y, double z);
// Close to gimbal lock, y snaps to +-90 and the turn about Z is folded into the turn about X.
KFbxVector4& KFbxGeneralMatrixGetEulerXYZ(KFbxVector4& angles, const KgeMatrix& m);

// Each angle sits in the component of its axis. When an order repeats an axis, the second turn about it sits
// in the component of the unused axis.
KgeMatrix& KgeEulerToMatrixWithOrder(KgeRotationOrder order, KgeMatrix& m, const KFbxVector4& angles);
KFbxVector4& KgeMatrixToEulerWithOrder(KgeRotationOrder order, KFbxVector4& angles, const KgeMatrix& m);

// The components of the angle vector that an order turns about first, second and third (X 0, Y 1, Z 2). An
// order that repeats its first axis turns about it again, and keeps that angle in `third`, the component of
// the unused axis. kXYZ, kSphericalXYZ and any other code answer X, Y and Z.
struct KgeEulerAxes {
    int first;
    int second;
    int third;
    bool repeats;
    bool odd;  // an odd permutation of X, Y and Z, whose angles turn the other way
};
KgeEulerAxes GetEulerAxes(KgeRotationOrder order);

// The same with the angles in the order in which they turn. Not for the spherical order.
KgeMatrix& KgeEulerByAxesToMatrix(KgeMatrix& m, double first, double second, double third,
                                  KgeRotationOrder order);
KFbxVector4& KgeMatrixToEulerByAxes(KFbxVector4& angles, const KgeMatrix& m, KgeRotationOrder order);

KgeQuaternion& KgeMatrixToQuaternion(KgeQuaternion& q, const KgeMatrix& m);
// The zero quaternion gives the identity.
KgeMatrix& KgeQuaternionToMatrix(KgeMatrix& m, const KgeQuaternion& q);

// The Hamilton product; the result may be an operand.
constexpr KgeQuaternion& KgeQuaternionMultiply(KgeQuaternion& result, const KgeQuaternion& a,
                                               const KgeQuaternion& b) {
    return result = {
               a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
               a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

}  // namespace zntkit
