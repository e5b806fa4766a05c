/*
 * Checks the conversions between text and numbers, and the arithmetic that saturates instead of
 * overflowing. The Take function consumes what it reads from the front of a view, the Leading
 * functions ignore what follows the number, and the Parse functions demand that the whole text be
 * a number, apart from surrounding space.
 */
#include "toolkit/core/numbers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zntkit {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

TEST(Numbers, TakesARealAndLeavesTheRest) {
    const struct {
        std::string_view text;
        std::optional<double> value;
        std::string_view rest;
    } cases[] = {
        {" +1.5e2x", 150.0, "x"},
        {"-.5 1", -0.5, " 1"},
        {"1,5", 1.0, ",5"},
        {"2e", 2.0, "e"},
        {"1e999", kInfinity, ""},
        {"-0.01e400", -kInfinity, ""},
        {"100e-999", 0.0, ""},
        {"1e99999999999999999999", kInfinity, ""},
        {" +-1", {}, " +-1"},
        {"+", {}, "+"},
        {"", {}, ""},
    };
    // The copy of text is deliberate: TakeDouble moves its start past the number. On failure it
    // stays whole, leading space included.
    for (auto [text, value, rest] : cases) {
        EXPECT_EQ(TakeDouble(text), value) << text;
        EXPECT_EQ(text, rest);
    }
}

TEST(Numbers, IntegersSaturateAndWholeTextsAllowOnlySpace) {
    EXPECT_EQ(LeadingInt("99999999999x"), INT32_MAX);
    EXPECT_EQ(LeadingInt64("-99999999999999999999"), INT64_MIN);
    EXPECT_EQ(LeadingInt("x1"), 0);
    EXPECT_EQ(ParseInt(" +12 \n"), 12);
    EXPECT_EQ(ParseInt("12.5"), std::nullopt);
    EXPECT_EQ(ParseDouble(" "), std::nullopt);
}

TEST(Numbers, PrintsLikePrintf) {
    EXPECT_EQ(FormatFixed(-2.5, 2), "-2.50");
    // The precision is capped: a sign, 309 digits, a point and 1100 decimals make 1411 characters.
    EXPECT_EQ(FormatFixed(-1.7e308, INT32_MAX).size(), 1411U);
    EXPECT_EQ(FormatGeneral(1234567.0), "1.23457e+06");
    EXPECT_EQ(FormatShortest(0.1), "0.1");
    // The width includes the sign, so only one zero is added.
    EXPECT_EQ(FormatInteger(-1, 3), "-01");
}

TEST(Numbers, CastsAndArithmeticSaturate) {
    EXPECT_EQ(SaturatingCast<int>(std::nan("")), 0);
    EXPECT_EQ(SaturatingCast<int>(-2.9), -2);
    EXPECT_EQ(SaturatingCast<int>(2147483648.0F), INT32_MAX);
    // 2^63 is one more than INT64_MAX, the first double too large for the type.
    EXPECT_EQ(SaturatingCast<std::int64_t>(0x1p63), INT64_MAX);
    EXPECT_EQ(SaturatingCast<std::uint8_t>(-1), 0);
    EXPECT_EQ(SaturatingCast<int>(UINT64_MAX), INT32_MAX);
    EXPECT_EQ(SaturatingAdd(INT64_MIN, -1), INT64_MIN);
    EXPECT_EQ(SaturatingSubtract(0, INT64_MIN), INT64_MAX);
    EXPECT_EQ(SaturatingMultiply(INT64_MAX, -2), INT64_MIN);
    EXPECT_EQ(SaturatingDivide(INT64_MIN, -1), INT64_MAX);
    // 2^32 times 2^31 is 2^63, just out of range.
    EXPECT_EQ(CheckedMultiply(1LL << 32, 1LL << 31), std::nullopt);
}

}  // namespace
}  // namespace zntkit
