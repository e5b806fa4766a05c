/*
 * Checks a single curve: how its keys store tangents, how editing keeps them in order, which
 * events it sends, and how keys are inserted and spans replaced. Tests that must preserve a shape
 * clone the curve before the edit and compare both at many times afterwards. Two small callbacks
 * stand in for listeners, one that records events and one that leaves during its own call.
 * Insertion from the cache takes its time and value from an earlier EvaluateCached or SetCache on
 * the same curve.
 */
#include "toolkit/animation/curve.h"

#include <random>

#include "tests/support/curve_fixture.h"

namespace zntkit {
namespace {

using Events = std::vector<KFCurveEvent>;

// Stores a copy of the event, so a test can still read it after the call has returned and even
// after the curve is gone.
void Record(KFCurve*, KFCurveEvent* event, void* events) {
    static_cast<Events*>(events)->push_back(*event);
}

// Leaves with the same function and data it was registered with, while the curve is still going
// through its callbacks.
void UnregisterSelf(KFCurve* curve, KFCurveEvent*, void* calls) {
    ++*static_cast<int*>(calls);
    curve->CallbackUnregister(UnregisterSelf, calls);
}

TEST(CurveKey, WeightsAndVelocitiesAreLimitedFixedPoint) {
    // Values are kept as whole numbers of 1/9999. Weights are held between 1 and 9899 of these
    // steps, so 0 reads back as 1/9999 and not as zero. Velocities are held to a signed 16-bit
    // number, so 1e30 reads back as 32767/9999, about 3.28.
    const struct {
        KeyData which;
        float written, read;
    } kCases[] = {{KeyData::kRightWeight, 1.5f, 9899 / 9999.0f},
                  {KeyData::kNextLeftWeight, 0.0f, 1 / 9999.0f},
                  {KeyData::kRightWeight, kDefaultTangentWeight, kDefaultTangentWeight},
                  {KeyData::kRightVelocity, -1.0f, -1.0f},
                  {KeyData::kNextLeftVelocity, 1e30f, 32767 / 9999.0f}};
    KFCurveKey key;
    for (const auto& [which, written, read] : kCases) {
        key.SetDataFloat(which, written);
        EXPECT_EQ(key.GetDataFloat(which), read);
    }
    // The velocities written since then have left this weight alone, so the slots of one key do
    // not overlap.
    EXPECT_EQ(key.GetDataFloat(KeyData::kNextLeftWeight), 1 / 9999.0f);
}

TEST(CurveKey, OnlyBecomingCubicResetsWeights) {
    KFCurveKey key;
    key.Set({}, 0, {.weight_mode = TangentSides::kBoth, .right_weight = 0.75f});
    // The key is cubic already, so setting cubic again must leave its weights alone. Only the way
    // through linear and back drops them.
    key.SetInterpolation(KeyInterpolation::kCubic);
    EXPECT_EQ(key.GetTangentWeightMode(), TangentSides::kBoth);
    key.SetInterpolation(KeyInterpolation::kLinear);
    key.SetInterpolation(KeyInterpolation::kCubic);
    EXPECT_EQ(key.GetTangentWeightMode(), TangentSides::kNone);
    EXPECT_EQ(key.GetDataFloat(KeyData::kRightWeight), kDefaultTangentWeight);
}

TEST(CurveEditing, KeysStayInTimeOrder) {
    const auto curve = MakeCurve({{0, 0}, {2, 20}}, kLinearKey);
    // The inserted key takes the curve's own value, halfway from 0 to 20, which is 10.
    EXPECT_EQ(curve->KeyInsert(Seconds(1)), 1);
    // A copy of the key at 2 goes to the front under the new time, which moves the other indexes
    // up by one. In the next call KeyGet(2) is therefore the key at 1 with the value 10, and that
    // value overwrites the key already at time 2.
    EXPECT_EQ(curve->KeyAdd(Seconds(-1), curve->KeyGet(2)), 0);
    EXPECT_EQ(curve->KeyAdd(Seconds(2), curve->KeyGet(2)), 3);
    // Putting the key of time 1 at index 1 would break the time order, so the checked call refuses
    // and changes nothing.
    EXPECT_FALSE(curve->KeySetChecked(1, curve->KeyGet(2)));
    EXPECT_EQ(KeySeconds(*curve), (std::vector<double>{-1, 0, 1, 2}));
    EXPECT_EQ(KeyValues(*curve), (std::vector<float>{20, 0, 10, 10}));
}

TEST(CurveEditing, RemovalKeepsTheNextTangentAndTheLastValue) {
    const auto curve = MakeCurve({{0, 7}, {1, 1}, {2, 2}, {3, 3}}, {.tangent_mode = TangentMode::kUserBreak});
    // A key holds the left slope of the key after it, so this 9 is stored with the key at 2. When
    // that key is removed, the slope has to pass to the key that is now before the last one.
    curve->KeySetLeftDerivative(3, 9);
    // The keys exactly on the ends of the span stay, and only those at 1 and 2 go.
    EXPECT_TRUE(curve->KeyRemoveSpan(Seconds(0), Seconds(3)));
    EXPECT_EQ(KeySeconds(*curve), (std::vector<double>{0, 3}));
    EXPECT_EQ(curve->KeyGetLeftDerivative(1), 9);
    // Two keys are left, so index 2 is out of range and is refused.
    EXPECT_FALSE(curve->KeyRemove(2));
    EXPECT_TRUE(curve->KeyRemove(1));
    EXPECT_TRUE(curve->KeyRemove(0));
    // The key removed last held 7, and the curve without keys keeps that value as its constant.
    EXPECT_EQ(curve->Evaluate({}), 7);
}

TEST(CurveEditing, RemovingManyKeysEqualsRemovingEach) {
    constexpr TangentMode kModes[] = {TangentMode::kAuto, TangentMode::kUser, TangentMode::kTcb};
    std::mt19937 random(1);
    KFCurve bulk;
    std::vector<int> indices;
    for (int i = 0; i < 300; ++i) {
        bulk.KeySet(
            i, Seconds(i), float(random() % 50),
            {KeyInterpolation::kCubic, kModes[random() % 3], float(random() % 3), float(random() % 3)});
        if (random() % 3 == 0) indices.push_back(i);
    }
    const auto single = bulk.CloneSpan();
    // Removes from the highest index down, so the indexes still to come are not shifted by the
    // removals already made.
    for (auto index = indices.rbegin(); index != indices.rend(); ++index) {
        single->KeyRemove(*index);
    }
    bulk.KeyRemoveEach(indices);
    ASSERT_EQ(KeySeconds(bulk), KeySeconds(*single));
    for (int i = 0; i < bulk.KeyGetCount(); ++i) {
        // Slopes are compared and not just times, because removing a neighbour can change the
        // tangent of a key that stays.
        EXPECT_EQ(bulk.KeyGetLeftDerivative(i), single->KeyGetLeftDerivative(i));
        EXPECT_EQ(bulk.KeyGetRightDerivative(i), single->KeyGetRightDerivative(i));
    }
}

TEST(CurveEvents, BracketsGatherAndSilentEditsDiscard) {
    Events events;
    auto curve = MakeCurve({{0, 0}, {1, 1}, {2, 2}});
    curve->CallbackRegister(Record, &events);
    {
        // The event is held back until the outermost scope closes. Closing the inner one sends
        // nothing, and what both gathered goes out together.
        const KeyModifyScope outer(*curve);
        curve->KeySetValue(2, 5);
        {
            const KeyModifyScope inner(*curve);
            curve->KeySetBreak(1, true);
        }
        {
            const SilentCurveEdit silent(*curve);
            // This change is not reported at all, while the two edits already gathered around it
            // are kept.
            curve->SetValue(1);
        }
        EXPECT_TRUE(events.empty());
    }
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, KFCurveEvent::kKeyValueChanged | KFCurveEvent::kKeyAttributesChanged);
    // Two edits touched keys 2 and 1, so the range runs from 1 to 2 and the types are joined into
    // one set of flags.
    EXPECT_EQ(std::tuple(events[0].first_key, events[0].last_key, events[0].count), std::tuple(1, 2, 2));
    curve.reset();
    EXPECT_EQ(events.back().type, KFCurveEvent::kDestroyed);
}

TEST(CurveEvents, CallbackThatLeavesDoesNotStarveTheNext) {
    // Declared before the curve so that it is destroyed after it, as the curve also reports its
    // own destruction to the recorder.
    Events events;
    int calls = 0;
    KFCurve curve;
    curve.CallbackRegister(UnregisterSelf, &calls);
    curve.CallbackRegister(Record, &events);
    curve.SetValue(1);
    curve.SetValue(2);
    EXPECT_EQ(calls, 1);
    // The first callback removes itself during the first change, and the second must hear that
    // change all the same, which makes two events for two changes.
    EXPECT_EQ(events.size(), 2u);
}

TEST(CurveInsertion, KeepingModesLeavesAUserCurveAsItWas) {
    const auto curve = MakeCurve({{0, 0}, {2, 10}}, {KeyInterpolation::kCubic, TangentMode::kUser, 3, -4});
    const auto before = curve->CloneSpan();
    EXPECT_EQ(curve->KeyInsertKeepingModes(Seconds(0.5)), 1);
    // A key is already at this time, so its index is given back and no fourth key appears.
    EXPECT_EQ(curve->KeyInsertKeepingModes(Seconds(0.5)), 1);
    ASSERT_EQ(curve->KeyGetCount(), 3);
    EXPECT_TRUE(curve->KeyGet(1).IsUser());
    for (double t = 0; t < 2; t += 0.125) {
        EXPECT_NEAR(curve->Evaluate(Seconds(t)), before->Evaluate(Seconds(t)), 1e-4);
    }
}

TEST(CurveInsertion, ExactSplitLeavesAWeightedAutoCurveAsItWas) {
    const auto curve =
        MakeCurve({{0, 0}, {1, 10}, {3, 4}, {4, 9}},
                  {.weight_mode = TangentSides::kBoth, .right_weight = 0.6f, .next_left_weight = 0.2f});
    const auto before = curve->CloneSpan();
    // Takes no time or value of its own: the place of the new key comes from the curve's cache, so
    // a split without an earlier cached evaluation fails.
    const auto split = [&] {
        return curve->KeyInsertFromCache(nullptr, KeyInterpolation::kCubic, TangentMode::kAuto,
                                         KeyInsertShape::kExactSplit, true);
    };
    EXPECT_FALSE(split());
    curve->EvaluateCached(Seconds(1.5));
    EXPECT_TRUE(split());
    for (double t = 0; t < 4; t += 0.125) {
        EXPECT_NEAR(curve->Evaluate(Seconds(t)), before->Evaluate(Seconds(t)), 0.01) << t;
    }
    // The cached time is now exactly on the key that was just inserted, so there is nothing to
    // split and the call says no.
    curve->EvaluateCached(Seconds(1.5));
    EXPECT_FALSE(split());
}

TEST(CurveInsertion, FlatPresetLevelsEveryKindOfKey) {
    for (const TangentMode mode : {TangentMode::kUser, TangentMode::kTcb}) {
        const auto curve = MakeCurve({{0, 0}, {2, 10}}, {KeyInterpolation::kCubic, TangentMode::kUser, 5, 5});
        // Sets the place directly, without evaluating. The curve is a straight line of slope 5, so
        // a key that merely followed it would have slopes of 5 and not 0.
        curve->SetCache(Seconds(1), 5);
        ASSERT_TRUE(
            curve->KeyInsertFromCache(nullptr, KeyInterpolation::kCubic, mode, KeyInsertShape::kFlat, true));
        EXPECT_EQ(curve->KeyGetLeftDerivative(1), 0);
        EXPECT_EQ(curve->KeyGetRightDerivative(1), 0);
    }
}

// The times are uneven, but the value is twice the time at every key, so the old slope is 2
// wherever a span is cut.
std::unique_ptr<KFCurve> MakeRamp() {
    return MakeCurve({{0, 0}, {0.5, 1}, {1, 2}, {1.5, 3}, {3, 6}, {4, 8}});
}

TEST(CurveReplace, PastedKeysJoinWithTheOldSlopes) {
    const auto target = MakeRamp();
    // The source keys at 0, 1 and 2 move one second later and replace what the target had from 1
    // to 3. The source key at 3 is outside the span and is not taken.
    target->Replace(*MakeCurve({{0, 5}, {1, 9}, {2, 7}, {3, 0}}),
                    {Seconds(0), Seconds(2), false, false, Seconds(1)});
    EXPECT_EQ(KeySeconds(*target), (std::vector<double>{0, 0.5, 1, 2, 3, 4}));
    EXPECT_EQ(KeyValues(*target), (std::vector<float>{0, 1, 5, 9, 7, 8}));
    // The first pasted key keeps the ramp's slope towards the keys before it, and the last one
    // towards the keys after it, so the parts outside the span hold their shape.
    EXPECT_NEAR(target->KeyGetLeftDerivative(2), 2, 1e-4);
    EXPECT_NEAR(target->KeyGetRightDerivative(4), 2, 1e-4);
}

TEST(CurveReplace, EmptySourceFillsTheSpanWithItsDefault) {
    const auto target = MakeRamp();
    KFCurve source;
    source.SetValue(-3);
    target->Replace(source, {Seconds(1), Seconds(2), true, true});
    EXPECT_EQ(target->Evaluate(Seconds(1.3)), -3);
    // One time unit outside either end the ramp's own values, 2 and 4, must still be there, so the
    // jump to -3 happens right at the ends of the span.
    EXPECT_NEAR(target->Evaluate(Seconds(1) - KTime(1)), 2, 1e-4);
    EXPECT_NEAR(target->Evaluate(Seconds(2) + KTime(1)), 4, 1e-4);
}

TEST(CurveReplace, OffsetsAndScalesApplyToTheRightKeys) {
    const auto source = MakeCurve({{1, 10}, {1.5, 20}});
    const KFCurveSpan span{Seconds(1), Seconds(1.5)};
    auto target = MakeRamp();
    // With true the pasted values are subtracted from the offset: 180 - 10 = 170 and 180 - 20 =
    // 160. The second offset applies to the keys after the span, so 6 becomes 366.
    target->ReplaceWithOffset(*source, span, {180, true}, {360, false});
    EXPECT_EQ(KeyValues(*target), (std::vector<float>{0, 1, 170, 160, 366, 368}));
    // The scale runs from 1 at the start of the span to 2 at its end, giving 10 and 40. Unlike the
    // offset, it leaves the later keys alone.
    target->ReplaceWithScale(*source, span, 1, 2);
    EXPECT_EQ(KeyValues(*target), (std::vector<float>{0, 1, 10, 40, 366, 368}));
    // A span without length has no way to run from one scale to the other, and the first one is
    // used: 10 times 3.
    target->ReplaceWithScale(*source, {Seconds(1), Seconds(1)}, 3, 2);
    EXPECT_EQ(target->KeyGetValue(2), 30);
}

}  // namespace
}  // namespace zntkit
