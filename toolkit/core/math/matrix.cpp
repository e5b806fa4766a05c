/*
 * Composes, inverts, compares and decomposes 4x4 transforms whose rows 0 to 2 are the axes and
 * whose row 3 is the translation, so a point multiplies from the left. Reading back rotation and
 * scaling rests on the axis lengths and on the handedness of the three axes. The setters of
 * KFbxAffineMatrix for one part take the others from the current matrix and rebuild it, so what
 * translation, rotation and scaling can't express, such as shear, doesn't survive them.
 */
#include "toolkit/core/math/matrix.h"

#include <cstring>

#include "toolkit/core/math/rotation.h"

namespace zntkit {
namespace {

KFbxVector4 Axis(const KgeMatrix& m, int row) {
    return KFbxVector4(m[row]);
}

void SetAxis(KgeMatrix& m, int row, const KFbxVector4& axis) {
    m[row] = {axis.x, axis.y, axis.z, m[row][3]};
}

void ScaleAxes(KgeMatrix& m, const KFbxVector4& scaling) {
    for (int r = 0; r < 3; ++r) {
        SetAxis(m, r, Axis(m, r) * scaling[r]);
    }
}

KFbxVector4 UnitAxis(int row) {
    return Axis(kIdentityMatrix, row);
}

// Scaling to nothing is a common way to hide an object. The axes that it flattened are chosen so that, with
// those that are left, they make a rotation.
void CompleteAxes(KgeMatrix& m, const KFbxVector4& scaling) {
    for (int kept = 0; kept < 3; ++kept) {
        const int next = (kept + 1) % 3;
        const int last = (kept + 2) % 3;
        // Goes on only from an axis that is left and whose predecessor in the cycle is flattened.
        // For scaling (2, 0, 3) that is axis 2, and axis 1 becomes axis 2 x axis 0. With all three
        // flattened nothing is changed.
        if (scaling[kept] == 0.0 || scaling[last] != 0.0) continue;
        const KFbxVector4 axis = Axis(m, kept);
        if (scaling[next] == 0.0) {
            // With one axis left, any perpendicular will do. The helper mustn't be nearly parallel
            // to it, or the cross product would vanish: a unit axis with 0.9 or more along `last`
            // has less than 0.44 along `kept`.
            const KFbxVector4 other = UnitAxis(std::fabs(axis[last]) < 0.9 ? last : kept);
            SetAxis(m, next, KFbxVector4NormalizedXYZ(other.CrossProduct(axis)));
        }
        SetAxis(m, last, KFbxVector4NormalizedXYZ(axis.CrossProduct(Axis(m, next))));
        return;
    }
}

int CompareColumns(const KgeMatrix& a, const KgeMatrix& b, int columns, double tolerance) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (std::fabs(a[r][c] - b[r][c]) > tolerance) return 1;
        }
    }
    return 0;
}

}  // namespace

KgeMatrix& KgeMatrixTranspose(KgeMatrix& result, const KgeMatrix& source) {
    // Copied first, so that `result` may be `source`.
    const KgeMatrix m = source;
    for (int r = 0; r < 4; ++r) {
        result[r] = {m[0][r], m[1][r], m[2][r], m[3][r]};
    }
    return result;
}

// Applies `b` first and then `a`, as the rows of `b` are carried through `a`. The product is built
// apart, so `result` may be either operand.
KgeMatrix& KgeMatrixMultiply(KgeMatrix& result, const KgeMatrix& a, const KgeMatrix& b) {
    KgeMatrix product;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            product[r][c] = b[r][0] * a[0][c] + b[r][1] * a[1][c] + b[r][2] * a[2][c] + b[r][3] * a[3][c];
        }
    }
    return result = product;
}

KgeMatrix& KgeMatrixFromAffine(KgeMatrix& result, const KgeMatrix& affine) {
    KgeMatrix m;
    return result = KgeAffineCopy(m, affine);
}

// Writes only the upper 3x3 part; the translation and the fourth column of `result` stay. It may
// be `a`, which is copied whole, or `b`, whose row r is read before row r is written.
KgeMatrix& KgeAffineMultiply3x3(KgeMatrix& result, const KgeMatrix& a, const KgeMatrix& b) {
    const KgeMatrix after = a;
    for (int r = 0; r < 3; ++r) {
        const KFbxDouble4 row = b[r];
        for (int c = 0; c < 3; ++c) {
            result[r][c] = row[0] * after[0][c] + row[1] * after[1][c] + row[2] * after[2][c];
        }
    }
    return result;
}

KgeMatrix& KgeAffineMultiply3x3Transposed(KgeMatrix& result, const KgeMatrix& a, const KgeMatrix& b) {
    KgeMatrix transposed;
    return KgeAffineMultiply3x3(result, KgeMatrixTranspose(transposed, a), b);
}

