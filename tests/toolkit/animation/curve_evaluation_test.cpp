/*
 * Checks how a curve turns its keys into values and slopes, and how it stores the slopes that are
 * set on it. Most tests build a small curve with MakeCurve, change one key or the extrapolation,
 * and compare the results with numbers that can be worked out by hand. Keys mostly lie one second
 * apart, so that a chord's slope is just the difference of two values. Within a test the steps
 * build on each other: a later check sees the modes and biases that earlier lines left on the
 * curve.
 */
#include "tests/support/curve_fixture.h"
#include "toolkit/animation/curve_math.h"

namespace zntkit {
namespace {

// The count is the number of key spans that the extrapolation covers on either side. With one
// repetition, kKeepSlope goes on from 10 to 20 at 2 s and holds 20 at 3 s. With two, kRepetition
// reads 2.25 s as 0.25 s, which gives 2.5, and from 3 s on holds the last value, 10. A mirrored
// span runs backwards first, so 1.25 s reads as 0.75 s.
TEST(CurveEvaluation, LinearCurveUnderEachExtrapolation) {
    const struct {
        Extrapolation type;
        std::uint32_t count;
        double seconds;
        float value;
    } kCases[] = {
        {Extrapolation::kConstant, 0, 0.25, 2.5},
        {Extrapolation::kConstant, 0, -1, 0},
        {Extrapolation::kUnknown, 5, 1.5, 10},
        {Extrapolation::kKeepSlope, 1, 3, 20},
        {Extrapolation::kKeepSlope, 1, -3, -10},
        {Extrapolation::kKeepSlope, kUnlimitedRepetitions, 3, 30},
        {Extrapolation::kRepetition, 2, -0.25, 7.5},
        {Extrapolation::kRepetition, 2, -2.5, 0},
        {Extrapolation::kRepetition, 2, 2.25, 2.5},
        {Extrapolation::kRepetition, 2, 3.25, 10},
        {Extrapolation::kMirrorRepetition, 2, -0.25, 2.5},
        {Extrapolation::kMirrorRepetition, 2, -1.25, 7.5},
        {Extrapolation::kMirrorRepetition, 2, 1.25, 7.5},
        {Extrapolation::kMirrorRepetition, 2, 2.25, 2.5},
    };
    const auto curve = MakeCurve({{0, 0}, {1, 10}}, kLinearKey);
    for (const auto& [type, count, seconds, value] : kCases) {
        curve->SetPreExtrapolation(type);
        curve->SetPreExtrapolationCount(count);
        curve->SetPostExtrapolation(type);
        curve->SetPostExtrapolationCount(count);
        EXPECT_EQ(curve->Evaluate(Seconds(seconds)), value) << int(type) << " at " << seconds;
    }
}

// The second pair of keys lies 2^64 - 11 units apart, more than a signed 64-bit difference can
// hold, and the first only 2, so that the far times lie a huge number of spans away. A value from
// 1 to 2 shows that the time was still mapped between the keys.
TEST(CurveEvaluation, ExtremeTimesStayWithinTheKeys) {
    const KTimeSpan kKeyTimes[] = {{KTime(0), KTime(2)}, {KTime(INT64_MIN + 5), KTime(INT64_MAX - 5)}};
    for (const auto& [first, last] : kKeyTimes) {
        KFCurve curve;
        curve.KeyAppendFast(first, 1);
        curve.KeyAppendFast(last, 2);
        curve.SetPreExtrapolation(Extrapolation::kMirrorRepetition);
        curve.SetPreExtrapolationCount(kUnlimitedRepetitions);
        curve.SetPostExtrapolation(Extrapolation::kRepetition);
        curve.SetPostExtrapolationCount(kUnlimitedRepetitions - 1);
        for (const KTime time : {KTime(INT64_MIN), KTime(-1), KTime::Infinite()}) {
            EXPECT_NEAR(curve.Evaluate(time), 1.5, 0.5);
        }
    }
}

// Key i lies at i seconds, so the fractional index that KeyFind returns equals the time in
// seconds: 2.5 is halfway from key 2 to key 3. The hints start before the first key and run past
// the last one, and each must end up less than one key away from the result.
TEST(CurveEvaluation, SearchIsRightFromAnyHint) {
    const auto curve = MakeCurve({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}});
    for (int start = -2; start < 9; ++start) {
        for (double position = -0.5; position < 6; position += 0.5) {
            int hint = start;
            EXPECT_EQ(curve->KeyFind(Seconds(position), &hint), position);
            EXPECT_LT(std::fabs(hint - position), 1);
        }
    }
    EXPECT_EQ(KFCurve().KeyFind({}), -1);
}

TEST(CurveEvaluation, ConstantKeysHoldThisOrTheNextValue) {
    const auto curve = MakeCurve({{0, 1}, {1, 2}}, {KeyInterpolation::kConstant, TangentMode::kNone});
    EXPECT_EQ(curve->Evaluate(Seconds(0.9)), 1);
    curve->KeySetConstantMode(0, ConstantMode::kNext);
    EXPECT_EQ(curve->Evaluate(Seconds(0.1)), 2);
    // At the key's own time its own value still counts; the next one takes over only after it.
    EXPECT_EQ(curve->Evaluate(Seconds(0)), 1);
}

// The chords around key 1 have the slopes 10 and 0, whose mean is 5.
TEST(CurveEvaluation, AutoSlopesBlendTheChordsUnlessClamped) {
    const auto curve = MakeCurve({{0, 0}, {1, 10}, {2, 10}});
    EXPECT_EQ(curve->KeyGetLeftDerivative(1), 5);
    EXPECT_EQ(curve->KeyGetRightDerivative(1), 5);
    // Key 0 leaves along its only chord, at 10, and key 1 is reached at 5, so the middle of the
    // cubic is 5 + (10 - 5) / 8.
    EXPECT_FLOAT_EQ(curve->Evaluate(Seconds(0.5)), 5.625);
    EXPECT_TRUE(curve->KeyIsPlainAuto(1));
    // A right bias of -100 takes the right slope all the way to the left chord's 10 and leaves the
    // left slope alone.
    curve->KeySetRightAutoBias(1, -100);
    EXPECT_EQ(curve->EvaluateLeftDerivative(Seconds(1)), 5);
    EXPECT_EQ(curve->EvaluateRightDerivative(Seconds(1)), 10);
    curve->KeySetTangentMode(1, TangentMode::kAutoClamp);
    EXPECT_EQ(curve->KeyGetLeftDerivative(1), 0);
    EXPECT_EQ(curve->KeyGetRightDerivative(1), 0);
}

TEST(CurveEvaluation, TcbSlopesAndTheirSolveAgree) {
    const auto curve = MakeCurve({{0, 0}, {1, 10}, {2, 14}});
    curve->KeySetTCB(1, Seconds(1), 10, {0.5f, 0.5f, -0.25f});
    // The chords are 10 and 4. With tension 0.5, continuity 0.5 and bias -0.25 the factor (1 -
    // tension) / 2 is 0.25, which gives 2.8125 on the left and 3.4375 on the right.
    EXPECT_EQ(curve->KeyGetLeftDerivative(1), 0.25 * (0.75 * 0.5 * 10 + 1.25 * 1.5 * 4));
    EXPECT_EQ(curve->KeyGetRightDerivative(1), 0.25 * (0.75 * 1.5 * 10 + 1.25 * 0.5 * 4));
    curve->KeySetTCB(1, Seconds(1), 10, KFCurveSolveTCB(0.25, 3, 8, *curve, 1));
    EXPECT_NEAR(curve->KeyGetLeftDerivative(1), 3, 1e-4);
    EXPECT_NEAR(curve->KeyGetRightDerivative(1), 8, 1e-4);
    // Both chords are flat here, so no parameters can give the slopes 1 and 2; the solve must
    // still return a plain tension of 0.
    EXPECT_EQ(KFCurveSolveTCB(0, 1, 2, *MakeCurve({{0, 0}, {1, 0}, {2, 0}}), 1).tension, 0);
}

TEST(CurveEvaluation, SlopeMatchesTheValuesWithAndWithoutWeights) {
    for (const TangentSides weighted : {TangentSides::kNone, TangentSides::kBoth}) {
        const auto curve = MakeCurve(
            {{0, 0}, {2, 10}}, {KeyInterpolation::kCubic, TangentMode::kUser, 9, -2, weighted, 0.7f, 0.2f});
        for (double t = 0.25; t < 2; t += 0.25) {
            // A central difference over 0.02 s. With weights, time no longer runs evenly along the
            // segment, so this catches a slope that is taken by the curve's parameter instead of
            // by time.
            const float rise = curve->Evaluate(Seconds(t + 0.01)) - curve->Evaluate(Seconds(t - 0.01));
            EXPECT_NEAR(curve->EvaluateRightDerivative(Seconds(t)), rise / 0.02, 0.02);
        }
    }
}

TEST(CurveEvaluation, WeightedSolveHoldsForExtremeWeights) {
    constexpr float kWeights[] = {0.0001f, 0.01f, kDefaultTangentWeight, 0.99f};
    for (const float right : kWeights) {
        for (const float left : kWeights) {
            const CubicBezier axis = WeightedTimeAxis(right, left);
            for (int step = 1; step < 2000; ++step) {
                const float fraction = step / 2000.0f;
                // Going back through the axis bounds the error in time, not in the parameter. The
                // assertion ends the test at the first miss, as there are 1,999 steps for each of
                // 16 weight pairs.
                ASSERT_NEAR(axis.At(SolveTimeAxis(axis, fraction)), fraction, 2e-6) << right << ' ' << left;
            }
        }
    }
}

TEST(CurveTangents, AutoKeysStoreTheBiasThatGivesASlope) {
    const auto curve = MakeCurve({{0, 0}, {1, 10}, {2, 10}});
    // Up to a slope of 20, each 5 above the mean takes another -100 of bias. At 40 that would be
    // -700, but the bias is -544.1, so the relation isn't linear throughout.
    for (const auto& [slope, bias] : {std::pair{5.0f, 0.0}, {10, -100}, {20, -300}, {40, -544.1}}) {
        curve->KeySetRightDerivative(1, slope);
        EXPECT_NEAR(curve->KeyGetRightAutoBias(1), bias, 0.1);
    }
    // The middle value sets the chords: 10 and 0, then 5 and 5, then -3 and 13. Slopes must come
    // back even where the two chords are equal and there is nothing to blend between.
    for (const float middle : {10.0f, 5.0f, -3.0f}) {
        curve->KeySetValue(1, middle);
        for (const float slope : {-200.0f, -7.0f, 5.0f, 90.0f}) {
            curve->KeySetLeftDerivative(1, slope);
            curve->KeySetRightDerivative(1, -slope);
            EXPECT_NEAR(curve->KeyGetLeftDerivative(1), slope, 1e-3);
            EXPECT_NEAR(curve->KeyGetRightDerivative(1), -slope, 1e-3);
        }
    }
}

TEST(CurveTangents, LeftSlopeRespectsTheModesAround) {
    const auto curve = MakeCurve({{0, 0}, {1, 1}, {2, 5}, {3, 0}}, {.tangent_mode = TangentMode::kUser});
    curve->KeySetTCB(0, Seconds(0), 0, {0.1f, 0.2f, 0.3f});
    // A TCB key comes before key 1, so the left side of key 1 can't take the weight: it stays at
    // the default, and the TCB values of key 0 aren't overwritten. The slope still reaches key 1
    // itself, whose two sides share one while it isn't broken.
    curve->KeySetLeftTangentInfo(1, {.derivative = 4, .weight = 0.9f, .weighted = true});
    EXPECT_EQ(curve->KeyGet(0).GetTCB().continuity, 0.2f);
    EXPECT_EQ(curve->KeyGet(0).GetTCB().bias, 0.3f);
    EXPECT_EQ(curve->KeyGetLeftTangentWeight(1), kDefaultTangentWeight);
    EXPECT_EQ(curve->KeyGetRightDerivative(1), 4);
    curve->KeySetBreak(2, true);
    curve->KeySetLeftDerivative(2, 6);
    EXPECT_EQ(curve->KeyGetRightDerivative(2), 0);
}

}  // namespace
}  // namespace zntkit
