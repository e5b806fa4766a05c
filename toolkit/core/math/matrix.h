// 4x4 matrices. Rows 0 to 2 are the images of the axes and row 3 is the translation; points are row vectors.
// A product of `a` and `b` applies `b` first, so global = parent * local. Angles are in degrees.
//
// The free functions take any of the three matrix types, write into their first argument, which may be one of
// the operands, and return it. The "affine" ones leave column 3 alone; the "3x3" ones the translation too.
#pragma once

#include "toolkit/core/math/vector.h"

namespace zntkit {

struct KgeQuaternion;

// Sixteen doubles, the identity by default: the value of matrix properties and the storage of every matrix.
struct KgeMatrix {
    KFbxDouble44 rows{
        {{1.0, 0.0, 0.0, 0.0}, {0.0, 1.0, 0.0, 0.0}, {0.0, 0.0, 1.0, 0.0}, {0.0, 0.0, 0.0, 1.0}}};

    constexpr KFbxDouble4& operator[](int row) { return rows[row]; }
    constexpr const KFbxDouble4& operator[](int row) const { return rows[row]; }
    constexpr double Get(int row, int column) const { return rows[row][column]; }
};

constexpr void KgeMatrixSetIdentity(KgeMatrix& m) {
    m = KgeMatrix{};
}

KgeMatrix& KgeMatrixTranspose(KgeMatrix& result, const KgeMatrix& source);
KgeMatrix& KgeMatrixMultiply(KgeMatrix& result, const KgeMatrix& a, const KgeMatrix& b);
// The 3x3 part and the translation of `affine`, with column 3 set to (0, 0, 0, 1).
KgeMatrix& KgeMatrixFromAffine(KgeMatrix& result, const KgeMatrix& affine);

inline KgeMatrix& KgeAffineCopy(KgeMatrix& result, const KgeMatrix& source) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c) {
            result[r][c] = source[r][c];
        }
    }
    return result;
}

inline KgeMatrix& KgeAffineMultiply(KgeMatrix& result, const KgeMatrix& a, const KgeMatrix& b) {
    const KgeMatrix after = a;
    for (int r = 0; r < 4; ++r) {
        const KFbxDouble4 row = b[r];
        for (int c = 0; c < 3; ++c) {
            result[r][c] = row[0] * after[0][c] + row[1] * after[1][c] + row[2] * after[2][c];
        }
    }
    for (int c = 0; c < 3; ++c) {
        result[3][c] += after[3][c];
    }
    return result;
}

KgeMatrix& KgeAffineMultiply3x3(KgeMatrix& result, const KgeMatrix& a, const KgeMatrix& b);
// As KgeAffineMultiply3x3 with the transpose of `a`.
KgeMatrix& KgeAffineMultiply3x3Transposed(KgeMatrix& result, const KgeMatrix& a, const KgeMatrix& b);

// Holds for matrices without shear only. An axis of length 0 stays collapsed.
KgeMatrix& KgeAffineInverse(KgeMatrix& result, const KgeMatrix& source);

// 0 when the 3x3 parts and translations agree within the tolerance. Tolerance 0 compares the bytes of all
// elements but the last.
int KgeAffineCompare(const KgeMatrix& a, const KgeMatrix& b, double tolerance);

// Whether the transform doesn't mirror.
bool KgeAffineIsDirect(const KgeMatrix& m);
// The lengths of the axes, all negated when the matrix mirrors. Leaves w alone.
KFbxVector4& KgeAffineGetScaling(KFbxVector4& scaling, const KgeMatrix& m);
// The X, Y, Z Euler angles once the scaling is taken out; axes of length 0 are completed from the others.
// Leaves w alone.
KFbxVector4& KgeAffineGetRotation(KFbxVector4& angles, const KgeMatrix& m);
KgeMatrix& KgeAffineSetTRS(KgeMatrix& m, const KFbxVector4& translation, const KFbxVector4& angles,
                           const KFbxVector4& scaling);

// A transform: column 3 is (0, 0, 0, 1). Vectors read out of it have w = 0.
struct KFbxAffineMatrix : KgeMatrix {
    constexpr KFbxAffineMatrix() = default;
    // Takes all sixteen elements as they are.
    constexpr explicit KFbxAffineMatrix(const KgeMatrix& elements) : KgeMatrix(elements) {}
    KFbxAffineMatrix(const KFbxVector4& translation, const KFbxVector4& angles, const KFbxVector4& scaling) {
        SetTRS(translation, angles, scaling);
    }

    constexpr KFbxVector4 GetT() const { return {rows[3][0], rows[3][1], rows[3][2], 0.0}; }
    KFbxVector4 GetR() const;
    KFbxVector4 GetS() const;

    void SetTRS(const KFbxVector4& translation, const KFbxVector4& angles, const KFbxVector4& scaling) {
        KgeAffineSetTRS(*this, translation, angles, scaling);
    }
    // Each of these takes the matrix apart and rebuilds it with one part replaced, which drops any shear.
    void SetT(const KFbxVector4& translation);
    void SetR(const KFbxVector4& angles);
    void SetQ(const KgeQuaternion& rotation);
    void SetS(const KFbxVector4& scaling);

    // Transforms a point, whatever its w.
    constexpr KFbxVector4 MultT(const KFbxVector4& p) const {
        return {p.x * rows[0][0] + p.y * rows[1][0] + p.z * rows[2][0] + rows[3][0],
                p.x * rows[0][1] + p.y * rows[1][1] + p.z * rows[2][1] + rows[3][1],
                p.x * rows[0][2] + p.y * rows[1][2] + p.z * rows[2][2] + rows[3][2], 0.0};
    }

    KFbxAffineMatrix operator*(const KFbxAffineMatrix& first) const {
        KFbxAffineMatrix product;
        KgeAffineMultiply(product, *this, first);
        return product;
    }
    KFbxAffineMatrix& operator*=(const KFbxAffineMatrix& first) {
        KgeAffineMultiply(*this, *this, first);
        return *this;
    }

    // See KgeAffineInverse.
    KFbxAffineMatrix Inverse() const;
    KFbxAffineMatrix Transpose() const;

    // Within kMathTolerance.
    bool operator==(const KFbxAffineMatrix& other) const {
        return KgeAffineCompare(*this, other, kMathTolerance) == 0;
    }
};

inline constexpr KFbxAffineMatrix kIdentityMatrix{};

// A matrix about whose column 3 nothing is assumed, as poses and clusters store them.
struct KFbxGeneralMatrix : KgeMatrix {
    constexpr KFbxGeneralMatrix() = default;
    constexpr explicit KFbxGeneralMatrix(const KgeMatrix& elements) : KgeMatrix(elements) {}
};

// 0 when all sixteen elements agree within the tolerance. Tolerance 0 compares their bytes.
int KFbxGeneralMatrixCompare(const KgeMatrix& a, const KgeMatrix& b, double tolerance);

inline bool KFbxGeneralMatrixEqual(const KgeMatrix& a, const KgeMatrix& b) {
    return KFbxGeneralMatrixCompare(a, b, kMathTolerance) == 0;
}

}  // namespace zntkit