// Holds for axes at right angles to one another, whatever their lengths. Dividing by the squared
// length both transposes and unscales: an axis (2, 0, 0) gives 2 / 4 = 0.5, and a translation of 6
// along it becomes -3. A flattened axis gives zeros instead of a division by zero. The fourth
// column of `result` isn't written.
KgeMatrix& KgeAffineInverse(KgeMatrix& result, const KgeMatrix& source) {
    const KgeMatrix m = source;
    for (int r = 0; r < 3; ++r) {
        const double squared_length = Axis(m, r).DotProduct(Axis(m, r));
        for (int c = 0; c < 3; ++c) {
            result[c][r] = squared_length == 0.0 ? 0.0 : m[r][c] / squared_length;
        }
    }
    for (int c = 0; c < 3; ++c) {
        result[3][c] = -(m[3][0] * result[0][c] + m[3][1] * result[1][c] + m[3][2] * result[2][c]);
    }
    return result;
}

int KgeAffineCompare(const KgeMatrix& a, const KgeMatrix& b, double tolerance) {
    // An exact comparison goes by bytes, so 0.0 and -0.0 differ, and it leaves out only the last
    // double. Of the result, only zero or nonzero has a meaning.
    if (tolerance == 0.0) return std::memcmp(&a, &b, sizeof a - sizeof(double));
    return CompareColumns(a, b, 3, tolerance);
}

int KFbxGeneralMatrixCompare(const KgeMatrix& a, const KgeMatrix& b, double tolerance) {
    if (tolerance == 0.0) return std::memcmp(&a, &b, sizeof a);
    return CompareColumns(a, b, 4, tolerance);
}

bool KgeAffineIsDirect(const KgeMatrix& m) {
    // The triple product is negative for mirrored axes. Flattened ones give 0 and count as direct.
    return Axis(m, 0).DotProduct(Axis(m, 1).CrossProduct(Axis(m, 2))) >= 0.0;
}

KFbxVector4& KgeAffineGetScaling(KFbxVector4& scaling, const KgeMatrix& m) {
    // A mirroring can't be traced to one axis, so all three take the sign: a matrix scaled by (-2,
    // 3, 4) reads back as (-2, -3, -4). Dividing by these leaves a proper rotation, which
    // KgeAffineGetRotation depends on.
    const double sign = KgeAffineIsDirect(m) ? 1.0 : -1.0;
    for (int r = 0; r < 3; ++r) {
        scaling[r] = sign * Axis(m, r).Length();
    }
    return scaling;
}

KFbxVector4& KgeAffineGetRotation(KFbxVector4& angles, const KgeMatrix& m) {
    KFbxVector4 scaling;
    KgeAffineGetScaling(scaling, m);
    KgeMatrix rotation;
    for (int r = 0; r < 3; ++r) {
        if (scaling[r] != 0.0) SetAxis(rotation, r, Axis(m, r) / scaling[r]);
    }
    // Needs the remaining axes at unit length, so it follows the division.
    CompleteAxes(rotation, scaling);
    return KFbxGeneralMatrixGetEulerXYZ(angles, rotation);
}

KgeMatrix& KgeAffineSetTRS(KgeMatrix& m, const KFbxVector4& translation, const KFbxVector4& angles,
                           const KFbxVector4& scaling) {
    KFbxGeneralMatrixSetEulerXYZ(m, angles.x, angles.y, angles.z);
    // Scaling the rows makes the scaling act on a point before the rotation does.
    ScaleAxes(m, scaling);
    SetAxis(m, 3, translation);
    return m;
}

KFbxVector4 KFbxAffineMatrix::GetR() const {
    KFbxVector4 angles;
    return KgeAffineGetRotation(angles, *this);
}

KFbxVector4 KFbxAffineMatrix::GetS() const {
    KFbxVector4 scaling;
    return KgeAffineGetScaling(scaling, *this);
}

void KFbxAffineMatrix::SetT(const KFbxVector4& translation) {
    SetTRS(translation, GetR(), GetS());
}

void KFbxAffineMatrix::SetR(const KFbxVector4& angles) {
    SetTRS(GetT(), angles, GetS());
}

void KFbxAffineMatrix::SetQ(const KgeQuaternion& rotation) {
    // Read before the quaternion overwrites the axes that hold it.
    const KFbxVector4 scaling = GetS();
    ScaleAxes(KgeQuaternionToMatrix(*this, rotation), scaling);
}

void KFbxAffineMatrix::SetS(const KFbxVector4& scaling) {
    SetTRS(GetT(), GetR(), scaling);
}

KFbxAffineMatrix KFbxAffineMatrix::Inverse() const {
    KFbxAffineMatrix inverse;
    KgeAffineInverse(inverse, *this);
    return inverse;
}

// Transposes all four rows, so the translation ends up in the fourth column.
KFbxAffineMatrix KFbxAffineMatrix::Transpose() const {
    KFbxAffineMatrix transposed;
    KgeMatrixTranspose(transposed, *this);
    return transposed;
}

}  // namespace zntkit
