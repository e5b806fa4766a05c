/*
 * Pins down the numeric edge cases of the vector, colour and unit-scale types, where w, tolerance,
 * clamping and zero scales need care. Each test works on temporaries or constants, so the tests
 * share no mutable state and can run in any order.
 */
#include "toolkit/core/math/vector.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "toolkit/core/math/color.h"
#include "toolkit/core/math/matrix.h"
#include "toolkit/core/math/unit_scale.h"
#include "toolkit/core/string.h"

namespace zntkit {
namespace {

// Four doubles make 32 bytes and sixteen make 128, so a padding or extra member stops the build
// here.
static_assert(std::is_trivially_copyable_v<KFbxVector4> && sizeof(KFbxVector4) == 32);
static_assert(std::is_trivially_copyable_v<KFbxColor> && sizeof(KFbxColor) == 32);
static_assert(std::is_trivially_copyable_v<KFbxAffineMatrix> && sizeof(KFbxAffineMatrix) == 128);

TEST(Vector, NormalizeAndCrossProductTreatWApart) {
    EXPECT_EQ(KFbxVector4NormalizedXYZ({0, 0, 0, 5}).ToDouble4(), (KFbxDouble4{0, 0, 0, 5}));
    const KFbxVector4 unit = KFbxVector4NormalizedXYZ({3, 0, 4, 7});
    // Equality ignores w, so this passes although w is 7, and w needs its own check.
    EXPECT_EQ(unit, KFbxVector4(0.6, 0, 0.8));
    EXPECT_EQ(unit.w, 7);
    EXPECT_EQ(KFbxVector4(1, 0, 0, 0).CrossProduct({0, 1, 0, 0}).ToDouble4(), (KFbxDouble4{0, 0, 1, 1}));
}

TEST(Vector, OnlyFourComponentVectorsCompareWithTolerance) {
    EXPECT_EQ(KFbxVector4(1, 2, 3, 0), KFbxVector4(1, 2, 3.0000005, 9));
    EXPECT_NE(KFbxVector4(1, 2, 3, 0), KFbxVector4(1, 2, 3.00001, 0));
    EXPECT_NE(KFbxVector2(1, 2), KFbxVector2(1, 2 + 1e-12));
}

TEST(Color, ClampsAllButNaN) {
    EXPECT_EQ(KFbxColor(1.5, -0.2, 0.5, 2).ToDouble4(), (KFbxDouble4{1, 0, 0.5, 1}));
    EXPECT_TRUE(std::isnan(KFbxColor(std::nan(""), 0, 0).Red()));
}

TEST(UnitScale, ConvertsWithoutDividingByZero) {
    EXPECT_EQ(KFbxUnitScale::Inch.GetConversionFactorTo(KFbxUnitScale::Centimeter), 2.54);
    // A zero scale gives a tiny negative factor instead of zero.
    EXPECT_EQ(KFbxUnitScale(0).GetConversionFactorTo(KFbxUnitScale::Centimeter), -2.220446049250313e-16);
    EXPECT_TRUE(std::isfinite(KFbxUnitScale::Meter.GetConversionFactorTo(KFbxUnitScale(0))));
}

TEST(UnitScale, IsNamedAfterThePredefinedUnitItEquals) {
    EXPECT_STREQ(KFbxUnitScale(100.0000005).GetScaleFactorAsString(true).CStr(), "m");
    EXPECT_STREQ(KFbxUnitScale::Foot.GetScaleFactorAsString(false).CStr(), "foot");
    EXPECT_EQ(KFbxUnitScale(2, 3).GetMultiplier(), 6);
    // Scale 100 alone would be "m"; the multiplier 3 makes it a custom unit.
    EXPECT_STREQ(KFbxUnitScale(100, 3).GetScaleFactorAsString(true).CStr(), "custom unit");
}

}  // namespace
}  // namespace zntkit
