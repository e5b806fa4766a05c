// The filters that work on whole rotations and transforms.
#include "tests/support/curve_fixture.h"
#include "toolkit/animation/filters/gimble_killer.h"
#include "toolkit/animation/filters/matrix_converter.h"
#include "toolkit/animation/filters/rotation_filter.h"
#include "toolkit/animation/filters/unroll.h"

namespace zntkit {
namespace {

using Times = std::vector<double>;
using Values = std::vector<float>;
using Converter = KFCurveFilterMatrixConverter;

// The channel needs a child at this axis that holds a curve, as both results are dereferenced
// unchecked.
KFCurve& Component(const KFCurveNode& channel, int axis) {
    return *channel.Get(axis)->GetCurve();
}

// Triple i is keyed at i * period seconds, so with the default period a key's index is also its
// time in seconds. An empty list gives an Euler channel without keys.
std::unique_ptr<KFCurveNode> MakeRotation(const std::vector<KFbxDouble3>& triples, double period = 1) {
    auto channel = MakeVectorChannel(KFCurveNodeLayerType::kEulerRotation);
    for (std::size_t i = 0; i < triples.size(); ++i) {
        channel->AddKeysAtTime(Seconds(i * period), triples[i]);
    }
    return channel;
}

// A triple may be rewritten by whole turns per axis, as -170 + 360 = 190, or as the equal
// orientation (x + 180, 180 - y, z + 180), which turns (180, 80, 180) into (0, 100, 0). The last
// case shows that a lone key keeps its 360, while the first of two keys is brought to 0.
TEST(Unroll, TakesTheTripleNearestTheOneBefore) {
    const std::pair<std::vector<KFbxDouble3>, std::vector<KFbxDouble3>> kCases[] = {
        {{{170, 0, 0}, {-170, 0, 0}}, {{170, 0, 0}, {190, 0, 0}}},
        {{{360, 0, 0}, {370, 0, 0}}, {{0, 0, 0}, {10, 0, 0}}},
        {{{0, 80, 0}, {180, 80, 180}}, {{0, 80, 0}, {0, 100, 0}}},
        {{{360, 0, 0}}, {{360, 0, 0}}},
    };
    for (const auto& [before, after] : kCases) {
        const auto channel = MakeRotation(before);
        EXPECT_TRUE(KFCurveFilterUnroll().Apply(*channel, true));
        for (std::size_t i = 0; i < after.size(); ++i) {
            EXPECT_TRUE(EvaluatesTo(*channel, double(i), after[i]));
        }
    }
}

// From the start time on, the three curves end up with keys at the same times. Y has none and
// gains 3, 4 and 5; Z gains one at 4, where its constant key still holds 170, and its last value
// becomes -170 + 360 = 190. X already has these keys, so its count stays at 6.
TEST(Unroll, MatchesKeysByTimeWhenCurvesDifferBeforeTheSpan) {
    const auto x = MakeCurve({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}, kLinearKey);
    const auto y = MakeCurve({});
    const auto z = MakeCurve({{3, 170}, {5, -170}}, {KeyInterpolation::kConstant, TangentMode::kNone});
    KFCurveFilterUnroll unroll;
    unroll.SetStartTime(Seconds(3));
    EXPECT_TRUE(unroll.Apply(std::array{x.get(), y.get(), z.get()}));
    EXPECT_EQ(x->KeyGetCount(), 6);
    EXPECT_EQ(KeySeconds(*y), (Times{3, 4, 5}));
    EXPECT_EQ(KeyValues(*z), (Values{170, 170, 190}));
}

// Near Y = 90, equal changes of X and Z almost cancel out, so these large steps hardly turn
// anything. From the middle key, (160, 89, 160) is the nearer triple, 80 degrees away on X and Z.
// Measured from the first key, the equal triple (-20, 91, -20) is nearer, at 20 degrees instead of
// 160, and the quality test is expected to choose it.
TEST(Unroll, QualityTestPassesOverALeapNearGimbalLock) {
    for (const bool test : {false, true}) {
        const auto channel = MakeRotation({{0, 89, 0}, {80, 89, 80}, {160, 89, 160}});
        KFCurveFilterUnroll unroll;
        unroll.SetQualityTest(test);
        unroll.Apply(*channel, true);
        EXPECT_TRUE(EvaluatesTo(*channel, 2, test ? KFbxDouble3{-20, 91, -20} : KFbxDouble3{160, 89, 160}));
    }
}

TEST(RotationFilters, DeclineAllButKeyedEulerChannels) {
    const auto check = [](KFCurveFilter&& filter, int wrong_type_code) {
        // Folds the result and the reason into one number: the error ID counts only when Apply
        // fails, so an ID left by an earlier call on the same filter can't spoil a success.
        const auto code_for = [&](KFCurveNode& node) {
            return filter.Apply(node, true) ? KError::kNoError : filter.GetMessage().GetLastErrorID();
        };
        EXPECT_EQ(code_for(*MakeVectorChannel(KFCurveNodeLayerType::kTranslation)), wrong_type_code);
        EXPECT_EQ(code_for(*MakeRotation({})), 0);
        const auto broken = MakeRotation({{1, 2, 3}});
        // Only the middle axis loses its curve, so the X curve can still be passed alone below,
        // where one curve must be refused as well.
        broken->Get(1)->SetCurve(nullptr);
        EXPECT_EQ(code_for(*broken), 2);
        EXPECT_FALSE(filter.Apply(std::array{&Component(*broken, 0)}));
    };
    // The two filters number a wrong channel type differently, but both report a missing curve as
    // 2.
    check(KFCurveFilterUnroll(), 2);
    check(KFCurveFilterGimbleKiller(), 3);
}

// The rotation hangs under a transform node, so the call has to descend to it. The result 170, 190
// is that of unrolling.
TEST(RotationFilters, ChosenFilterReachesRotationsBelowTheNode) {
    const auto root = KFCurveNodeCreate(kTransformChannelName);
    root->Add(MakeRotation({{170, 0, 0}, {-170, 0, 0}}));
    KFCurveApplyRotationFilter(*root);
    EXPECT_EQ(KeyValues(Component(*root->Get(0), 0)), (Values{170, 190}));
}

// A turn of 210 degrees is shorter as -150, so Z has to fall all the way. A squared step below 75
// means less than about 8.7 degrees, which takes at least 18 steps.
TEST(GimbleKiller, WalksTheShortestTurnInSmallSteps) {
    const auto channel = MakeRotation({{0, 0, 0}, {0, 0, 210}});
    EXPECT_TRUE(KFCurveFilterGimbleKiller().Apply(*channel, true));
    const KFCurve& z = Component(*channel, 2);
    for (int i = 1; i < z.KeyGetCount(); ++i) {
        const float step = z.KeyGetValue(i - 1) - z.KeyGetValue(i);
        EXPECT_TRUE(step > 0 && step * step < 75) << i;
        EXPECT_TRUE(z.KeyGet(i).IsAuto());
    }
    EXPECT_TRUE(EvaluatesTo(*channel, 1, {0, 0, -150}));
}

// Six is the two original keys on each of three curves. The second channel has a very long gap, so
// only the NaN angle can be what keeps keys from being added.
TEST(GimbleKiller, AddsNothingBetweenCloseKeysOrAroundBadAngles) {
    for (const auto& channel : {MakeRotation({{0, 0, 0}, {0, 0, 90}}, 1.0 / 2000),
                                MakeRotation({{0, 0, 0}, {0, 0, std::nan("")}}, 1e6)}) {
        EXPECT_TRUE(KFCurveFilterGimbleKiller().Apply(*channel, true));
        EXPECT_EQ(channel->KeyGetCount(), 6);
    }
}

KFbxAffineMatrix Translation(double x, double y, double z) {
    return {{x, y, z}, kZeroVector, kUnitScaling};
}

// A quarter turn about Z within one second.
struct MatrixConverter : testing::Test {
    MatrixConverter() {
        SetComponentDefaults(t, {0, 0, 0});
        SetComponentDefaults(r, {0, 0, 0});
        SetComponentDefaults(s, {1, 1, 1});
        r.SetLayerType(KFCurveNodeLayerType::kEulerRotation);
        r.Get(2)->SetCurve(MakeCurve({{0, 0}, {1, 90}}, kLinearKey));
        converter.SetResamplingPeriod(KFCurveGetMergePeriod());
    }

