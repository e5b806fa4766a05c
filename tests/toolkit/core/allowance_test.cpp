/*
 * Checks a budget that is used up by charges: one that fits is deducted whole, a refused one
 * leaves the rest as it was, and a negative one is granted without adding anything.
 */
#include "toolkit/core/allowance.h"

#include <gtest/gtest.h>

#include <vector>

namespace zntkit {
namespace {

struct ChargeCase {
    std::int64_t amount;
    bool granted;
    std::int64_t left;
};

// The allowance is a copy that lives through the whole list, so each row builds on what the rows
// before it left.
void ExpectCharges(Allowance allowance, const std::vector<ChargeCase>& charges) {
    for (const auto& [amount, granted, left] : charges) {
        EXPECT_EQ(allowance.Charge(amount), granted) << amount;
        EXPECT_EQ(allowance.Left(), left) << amount;
    }
}

TEST(Allowance, TakesWhatFitsAndNothingOfARefusedCharge) {
    ExpectCharges(Allowance(10),
                  {{4, true, 6}, {-3, true, 6}, {7, false, 6}, {6, true, 0}, {0, true, 0}, {1, false, 0}});
}

TEST(Allowance, AfterARefusalEitherOthersMayPassOrAllAreRefused) {
    Allowance lenient(10);
    EXPECT_FALSE(lenient.Charge(11));
    EXPECT_TRUE(lenient.IsExceeded());
    EXPECT_TRUE(lenient.Charge(10));

    Allowance strict(10, AfterRefusal::kAllAreRefused);
    EXPECT_TRUE(strict.Charge(3));
    EXPECT_FALSE(strict.IsExceeded());
    EXPECT_FALSE(strict.Charge(11));
    // Even a charge of nothing fails after a refusal, with 7 still left.
    EXPECT_FALSE(strict.Charge(0));
    EXPECT_EQ(strict.Left(), 7);
    EXPECT_TRUE(strict.IsExceeded());
}

TEST(Allowance, ANegativeAllowanceRefusesEvenNothing) {
    EXPECT_FALSE(Allowance(-1).Charge(0));
}

}  // namespace
}  // namespace zntkit
