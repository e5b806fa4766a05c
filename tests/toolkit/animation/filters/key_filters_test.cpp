// The filters that remove, add and move keys.
#include <cstring>
#include <random>

#include "tests/support/curve_fixture.h"
#include "tests/support/manager_fixture.h"
#include "toolkit/animation/filters/constant_key_reducer.h"
#include "toolkit/animation/filters/filter_objects.h"
#include "toolkit/animation/filters/key_reducer.h"
#include "toolkit/animation/filters/key_sync.h"
#include "toolkit/animation/filters/resample.h"
#include "toolkit/animation/filters/time_shift_and_scale.h"
#include "toolkit/animation/registration.h"

namespace zntkit {
namespace {

using Times = std::vector<double>;
using Values = std::vector<float>;

// One key each second.
std::unique_ptr<KFCurve> CurveOf(const Values& values, const KFCurveKeyShape& shape = kLinearKey) {
    std::vector<TestKey> keys;
    for (const float value : values) {
        // The size is read before the key is added, so the first key is at time 0.
        keys.push_back({double(keys.size()), value});
    }
    return MakeCurve(keys, shape);
}

// Keys of every kind at uneven times, with flat stretches between the changes.
std::unique_ptr<KFCurve> RandomCurve(std::mt19937& random) {
    // Six shapes against a draw out of 30 give about one key in five an unusual shape. The rest
    // are plain default keys, which a reducer can remove.
    const KFCurveKeyShape kRareShapes[] = {
        kLinearKey,
        {KeyInterpolation::kConstant, TangentMode::kNone},
        {.tangent_mode = TangentMode::kAutoClamp},
        {.tangent_mode = TangentMode::kTcb},
        {.tangent_mode = TangentMode::kUser, .right_slope = 2, .next_left_slope = -1},
        {.tangent_mode = TangentMode::kUserBreak, .next_left_slope = 3, .weight_mode = TangentSides::kBoth},
    };
    auto curve = KFCurve::Create();
    double seconds = 0;
    float value = 0;
    for (int i = 0; i < 80; ++i) {
        seconds += 1 + random() % 3;
        // The value changes at most once in eight keys on average, and only among 0, 1 and 2.
        // Whole numbers this far apart leave no doubt about what counts as equal within a
        // tolerance.
        if (random() % 8 == 0) value = float(random() % 3);
        const std::size_t pick = random() % 30;
        curve->KeySet(i, Seconds(seconds), value,
                      pick < std::size(kRareShapes) ? kRareShapes[pick] : KFCurveKeyShape{});
    }
    return curve;
}

bool HaveSameKeys(const KFCurve& a, const KFCurve& b) {
    // Compares the stored bytes, so tangents and flags must match as exactly as times and values.
    // The counts are compared first, as the length in bytes is taken from the first curve only.
    return a.KeyGetCount() == b.KeyGetCount() &&
           std::memcmp(a.GetKeys().data(), b.GetKeys().data(), a.GetKeys().size_bytes()) == 0;
}

TEST(CurveFilter, EndsOfTheSpanFallOnTheKeysAtOrBeforeThem) {
    const auto curve = MakeCurve({{10, 0}, {20, 0}, {30, 0}});
    KFCurveFilterKeyReducer filter;
    // Without a span of its own the filter covers the whole curve, from the first key to the last.
    // An empty curve gives -1.
    EXPECT_EQ(filter.GetStartKey(*curve), 0);
    EXPECT_EQ(filter.GetStopKey(*curve), 2);
    EXPECT_EQ(filter.GetStartKey(KFCurve()), -1);
    filter.SetStartTime(Seconds(20));
    // The stop at 25 falls back to the key at 20, so start and stop meet on the same key.
    filter.SetStopTime(Seconds(25));
    EXPECT_EQ(filter.GetStartKey(*curve), 1);
    EXPECT_EQ(filter.GetStopKey(*curve), 1);
    filter.Reset();
    EXPECT_EQ(filter.GetStopKey(*curve), 2);
    EXPECT_TRUE(filter.IsA(KPlugTypeId::kCurveFilter));
    EXPECT_STREQ(filter.GetTypeInfo().name, "KFCurveFilterKeyReducer");
}

struct FilterObjects : ManagerTest {
    FilterObjects() : ManagerTest(RegisterAnimationClasses) {}
};

TEST_F(FilterObjects, PassCallsOnToTheirFilter) {
    const auto curve = CurveOf({4, 4, 4});
    // An object of the base class has no filter behind it: it gives no name and refuses to apply.
    auto* empty = Make<KFbxKFCurveFilters>("empty");
    EXPECT_EQ(empty->GetName(), nullptr);
    EXPECT_FALSE(empty->Apply(*curve));

    auto* unroll = Make<KFbxKFCurveFilterUnroll>();
    // Unrolling needs all three angles together, so a single curve is refused, and the filter's
    // message must be readable through the object.
    EXPECT_FALSE(unroll->Apply(*curve));
    EXPECT_STREQ(unroll->GetMessage()->GetLastErrorString(),
                 "Unroll Filter, Works only on rotation CurveNodes.");
    EXPECT_STREQ(Make<KFbxKFCurveFilterResample>()->GetName(), "FCurve Resample");
    EXPECT_STREQ(Make<KFbxKFCurveFilterMatrixConverter>()->GetName(), "FCurve Matrix Converter");

    auto* reducer = Make<KFbxKFCurveFilterConstantKeyReducer>();
    // The start time must reach the filter behind the object. The key at 0 is outside the span and
    // stays, though the whole curve is flat.
    reducer->SetStartTime(Seconds(1));
    EXPECT_TRUE(reducer->Apply(*curve));
    EXPECT_EQ(KeySeconds(*curve), Times{0});
}

TEST(ConstantKeyReducer, KeepsTwoKeysOnEitherSideOfAChange) {
    // In the second case the change lies between 3 and 4, so 2 and 3 stay before it and 4 after
    // it. In the last one the changes at both ends keep three keys each, and only the middle keys
    // 3 and 4 go. The difference of 0.005 in the first case is below the tolerance, so no key is
    // left there.
    const std::pair<Values, Times> kCases[] = {
        {{7, 7.005f, 7}, {}},
        {{0, 0, 0, 0, 1}, {2, 3, 4}},
        {{0, 1, 2}, {0, 1, 2}},
        {{1, 0, 0, 0, 0, 0, 0, 1}, {0, 1, 2, 5, 6, 7}},
    };
    for (const auto& [values, kept] : kCases) {
        const auto curve = CurveOf(values, {});
        EXPECT_TRUE(KFCurveFilterConstantKeyReducer().Apply(*curve));
        EXPECT_EQ(KeySeconds(*curve), kept);
        // Even when every key is gone or the first ones are, the curve must still start from its
        // old first value.
        EXPECT_EQ(curve->Evaluate(KTime()), values[0]);
    }

    const auto curve = CurveOf(Values(9), {});
    // All nine values are equal, but a key with a user tangent can bend the curve and counts as a
    // change. It stays with two keys on either side.
    curve->KeySetTangentMode(4, TangentMode::kUser);
    KFCurveFilterConstantKeyReducer().Apply(*curve);
    EXPECT_EQ(KeySeconds(*curve), (Times{2, 3, 4, 5, 6}));
}

TEST(ConstantKeyReducer, ChannelDecidesTheTolerance) {
    // Builds a tree with one channel whose X bumps by 0.005 and returns how many keys remain. The
    // bump is within the tolerance for a rotation and for other channels such as visibility, but
    // not for translation or scaling. Quaternion interpolation and constant keys keep the bump
    // even on a rotation.
    const auto keys_left = [](const char* name, const KFCurveKeyShape& shape, bool quaternions = false) {
        const auto root = KFCurveNodeCreate(kRootChannelName);
        KFCurveNode* channel = root->FindOrCreateChannel(name, false);
        channel->FindOrCreateChannel("X", false)->SetCurve(CurveOf({0, 0.005f, 0}, shape));
        channel->SetQuaternionInterpolation(quaternions);
        KFCurveFilterConstantKeyReducer().Apply(*root, true);
        return root->KeyGetCount();
    };
    EXPECT_EQ(keys_left("R", kLinearKey), 0);
    EXPECT_EQ(keys_left("Visibility", kLinearKey), 0);
    EXPECT_EQ(keys_left("S", kLinearKey), 3);
    EXPECT_EQ(keys_left("Lcl Translation", kLinearKey), 3);
    EXPECT_EQ(keys_left("R", kLinearKey, true), 3);
    EXPECT_EQ(keys_left("R", {KeyInterpolation::kConstant}), 3);
}

TEST(ConstantKeyReducer, GivesWhatRemovingEachRunInPlaceGives) {
    std::mt19937 random(1);
    for (int round = 0; round < 100; ++round) {
        const auto curve = RandomCurve(random);
        const auto expected = curve->CloneSpan();
        // A key may go only if it and up to two neighbours on either side share one value and any
        // cubic key among them is plain auto. At the ends of the curve fewer neighbours are asked.
        const auto is_flat = [&](int i, float value) {
            for (int j = std::max(i - 2, 0); j < std::min(i + 3, expected->KeyGetCount()); ++j) {
                if (expected->KeyGetValue(j) != value) return false;
                if (expected->KeyGet(j).IsCubic() && !expected->KeyIsPlainAuto(j)) return false;
            }
            return true;
        };
        // Goes from the last key down, so removing a run does not shift the indexes of keys still
        // to be looked at. Later windows see the keys that remain after the removal, and the
        // filter must give the same result.
        for (int i = expected->KeyGetCount() - 1; i >= 0; --i) {
            const int top = i;
            while (i >= 0 && is_flat(i, expected->KeyGetValue(top)))
                --i;
            if (i < top) expected->KeyRemoveRange(i + 1, top);
        }
        KFCurveFilterConstantKeyReducer().Apply(*curve);
        ASSERT_TRUE(HaveSameKeys(*curve, *expected)) << round;
    }
}

TEST(KeySync, GivesEveryCurveAllTheTimesWithItsOwnValues) {
    const auto ramp = MakeCurve({{0, 0}, {10, 10}}, kLinearKey);
    const auto lone = MakeCurve({{5, 3}});
    // One time unit after the key at 5, to show that even the closest times remain two keys.
    lone->KeyAppendFast(Seconds(5) + KTime(1), 3);
    KFCurve bare;
    bare.SetValue(8);
    KFCurve* const curves[] = {ramp.get(), lone.get(), &bare};

    KFCurveFilterKeySync sync;
    EXPECT_TRUE(sync.NeedApply(curves));
    // Besides answering yes, NeedApply leaves the reason in the message, here the differing key
    // counts.
    EXPECT_EQ(sync.GetMessage().GetLastErrorID(), int(KFCurveFilterKeySync::Code::kMultipleKeyCount));
    EXPECT_TRUE(sync.Apply(curves));
    EXPECT_FALSE(sync.NeedApply(curves));
    // The four times are 0, 5, the unit after it and 10. Each curve is sampled from its own shape,
    // and the one without keys repeats its constant.
    EXPECT_EQ(KeyValues(*ramp), (Values{0, 5, 5, 10}));
    EXPECT_EQ(KeyValues(*lone), Values(4, 3));
    EXPECT_EQ(KeyValues(bare), Values(4, 8));

    // The counts still agree after this, so only a comparison of the key times themselves can find
    // the difference.
    bare.KeySetTime(0, Seconds(1));
    EXPECT_TRUE(sync.NeedApply(curves));
    // The number of curves alone decides, so one curve repeated 21 times is enough to be refused.
    EXPECT_FALSE(sync.Apply(std::vector(21, &bare)));
    EXPECT_EQ(sync.GetMessage().GetLastErrorID(), int(KFCurveFilterKeySync::Code::kTooManyCurves));
}

TEST(KeySync, GivesWhatInsertingEachKeyInPlaceGives) {
    std::mt19937 random(2);
    for (int round = 0; round < 50; ++round) {
        const auto curve = RandomCurve(random);
        const auto other = RandomCurve(random);
        const auto expected = curve->CloneSpan();
        // The expected keys are inserted one at a time, each with the value of the untouched
        // original, so no insertion influences the value of the next. This has to come before the
        // filter runs, which changes both curves.
        for (const KFCurveKey& key : other->GetKeys()) {
            expected->KeySetValue(expected->KeyInsertKeepingModes(key.GetTime()),
                                  curve->Evaluate(key.GetTime()));
        }
        KFCurveFilterKeySync().Apply(std::array{curve.get(), other.get()});
        ASSERT_TRUE(HaveSameKeys(*curve, *expected)) << round;
    }
}

TEST(KeyReducer, StraightLineNeedsTwoKeys) {
    const auto curve = CurveOf({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    KFCurveFilterKeyReducer reducer;
    EXPECT_TRUE(reducer.Apply(*curve));
    ASSERT_EQ(KeySeconds(*curve), (Times{0, 10}));
    // The first key gets a user tangent with the slope of the line, 1, while the last one stays
    // auto.
    EXPECT_TRUE(curve->KeyGet(0).IsUser() && curve->KeyGet(1).IsAuto());
    EXPECT_EQ(curve->KeyGetRightDerivative(0), 1);

    // The span now starts and stops on the first key, which leaves nothing between the ends to
    // reduce. A curve with a single key is refused in the same way.
    reducer.SetStopTime(KTime());
    EXPECT_FALSE(reducer.Apply(*curve));
    EXPECT_STREQ(reducer.GetMessage().GetLastErrorString(),
                 "KeyReducer, Invalid Time Span. No key were changed by filter.");
    EXPECT_FALSE(KFCurveFilterKeyReducer().Apply(*CurveOf({1})));
}

TEST(KeyReducer, PassesWithinThePrecisionOfEveryOldKeyAndLeavesThoseOutsideTheSpan) {
    Values wave(200);
    for (std::size_t i = 0; i < wave.size(); ++i) {
        // One wave lasts about 50 seconds, so the 200 keys cover roughly four waves.
        wave[i] = float(20 * std::sin(i / 8.0));
    }
    const auto curve = CurveOf(wave, {});
    KFCurveFilterKeyReducer reducer;
    reducer.SetPrecision(0.1);
    // The start falls on the key at 10, so the first eleven keys must stay where they are and
    // still count towards the limit of 60.
    reducer.SetStartTime(Seconds(10.5));
    EXPECT_TRUE(reducer.Apply(*curve));
    EXPECT_LT(curve->KeyGetCount(), 60);
    EXPECT_EQ(curve->KeyGetTime(10), Seconds(10));
    for (std::size_t i = 0; i < wave.size(); ++i) {
        EXPECT_NEAR(curve->Evaluate(Seconds(i)), wave[i], 0.1) << i;
    }
}

TEST(Resample, PutsAKeyOnEachPeriodAndOnTheStop) {
    struct Case {
        KTimeSpan span;
        double period;
        bool align;
        Times times;
    };
    // The stop gets a key even if the period misses it, as 4 does after 3 with a period of 1.5.
    // Aligning moves a start of 1.5 to the next whole period, 2. In the last case the start stays
    // at 0.5 although aligning is asked for. Keys of the curve outside the span, at 0 and 4, are
    // not touched.
    const Case kCases[] = {
        {KTimeSpan::Infinite(), 2, false, {0, 2, 4}},
        {KTimeSpan::Infinite(), 1.5, false, {0, 1.5, 3, 4}},
        {{Seconds(1.5), Seconds(3)}, 1, false, {0, 1.5, 2.5, 3, 4}},
        {{Seconds(1.5), Seconds(3)}, 1, true, {0, 2, 3, 4}},
        {{Seconds(0.5), Seconds(1.5)}, 1, true, {0, 0.5, 1.5, 4}},
    };
    for (const Case& c : kCases) {
        const auto curve = MakeCurve({{0, 0}, {4, 4}}, kLinearKey);
        KFCurveFilterResample resample;
        resample.SetStartTime(c.span.start);
        resample.SetStopTime(c.span.stop);
        resample.SetPeriod(Seconds(c.period));
        resample.SetAlignStart(c.align);
        EXPECT_TRUE(resample.Apply(*curve));
        EXPECT_EQ(KeySeconds(*curve), c.times);
        // On this curve value and time are equal, so the expected times serve as the expected
        // values too.
        EXPECT_EQ(KeyValues(*curve), Values(c.times.begin(), c.times.end()));
    }
}

TEST(Resample, UserSegmentKeepsItsShapeOutsideTheSpan) {
    const auto curve = MakeCurve(
        {{0, 0}, {4, 4}}, {.tangent_mode = TangentMode::kUser, .right_slope = 3, .next_left_slope = -2});
    const auto original = curve->CloneSpan();
    KFCurveFilterResample resample;
    resample.SetStartTime(Seconds(1));
    resample.SetStopTime(Seconds(3));
    resample.SetKeepModes(true);
    EXPECT_TRUE(resample.Apply(*curve));
    // One time before the span, one inside and one after it. Cutting the single segment at 1 and 3
    // needs new slopes on both sides of each cut, or the outer parts would bend differently.
    for (const double seconds : {0.5, 2.0, 3.5}) {
        EXPECT_NEAR(curve->Evaluate(Seconds(seconds)), original->Evaluate(Seconds(seconds)), 1e-4);
    }
}

TEST(Resample, KeepsTheModesOfSegmentsButNotTcb) {
    const auto source = CurveOf({0, 1, 2});
    // Turns the middle key to TCB, so the segment from 0 to 1 stays linear and the one from 1 to 2
    // does not.
    source->KeySetTCB(1, Seconds(1), 1, {});
    KFCurve target;
    ASSERT_TRUE(
        KFCurveResampleKeepingModes(*source, target, Seconds(-0.5), Seconds(1.75), Seconds(1), false));
    ASSERT_EQ(target.KeyGetCount(), 3);
    EXPECT_TRUE(target.KeyGet(0).IsAuto());
    EXPECT_EQ(target.KeyGetInterpolation(1), KeyInterpolation::kLinear);
    EXPECT_TRUE(target.KeyGet(2).IsAuto());
}

TEST(Resample, DeclinesWhatCannotBeSampled) {
    KFCurveFilterResample resample;
    // Without keys, or with one, there is no interval to sample, and the other two curves have
    // keys too far apart. A refused curve must keep the keys it had.
    for (const auto& curve :
         {CurveOf({}), CurveOf({1}), MakeCurve({{-1.9e8, 0}, {1.9e8, 1}}), MakeCurve({{0, 0}, {1e8, 1}})}) {
        const Times before = KeySeconds(*curve);
        EXPECT_FALSE(resample.Apply(*curve));
        EXPECT_STREQ(resample.GetMessage().GetLastErrorString(), "Bad Interval");
        EXPECT_EQ(KeySeconds(*curve), before);
    }
    // Steps of zero length would not get from the start to the stop, so this period has its own
    // message.
    resample.SetPeriod(KTime());
    EXPECT_FALSE(resample.Apply(*CurveOf({0, 1})));
    EXPECT_STREQ(resample.GetMessage().GetLastErrorString(), "Bad Period");
}

TEST(TimeShiftAndScale, ShiftsThenScales) {
    // The keys start at 0 and 1. Shifting by 1 and then doubling gives 2 and 4, where doubling
    // first would give 1 and 3. A negative scale is ignored while the shift still applies.
    const std::tuple<double, double, Times> kCases[] = {
        {1, 1, {1, 2}}, {0, 2, {0, 2}}, {1, 2, {2, 4}}, {1, -1, {1, 2}}, {0, -1, {0, 1}}};
    for (const auto& [shift, scale, times] : kCases) {
        const auto curve = CurveOf({5, 6});
        KFCurveFilterTimeShiftAndScale filter;
        filter.SetShift(Seconds(shift));
        filter.SetScale(scale);
        // For a single curve the answer is false even when the keys have moved, so the outcome is
        // read from the message, which holds an error only where no key changed.
        EXPECT_FALSE(filter.Apply(*curve));
        EXPECT_EQ(KeySeconds(*curve), times);
        EXPECT_EQ(filter.GetMessage().HasError(), times == (Times{0, 1}));
    }
}

TEST(TimeShiftAndScale, ReachesChildrenOnlyWhenRecursiveAndSaturates) {
    const auto node = KFCurveNodeCreate("Parent");
    KFCurve& curve = node->FindOrCreateChannel("Child", false)->GetOrCreateCurve();
    curve.KeyAppendFast(Seconds(1), 0);
    KFCurveFilterTimeShiftAndScale filter;
    filter.SetShift(KTime::Infinite());
    // Without recursion the call succeeds, but the only curve belongs to the child, and its key
    // stays at 1.
    EXPECT_TRUE(filter.Apply(*node, false));
    EXPECT_EQ(curve.KeyGetTime(0), Seconds(1));
    EXPECT_TRUE(filter.Apply(*node, true));
    // Adding an infinite shift to 1 second stops at the infinite time and does not wrap around to
    // an early one.
    EXPECT_EQ(curve.KeyGetTime(0), KTime::Infinite());
}

}  // namespace
}  // namespace zntkit
