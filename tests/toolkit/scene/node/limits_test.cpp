/*
 * These tests check how limits clamp a node's translation, rotation and scaling, and how the
 * limits are reached: as plain values, through named properties, through the node's limit objects
 * and through the KFbxLegacyLimits adapter. Values set by property name take effect once
 * UpdatePivotsFromProperties has run, while changes made through the adapter show in the next
 * evaluation. The later tests cover copying limits and nodes that still have their defaults.
 */
#include <cmath>

#include "tests/support/node_fixture.h"
#include "toolkit/scene/node/legacy_limits.h"

namespace zntkit {
namespace {

using TransformLimits = NodeFixture;

TEST(LimitValues, EachBoundActsOnItsOwnAxisAndTheMaximumWins) {
    // On x only the minimum acts, so 1 rises to 2 and 5 stays. On y both act and contradict each
    // other: 0 would rise to 3, but the maximum brings it to 1. On z neither flag is set, so 4
    // stays despite the bounds 9 and -9.
    const KFbxLimitValues limits{.min_active = {true, true, false},
                                 .max_active = {false, true, false},
                                 .min = {2, 3, 9},
                                 .max = {0, 1, -9}};
    EXPECT_TRUE(IsNear(limits.Clamp({1, 0, 4}), {2, 1, 4}));
    EXPECT_TRUE(IsNear(limits.Clamp({5, 7, 4}), {5, 1, 4}));
}

TEST(RotationSpace, AnglesSurviveTheRoundTrip) {
    KFbxTransformEvaluationRecord record;
    // Pre-rotation, post-rotation and an order other than XYZ are all set, so ToEuler has to undo
    // each of them to get the angles back.
    record.LoadPivotSet({.pre_rotation = {5, -15, 25},
                         .post_rotation = {40, 50, -60},
                         .rotation_order = NodeRotationOrder::kEulerYZX});
    const KFbxRotationSpace& space = record.rotation_space;
    EXPECT_TRUE(IsNear(space.ToEuler(space.ToMatrix({10, 20, 30})), {10, 20, 30}));
}

TEST_F(TransformLimits, PropertiesClampEveryChannelWhetherActiveOrNot) {
    KFbxNode* node = MakeNode(nullptr, {1, 1, 1}, {50, 50, 50}, {3, 3, 3});
    const auto set = [&](const char* name, auto value) { node->RootProperty.FindChild(name).Set(value); };
    set("TranslationMinX", true);
    set("TranslationMin", KFbxDouble3{2, 2, 2});
    set("RotationMaxY", true);
    set("RotationMax", KFbxDouble3{10, 10, 10});
    set("ScalingMaxZ", true);
    set("ScalingActive", true);
    // The values above were written to properties by name; this call brings them into the limits
    // that are read below.
    node->UpdatePivotsFromProperties();

    EXPECT_FALSE(node->GetLimits().GetTranslationActive());
    EXPECT_TRUE(node->GetLimits().GetScalingActive());
    // Translation x rises from 1 to 2 and rotation y falls from 50 to 10, though neither channel
    // was set active. Scaling z falls from 3 to 1, the maximum that applies when ScalingMax is not
    // set.
    const KFbxAffineMatrix clamped({2, 1, 1}, {50, 10, 50}, {3, 3, 1});
    EXPECT_TRUE(IsNear(node->EvaluateGlobalTransform(KTime()), clamped));
    EXPECT_TRUE(IsNear(node->EvaluateDefaultGlobalTransform(), clamped));
    // Passing false asks for the rotation without limits, so y is still 50.
    EXPECT_TRUE(IsNear(node->EvaluateLocalRotation(KTime(1), false), {50, 50, 50}));
}

TEST_F(TransformLimits, ReservedRotationSpaceShiftsTheLimitsButNotTheAngles) {
    KFbxNode* node = MakeNode(nullptr, {}, {0, 0, 70});
    KFbxLegacyLimits legacy(node->GetLimits());
    legacy.SetAuto(TransformChannel::kRotation, false);
    legacy.SetDefault(TransformChannel::kRotation, {0, 0, 30});
    // The 30 degree space alone moves nothing: with no limit enabled the angle stays 70.
    EXPECT_TRUE(IsNear(node->EvaluateGlobalTransform(KTime(1)).GetR(), {0, 0, 70}));

    legacy.SetEnable(TransformChannel::kRotation, true);
    legacy.SetMax(TransformChannel::kRotation, {0, 0, 10});
    // The limit is measured from the 30 degree space: 70 lies 40 beyond it, is cut to 10, and 30 +
    // 10 gives 40.
    EXPECT_TRUE(IsNear(node->EvaluateGlobalTransform(KTime(2)).GetR(), {0, 0, 40}));

    legacy.SetAuto(TransformChannel::kRotation, true);
    // With auto on again the maximum applies to the angle itself, so 70 becomes 10.
    EXPECT_TRUE(IsNear(node->EvaluateGlobalTransform(KTime(3)).GetR(), {0, 0, 10}));
}

TEST_F(TransformLimits, LegacyDefaultPinsAnEnabledChannel) {
    KFbxNode* node = MakeNode(nullptr, {9, -9, 9}, {});
    KFbxLegacyLimits legacy(node->GetLimits());
    legacy.SetEnable(TransformChannel::kTranslation, true);
    legacy.SetDefault(TransformChannel::kTranslation, {1, 2, 3});
    // The default acts as a bound from both sides: x falls from 9 to 1, while y rises from -9 to
    // 2.
    EXPECT_TRUE(IsNear(node->EvaluateLocalTranslation(KTime(1), true), {1, 2, 3}));
    legacy.SetEnable(TransformChannel::kTranslation, false);
    EXPECT_TRUE(IsNear(node->EvaluateLocalTranslation(KTime(2), true), {9, -9, 9}));

    legacy.SetRotationType(0);
    EXPECT_EQ(node->GetRotationOrder(PivotSetId::kPrimary), NodeRotationOrder::kSphericXYZ);
    legacy.SetRotationAxis({4, 5, 6});
    EXPECT_TRUE(IsNear(node->GetPostRotation(PivotSetId::kPrimary), {4, 5, 6}));

    // For a channel value that it does not know, the adapter ignores the setter and answers auto
    // on and a zero default. Translation must not be changed in its place.
    const auto unknown = static_cast<TransformChannel>(3);
    legacy.SetAuto(unknown, false);
    EXPECT_TRUE(legacy.GetAuto(unknown));
    EXPECT_TRUE(legacy.GetAuto(TransformChannel::kTranslation));
    EXPECT_TRUE(IsNear(legacy.GetDefault(unknown), {}));
}

TEST_F(TransformLimits, StandAloneLimitsKeepTheirCopyAfterTheNodeIsGone) {
    KFbxNode* node = MakeNode();
    node->GetLimits().rotation.SetMinActive(false, true, false);
    node->GetLimits().rotation.SetMin({1, 2, 3});
    KFbxLimits own(TransformChannel::kRotation);
    own.CopyFrom(node->GetLimits().rotation);
    node->Destroy();

    // The flags start as the opposite of what is expected, so the test fails unless GetMinActive
    // writes all three.
    bool x = true, y = false, z = true;
    own.GetMinActive(x, y, z);
    EXPECT_TRUE(!x && y && !z);
    EXPECT_EQ(own.GetMin().ToDouble4(), (KFbxDouble4{1, 2, 3, 0}));
}

// Limits and pivots are stored only once a node writes something other than their defaults. A default node
// still reads what its properties say, and copying it takes everything away from a node that had more.
TEST_F(TransformLimits, NodeWithoutStoredLimitsReadsAndPassesOnTheDefaults) {
    KFbxNode* plain = MakeNode();
    plain->UpdatePivotsFromProperties();
    // The properties' minimum scaling is 0, unlike that of limits that no property has reached yet.
    EXPECT_EQ(plain->GetLimits().scaling.GetMin().ToDouble4(), (KFbxDouble4{0, 0, 0, 0}));
    EXPECT_EQ(MakeNode()->GetLimits().scaling.GetMin().ToDouble4(), (KFbxDouble4{1, 1, 1, 0}));

    KFbxNode* rich = MakeNode(nullptr, {5, 5, 5}, {}, {1, 1, 1});
    rich->SetInheritType(TransformInheritType::kRSrs);
    rich->SetRotationOffset(PivotSetId::kPrimary, {0, 3, 0});
    rich->GetLimits().translation.SetMaxActive(true, true, true);
    // The copy resets the limits and the rotation offset, but the node's own local translation
    // stays, as the 5, 5, 5 below shows.
    rich->Copy(*MakeNode(), false);
    EXPECT_EQ(rich->GetLimits().translation.GetAnyLimitActive(), false);
    EXPECT_TRUE(IsNear(rich->GetRotationOffset(PivotSetId::kPrimary), {0, 0, 0}));
    EXPECT_TRUE(IsNear(rich->EvaluateGlobalTransform(KTime()).GetT(), {5, 5, 5}));

    KFbxNode* aimed = MakeNode();
    // Negative zero compares equal to zero, so a check for default values made with == would drop
    // this write. Only the sign bit shows that it was kept.
    aimed->SetPostTargetRotation({-0.0, 0.0, 0.0, 0.0});
    EXPECT_TRUE(std::signbit(aimed->GetPostTargetRotation().x));
    EXPECT_EQ(MakeNode()->GetPivotState(PivotSetId::kSecondary), PivotState::kDisabled);
}

}  // namespace
}  // namespace zntkit