    // Must stay ahead of the three references, which are bound to its channels during member
    // initialisation.
    std::unique_ptr<KFCurveNode> node = KFCurveNodeCreate(kTransformChannelName);
    KFCurveNode& t = *node->FindOrCreateChannel("T", false);
    KFCurveNode& r = *node->FindOrCreateChannel("R", false);
    KFCurveNode& s = *node->FindOrCreateChannel("S", false);
    Converter converter;
};

// Turning by 90 degrees about (1, 0, 0) moves the origin to (1, 0, 0) - (0, 1, 0) = (1, -1, 0). T
// is expected to receive this even with translation writing off, as neither rotation nor scaling
// could carry it.
TEST_F(MatrixConverter, PivotBecomesTranslation) {
    converter.SetSourceMatrix(Converter::kRotatePivot, Translation(1, 0, 0));
    converter.SetWriteTranslation(false);
    EXPECT_TRUE(converter.Apply(*node, true));
    EXPECT_EQ(Component(t, 0).KeyGetCount(), 31);
    EXPECT_EQ(Component(r, 2).KeyGetInterpolation(5), KeyInterpolation::kLinear);
    EXPECT_EQ(s.KeyGetCount(), 0);
    EXPECT_TRUE(EvaluatesTo(t, 1, {1, -1, 0}));
    EXPECT_TRUE(EvaluatesTo(r, 1, {0, 0, 90}));
    EXPECT_TRUE(EvaluatesTo(s, 1, {1, 1, 1}));
}

// Follow the origin: the scale pivot and a scaling by 2 take it to (0, -1, 0), the scale offset to
// (3, -1, 0), the quarter turn to (1, 3, 0) and the global shift to (1, 3, 5). With no keys, the
// result has to land in the defaults.
TEST_F(MatrixConverter, WithoutKeysConvertsTheDefaults) {
    Component(r, 2).KeyClear();
    SetComponentDefaults(r, {0, 0, 90});
    SetComponentDefaults(s, {2, 2, 2});
    converter.SetSourceMatrix(Converter::kPreGlobal, Translation(0, 0, 5));
    converter.SetSourceMatrix(Converter::kScaleOffset, Translation(3, 0, 0));
    converter.SetSourceMatrix(Converter::kScalePivot, Translation(0, 1, 0));
    EXPECT_TRUE(converter.Apply(*node, true));
    EXPECT_EQ(node->KeyGetCount(), 0);
    EXPECT_TRUE(EvaluatesTo(t, 0, {1, 3, 5}));
    EXPECT_TRUE(EvaluatesTo(s, 0, {2, 2, 2}));
}

TEST_F(MatrixConverter, ChangingTheOrderKeepsTheOrientation) {
    SetComponentDefaults(r, {20, 30, 0});
    converter.source_rotation_order = KgeRotationOrder::kYZX;
    converter.target_rotation_order = KgeRotationOrder::kZYX;
    converter.SetUnrollAndResample(false);
    EXPECT_TRUE(converter.Apply(*node, true));
    // Halfway, Z is 45. The two orders need different triples for one orientation, so matrices are
    // compared rather than angles.
    KFbxDouble3 angles{};
    r.GetCurveValues(angles, Seconds(0.5));
    KgeMatrix before, after;
    KgeEulerToMatrixWithOrder(KgeRotationOrder::kYZX, before, {20, 30, 45});
    KgeEulerToMatrixWithOrder(KgeRotationOrder::kZYX, after, KFbxVector4(angles));
    EXPECT_EQ(KgeAffineCompare(before, after, 1e-5), 0);
}

TEST_F(MatrixConverter, StepsDoNotComeEarly) {
    t.Get(0)->SetCurve(MakeCurve({{0, 0}, {1, 5}}, {KeyInterpolation::kConstant, TangentMode::kNone}));
    // No matrix or order is set, and without force such a conversion ends as unchanged.
    converter.force = true;
    EXPECT_TRUE(converter.Apply(*node, true));
    // This lies between the samples at 29/30 and 1 second. Joining them linearly would already
    // give about 3.5 here.
    EXPECT_TRUE(EvaluatesTo(t, 0.99, {0, 0, 0}));
}

// A false result doesn't mean untouched curves: Z still goes from two keys to 31.
TEST_F(MatrixConverter, StillCleansUpWhenThereIsNothingToConvert) {
    EXPECT_FALSE(converter.Apply(*node, true));
    EXPECT_STREQ(converter.GetMessage().GetLastErrorString(),
                 "MatrixConverter, No key were changed by filter.");
    EXPECT_EQ(Component(r, 2).KeyGetCount(), 31);
}

TEST_F(MatrixConverter, LeavesTheCurvesWhenItCannotSample) {
    // Rules out "nothing to convert" as the cause of the failures below.
    converter.force = true;
    for (const KTime period : {KTime(), KTime(1)}) {
        converter.SetResamplingPeriod(period);
        EXPECT_FALSE(converter.Apply(*node, true));
    }
    converter.SetResamplingPeriod(Seconds(0.5));
    // The last key is at one second, so nothing remains to be sampled from here on.
    converter.SetStartTime(Seconds(2));
    EXPECT_FALSE(converter.Apply(*node, true));
    converter.Reset();
    s.Get(2)->SetCurve(nullptr);
    EXPECT_FALSE(converter.Apply(*node, true));
    EXPECT_STREQ(converter.GetMessage().GetLastErrorString(), "MatrixConverter, Missing curve.");
    // These are the two original Z keys, so none of the failed calls wrote any samples.
    EXPECT_EQ(node->KeyGetCount(), 2);
}

}  // namespace
}  // namespace zntkit
