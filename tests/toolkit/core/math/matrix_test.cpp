/*
 * Tests affine and general matrices and their conversion to and from Euler angles and quaternions.
 * Two transforms with uneven scaling and three different angles serve as operands, so swapped axes
 * or a wrong order of factors show in the result. Angles are not unique, so most rotation tests
 * convert a matrix to angles or a quaternion and back and compare the matrices. Other tests call
 * functions with the result stored over an operand, or feed them half turns and zero scaling.
 */
#include "toolkit/core/math/matrix.h"

#include <gtest/gtest.h>

#include "toolkit/core/math/rotation.h"

namespace zntkit {
namespace {

using Order = KgeRotationOrder;

const KFbxAffineMatrix kParent({1, 2, 3}, {10, 20, 30}, {2, 3, 4});
const KFbxAffineMatrix kLocal({-4, 5, 6}, {-70, 15, 130}, {1, 0.5, 2});

KFbxAffineMatrix Rotation(Order order, const KFbxVector4& angles) {
    KFbxAffineMatrix m;
    KgeEulerToMatrixWithOrder(order, m, angles);
    return m;
}

KFbxVector4 Angles(Order order, const KgeMatrix& m) {
    KFbxVector4 angles;
    return KgeMatrixToEulerWithOrder(order, angles, m);
}

TEST(Matrix, ProductAppliesItsRightOperandFirst) {
    const KFbxVector4 point(7, -8, 9);
    EXPECT_EQ((kParent * kLocal).MultT(point), kParent.MultT(kLocal.MultT(point)));
    KgeMatrix full;
    // The general product must agree with the affine one as long as both operands are affine.
    EXPECT_TRUE(KFbxGeneralMatrixEqual(KgeMatrixMultiply(full, kParent, kLocal), kParent * kLocal));
}

TEST(Matrix, ResultMayBeEitherOperand) {
    for (const auto multiply :
         {KgeAffineMultiply, KgeMatrixMultiply, KgeAffineMultiply3x3, KgeAffineMultiply3x3Transposed}) {
        // Each result is computed once into a separate matrix and once over an operand. A function
        // that wrote an element before it had read all it needs from that row or column would
        // differ. The rows are compared directly, since both runs do the same arithmetic.
        KgeMatrix a = kParent, apart_from_a = kParent, b = kLocal, apart_from_b = kLocal;
        EXPECT_EQ(multiply(a, a, kLocal).rows, multiply(apart_from_a, kParent, kLocal).rows);
        EXPECT_EQ(multiply(b, kParent, b).rows, multiply(apart_from_b, kParent, kLocal).rows);
    }
    KgeMatrix m = kParent;
    EXPECT_EQ(KgeMatrixTranspose(m, m).rows, kParent.Transpose().rows);
    m = kParent;
    EXPECT_EQ(KgeAffineInverse(m, m).rows, kParent.Inverse().rows);
}

TEST(Matrix, InverseUndoesATransformWithoutShear) {
    EXPECT_EQ(kParent * kParent.Inverse(), kIdentityMatrix);
    EXPECT_EQ(kParent.Inverse() * kParent, kIdentityMatrix);
    const KFbxAffineMatrix turn = Rotation(Order::kXYZ, {10, 20, 30});
    KFbxAffineMatrix product;
    // The transpose of a pure rotation is its inverse, so the turn multiplied by its own transpose
    // is the identity.
    KgeAffineMultiply3x3Transposed(product, turn, turn);
    EXPECT_EQ(product, kIdentityMatrix);
}

TEST(Matrix, SettersReplaceOnePartAndKeepTheOthers) {
    KFbxAffineMatrix m = kParent;
    m.SetR(kLocal.GetR());
    EXPECT_EQ(m, KFbxAffineMatrix({1, 2, 3}, {-70, 15, 130}, {2, 3, 4}));
    m.SetS(kLocal.GetS());
    m.SetT(kLocal.GetT());
    EXPECT_EQ(m, kLocal);
    // This quaternion is not of unit length. It has to be normalized, or the scaling would change;
    // equal z and w parts mean a half angle of 45 degrees, a turn of 90 about z.
    m.SetQ({0, 0, 1, 1});
    EXPECT_EQ(m, KFbxAffineMatrix({-4, 5, 6}, {0, 0, 90}, {1, 0.5, 2}));
}

TEST(Matrix, MirroredAndFlattenedTransformsSurviveARebuild) {
    // A matrix does not tell which axis was mirrored, so a negative determinant is read as -1 on
    // all three. The rest goes into the rotation: diag(-1, 1, 1) is -1 times a half turn about x,
    // diag(1, -1, -1).
    EXPECT_EQ(KFbxAffineMatrix({}, {}, {-1, 1, 1}).GetS(), KFbxVector4(-1, -1, -1));
    for (const KFbxVector4& scaling : {KFbxVector4(-1, 2, 3),
                                       {0, 2, 3},
                                       {1, 0, 3},
                                       {1, 2, 0},
                                       {2, 0, 0},
                                       {0, 2, 0},
                                       {0, 0, 2},
                                       {0, 0, 0}}) {
        const KFbxAffineMatrix m({1, 2, 3}, {10, 20, 30}, scaling);
        KFbxAffineMatrix rebuilt = m;
        // Setting the translation to its own value puts the matrix together again from its parts.
        // An axis scaled to zero has lost its direction, so the rotation must be completed from
        // those that are left.
        rebuilt.SetT(m.GetT());
        // The three coordinates differ in size, so a change on one axis cannot be hidden by
        // another.
        EXPECT_EQ(rebuilt.MultT({1, 10, 100}), m.MultT({1, 10, 100}));
    }
}

TEST(Matrix, ToleranceZeroComparesBytes) {
    KgeMatrix m;
    // -0.0 equals 0.0 as a number but not as bytes, so only a tolerance of zero sees it.
    m[3][0] = -0.0;
    EXPECT_NE(KgeAffineCompare(m, kIdentityMatrix, 0), 0);
    // This element lies outside the affine part: the affine comparison passes over it, the general
    // one does not.
    m[0][3] = 5;
    EXPECT_EQ(KgeAffineCompare(m, kIdentityMatrix, 1e-6), 0);
    EXPECT_FALSE(KFbxGeneralMatrixEqual(m, kIdentityMatrix));
}

TEST(Rotation, AxisNamedFirstTurnsFirst) {
    const auto x = Rotation(Order::kXYZ, {10, 0, 0}), y = Rotation(Order::kXYZ, {0, 25, 0}),
               z = Rotation(Order::kXYZ, {0, 0, 40});
    // An angle belongs to its axis, not to its place in the order's name: y turns by 25 in each of
    // the first six. The rightmost factor acts first. Where x comes twice, the slot of the unused
    // z holds the second turn, here 40.
    const std::pair<Order, KFbxAffineMatrix> cases[] = {
        {Order::kXYZ, z * y * x},
        {Order::kXZY, y * z * x},
        {Order::kYZX, x * z * y},
        {Order::kYXZ, z * x * y},
        {Order::kZXY, y * x * z},
        {Order::kZYX, x * y * z},
        {Order::kXYX, Rotation(Order::kXYZ, {40, 0, 0}) * y * x}};
    for (const auto& [order, expected] : cases) {
        EXPECT_EQ(Rotation(order, {10, 25, 40}), expected) << static_cast<int>(order);
    }
    EXPECT_EQ(Rotation(Order::kXZY, {0, 0, 90}).MultT({1, 0, 0}), KFbxVector4(0, 1, 0));
}

TEST(Rotation, AnglesOfAMatrixGiveItBackInEveryOrderEvenAtGimbalLock) {
    // With a middle turn of 90 or -90 degrees, or of 0 or 180 when the first axis comes back, two
    // turns share one axis and their angles cannot be told apart.
    constexpr double kSamples[] = {-135, -90, -20, 0, 55, 90, 180};
    for (int code = 0; code <= static_cast<int>(Order::kSphericalXYZ); ++code) {
        const auto order = static_cast<Order>(code);
        for (int i = 0; i < 7 * 7 * 7; ++i) {
            // The digits of i in base 7 choose the three angles: i = 100 gives the indices 2, 0
            // and 2, so -20, -135 and -20.
            const KFbxAffineMatrix m =
                Rotation(order, {kSamples[i % 7], kSamples[i / 7 % 7], kSamples[i / 49]});
            const KFbxVector4 angles = Angles(order, m);
            // Here the x axis points exactly backwards, and the spherical order answers with one
            // fixed triple that need not give the matrix back.
            if (order == Order::kSphericalXYZ && m[0][0] <= -0.9999999999) {
                EXPECT_EQ(angles, KFbxVector4(180, 180, 180));
            } else {
                // A value that is not a number does not equal itself, so comparing the angles with
                // themselves rules it out.
                EXPECT_TRUE(KFbxGeneralMatrixEqual(Rotation(order, angles), m) && angles == angles)
                    << code << " " << i;
            }
        }
    }
    // Two triples describe the same turn: negate the middle angle and shift the outer two by 180.
    // For XZX the middle is z, so 40 becomes -40, and 10 and 25 become -170 and -155. This fixes
    // which of them is returned.
    EXPECT_EQ(Angles(Order::kXZX, Rotation(Order::kXZX, {10, 25, 40})), KFbxVector4(-170, -155, -40));
}

TEST(Rotation, QuaternionsKeepTheRotationThroughHalfTurns) {
    // At a half turn the w part of the quaternion is zero, so the conversion cannot divide by it
    // and has to start from another part.
    for (const KFbxVector4& angles :
         {KFbxVector4(10, 20, 30), {180, 0, 0}, {0, 180, 0}, {0, 0, 180}, {180, 0, 90}, {90, 180, 0}}) {
        const KFbxAffineMatrix m = Rotation(Order::kXYZ, angles);
        KgeQuaternion q;
        KFbxAffineMatrix back;
        KgeQuaternionToMatrix(back, KgeMatrixToQuaternion(q, m));
        EXPECT_EQ(back, m);
        // The result is both operands at once, so all parts must be read before the first is
        // written.
        KgeQuaternionToMatrix(back, KgeQuaternionMultiply(q, q, q));
        EXPECT_EQ(back, m * m);
    }
    KgeMatrix m = kParent;
    // A quaternion of length zero cannot be normalized; the first row must become that of the
    // identity, without a division by zero and without the old scaling.
    EXPECT_EQ(KgeQuaternionToMatrix(m, {0, 0, 0, 0})[0], (KFbxDouble4{1, 0, 0, 0}));
}

}  // namespace
}  // namespace zntkit
