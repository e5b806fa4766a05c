/*
 * Checks how a node's local values, pivots, limits, targets and animation curves become local and
 * global transforms. Expected matrices are written row by row, with the images of the axes first
 * and the translation last, or as products in which the right factor acts first, so a parent
 * stands to the left of its child. Nodes remember results by time, so many tests ask through
 * Global, which uses a new time for each call. Tests about curves and about the cache choose their
 * times themselves.
 */
#include "tests/support/node_fixture.h"
#include "toolkit/object/legacy/data_type.h"
#include "toolkit/scene/node/transform_limits.h"

namespace zntkit {
namespace {

constexpr PivotSetId kPrimary = PivotSetId::kPrimary;
constexpr PivotSetId kSecondary = PivotSetId::kSecondary;

// This and the next two helpers fill one part of a matrix each, with angles in degrees, and leave
// the other two neutral. A product of them therefore spells out the order of the steps.
KFbxAffineMatrix Move(const KFbxVector4& v) {
    return {v, {}, kUnitScaling};
}

KFbxAffineMatrix Turn(const KFbxVector4& angles) {
    return {{}, angles, kUnitScaling};
}

KFbxAffineMatrix Scale(const KFbxVector4& factors) {
    return {{}, {}, factors};
}

class NodeEvaluation : public NodeFixture {
protected:
    // At a time that no cache has seen.
    KFbxAffineMatrix Global(KFbxNode* node, PivotSetId set = kPrimary, bool apply_target = false) {
        return node->EvaluateGlobalTransform(KTime(++ticks_), set, apply_target);
    }

private:
    // Counted up before use, so the first time is 1 and no time comes twice within a test.
    std::int64_t ticks_ = 0;
};

TEST_F(NodeEvaluation, ChildIsTransformedByItsParent) {
    KFbxNode* parent = MakeNode(nullptr, {1, 2, 3}, {0, 0, 90}, {2, 2, 2});
    KFbxNode* child = MakeNode(parent, {1, 0, 0}, {90, 0, 0});
    // The child's offset {1, 0, 0} is scaled to {2, 0, 0}, turned by 90 degrees about Z to {0, 2,
    // 0} and moved by {1, 2, 3}, which gives {1, 4, 3}.
    const KFbxAffineMatrix expected = MatrixOfRows({0, 2, 0}, {0, 0, 2}, {2, 0, 0}, {1, 4, 3});

    EXPECT_TRUE(IsNear(Global(child), expected));
    EXPECT_TRUE(IsNear(child->EvaluateDefaultGlobalTransform(), expected));
    EXPECT_TRUE(IsNear(Global(parent), MatrixOfRows({0, 2, 0}, {-2, 0, 0}, {0, 0, 2}, {1, 2, 3})));
}

TEST_F(NodeEvaluation, InheritTypeDecidesHowTheParentScales) {
    struct Case {
        int type;
        KFbxDouble3 x, y;
    };
    KFbxNode* parent = MakeNode(nullptr, {}, {}, {2, 1, 1});
    // The child is turned by 90 degrees, so its X axis lies along the parent's Y. The parent's X
    // scale of 2 then stretches the child's X row for type 0, its Y row for type 1 and neither for
    // type 2. The offset becomes {2, 0, 0} in every case, and the values 3 and -1 act like type 0.
    for (const Case& c :
         {Case{0, {0, 2, 0}, {-1, 0, 0}}, Case{1, {0, 1, 0}, {-2, 0, 0}}, Case{2, {0, 1, 0}, {-1, 0, 0}},
          Case{3, {0, 2, 0}, {-1, 0, 0}}, Case{-1, {0, 2, 0}, {-1, 0, 0}}}) {
        KFbxNode* child = MakeNode(parent, {1, 0, 0}, {0, 0, 90});
        child->InheritType.Set(static_cast<TransformInheritType>(c.type));
        EXPECT_TRUE(IsNear(Global(child), MatrixOfRows(c.x, c.y, {0, 0, 1}, {2, 0, 0}))) << c.type;
    }
}

TEST_F(NodeEvaluation, ShearingInheritTypeIsThePlainProductOfAChain) {
    KFbxNode* node = nullptr;
    KFbxAffineMatrix product;
    for (const double k : {1.0, 2.0, 3.0}) {
        // Uneven and negative scales below turned parents produce shear. A result put together
        // again from separate translation, rotation and scale would lose it, so it is compared
        // with the product of whole matrices.
        const KFbxVector4 t{k, 2, -k}, r{10 * k, 25, -40 * k}, s{k + 1, 0.5, -k};
        node = MakeNode(node, t, r, s);
        node->SetInheritType(TransformInheritType::kRSrs);
        product *= KFbxAffineMatrix(t, r, s);
    }
    EXPECT_TRUE(IsNear(Global(node), product));
    EXPECT_TRUE(IsNear(node->EvaluateDefaultGlobalTransform(), product));
}

TEST_F(NodeEvaluation, CollapsedParentScaleIsNotDividedBy) {
    KFbxNode* child = MakeNode(MakeNode(nullptr, {}, {}, {0, 2, 2}));
    child->SetInheritType(TransformInheritType::kRrs);
    // This type takes the parent's scale out again, which for X would mean dividing by zero. X has
    // to stay 0 while Y and Z come to 2 / 2 = 1, and the comparison is exact.
    EXPECT_EQ(Global(child).rows, Scale({0, 1, 1}).rows);
}

TEST_F(NodeEvaluation, RotationPivotMovesTheNode) {
    KFbxNode* node = MakeNode(nullptr, {}, {0, 0, 90});
    node->RotationPivot().Set({1, 0, 0});
    // Setting the property alone changes nothing until the pivots are updated from the properties.
    // Then the node turns about {1, 0, 0}: the pivot minus its turned image {0, 1, 0} gives {1,
    // -1, 0}.
    EXPECT_TRUE(IsNear(Global(node).GetT(), {0, 0, 0}));
    node->UpdatePivotsFromProperties();
    EXPECT_TRUE(IsNear(Global(node).GetT(), {1, -1, 0}));
}

TEST_F(NodeEvaluation, AllPivotsTogetherEqualTheirMatrixProduct) {
    const KFbxVector4 t{1, 2, 3}, r{10, 20, 30}, s{2, 3, 4}, pre{5, -15, 25}, post{40, 50, -60};
    const KFbxVector4 r_offset{-1, 4, 2}, s_offset{3, 1, -2}, s_pivot{7, -3, 5};
    // The second pass has a rotation pivot of zero while the other pivots stay set, and must
    // follow the same formula.
    for (const KFbxVector4& r_pivot : {KFbxVector4(2, 6, -4), KFbxVector4(0, 0, 0)}) {
        KFbxNode* node = MakeNode(nullptr, t, r, s);
        node->RotationOffset().Set(r_offset.ToDouble3());
        node->RotationPivot().Set(r_pivot.ToDouble3());
        node->PreRotation().Set(pre.ToDouble3());
        node->PostRotation().Set(post.ToDouble3());
        node->ScalingOffset().Set(s_offset.ToDouble3());
        node->ScalingPivot().Set(s_pivot.ToDouble3());
        node->GeometricTranslation().Set({9, 9, 9});
        node->SetRotationActiveProperty(true);
        node->UpdatePivotsFromProperties();

        // Read from the right: to the scaling pivot, scale, then back with the scaling offset and
        // on to the rotation pivot in one move, the inverse of the post-rotation, the rotation
        // itself, the pre-rotation, and last the translation with the rotation offset and pivot.
        // The geometric translation takes no part and is checked by itself.
        EXPECT_TRUE(IsNear(Global(node), Move(t + r_offset + r_pivot) * Turn(pre) * Turn(r) *
                                             Turn(post).Inverse() * Move(s_offset + s_pivot - r_pivot) *
                                             Scale(s) * Move(-s_pivot)));
        EXPECT_TRUE(IsNear(node->GetGeometricTranslation(kPrimary), {9, 9, 9}));
    }
}

TEST_F(NodeEvaluation, OrderAndPreRotationActOnlyWhileRotationIsActive) {
    const KFbxAffineMatrix x = Turn({10, 0, 0}), y = Turn({0, 20, 0}), z = Turn({0, 0, 30}),
                           pre = Turn({0, 0, 90});
    // Order 0 turns about X first, then Y, then Z. The values 7, -1 and 1 << 30 fall back to that
    // order.
    const std::pair<int, KFbxAffineMatrix> cases[] = {
        {0, z * y * x}, {1, y * z * x}, {2, x * z * y},  {3, z * x * y},       {4, y * x * z},
        {5, x * y * z}, {7, z * y * x}, {-1, z * y * x}, {1 << 30, z * y * x},
    };
    KFbxNode* node = MakeNode(nullptr, {}, {10, 20, 30});
    node->SetPreRotation(kPrimary, {0, 0, 90});
    for (const auto& [order, rotation] : cases) {
        node->SetRotationOrder(kPrimary, static_cast<NodeRotationOrder>(order));
        node->SetRotationActive(false);
        // While rotation is inactive, both the order and the pre-rotation are ignored.
        EXPECT_TRUE(IsNear(Global(node), z * y * x)) << order;
        node->SetRotationActive(true);
        EXPECT_TRUE(IsNear(Global(node), pre * rotation)) << order;
    }
}

TEST_F(NodeEvaluation, SecondarySetActsOnlyWhenAskedForAndReachesAncestors) {
    KFbxNode* parent = MakeNode();
    KFbxNode* child = MakeNode(parent);
    parent->SetRotationOffset(kPrimary, {1, 0, 0});
    parent->SetRotationOffset(kSecondary, {0, 2, 0});
    child->SetRotationOffset(kSecondary, {0, 0, 3});

    EXPECT_TRUE(IsNear(Global(child).GetT(), {1, 0, 0}));
    // Asking for the secondary set switches the whole chain: {0, 2, 0} from the parent and {0, 0,
    // 3} from the child, without the parent's primary offset. The call after it shows that the
    // choice does not stick.
    EXPECT_TRUE(IsNear(Global(child, kSecondary).GetT(), {0, 2, 3}));
    EXPECT_TRUE(IsNear(Global(child).GetT(), {1, 0, 0}));
}

TEST_F(NodeEvaluation, PivotPropertiesReplaceBothSetsUnlessAllAreDefault) {
    KFbxNode* node = MakeNode();
    node->SetPreRotation(kPrimary, {1, 2, 3});
    node->SetPreRotation(kSecondary, {4, 5, 6});
    // With every pivot property at its default this leaves the values set directly on both sets
    // alone.
    node->UpdatePivotsFromProperties();
    EXPECT_TRUE(IsNear(node->GetPreRotation(kPrimary), {1, 2, 3}));
    EXPECT_TRUE(IsNear(node->GetPreRotation(kSecondary), {4, 5, 6}));

    node->GeometricScaling().Set({2, 2, 2});
    // One property that differs is enough to overwrite both sets. The pre-rotations return to
    // zero, since their property is still at its default, and the new scaling goes to the primary
    // set alone.
    node->UpdatePivotsFromProperties();
    EXPECT_TRUE(IsNear(node->GetPreRotation(kPrimary), {}));
    EXPECT_TRUE(IsNear(node->GetPreRotation(kSecondary), {}));
    EXPECT_TRUE(IsNear(node->GetGeometricScaling(kPrimary), {2, 2, 2}));
    EXPECT_TRUE(IsNear(node->GetGeometricScaling(kSecondary), {1, 1, 1}));
}

TEST_F(NodeEvaluation, ResetAndCopyLeaveNoOldPivotInForce) {
    KFbxNode* node = MakeNode();
    node->SetScalingOffset(kPrimary, {1, 0, 0});
    node->SetPivotState(kPrimary, PivotState::kEnabled);
    KFbxNode* copy = MakeNode();
    copy->SetRotationOffset(kPrimary, {0, 5, 0});
    // Evaluated before copying, so that the old offset has been used and could linger. After the
    // copy it must not show up for either set.
    EXPECT_TRUE(IsNear(copy->EvaluateDefaultGlobalTransform().GetT(), {0, 5, 0}));

    copy->Copy(*node, false);
    EXPECT_TRUE(IsNear(copy->EvaluateDefaultGlobalTransform().GetT(), {1, 0, 0}));
    EXPECT_TRUE(IsNear(Global(copy, kSecondary).GetT(), {}));
    EXPECT_TRUE(IsNear(Global(copy).GetT(), {1, 0, 0}));

    node->ResetTransformData();
    EXPECT_TRUE(IsNear(Global(node), kIdentityMatrix));
    EXPECT_EQ(node->GetPivotState(kPrimary), PivotState::kDisabled);
}

TEST_F(NodeEvaluation, CurvesOfTheCurrentTakeOverrideTheProperties) {
    KFbxNode* parent = MakeNode(nullptr, {7, 1, 0}, {});
    KFbxNode* child = MakeNode(parent, {0, 0, 2}, {});
    Animate(parent->LclTranslation, 0, 10);
    Animate(child->LclScaling, 0, 10);

    // The curve runs on X and its value equals the time in seconds, here 2.5, while Y and Z keep
    // their property values. The default transform ignores curves, and so does the node once take
    // 0 is current.
    EXPECT_TRUE(IsNear(child->EvaluateGlobalTransform(KTime::FromSeconds(2.5)),
                       Move({2.5, 1, 2}) * Scale({2.5, 1, 1})));
    EXPECT_TRUE(IsNear(child->EvaluateDefaultGlobalTransform(), Move({7, 1, 2})));
    parent->SetCurrentTakeNode(0);
    EXPECT_TRUE(IsNear(parent->EvaluateLocalTranslation(KTime::FromSeconds(5)), {7, 1, 0}));
}

// Children build on their parent's global rotation, which is the identity at some times and not at others.
TEST_F(NodeEvaluation, ChildFollowsAParentThatTurnsOnlyAtSomeTimes) {
    KFbxNode* parent = MakeNode();
    KFbxNode* child = MakeNode(parent, {0, 1, 0}, {0, 0, 90});
    Animate(parent->LclRotation, 0, 90);
    const KFbxAffineMatrix unturned = Move({0, 1, 0}) * Turn({0, 0, 90});
    const KFbxAffineMatrix turned = Turn({90, 0, 0}) * unturned;

    // Each time comes twice, so an answer kept from the turned state would show up at the unturned
    // one, and the other way round.
    for (const auto& [seconds, expected] :
         {std::pair{0, unturned}, {90, turned}, {0, unturned}, {90, turned}}) {
        EXPECT_TRUE(IsNear(child->EvaluateGlobalTransform(KTime::FromSeconds(seconds)), expected)) << seconds;
    }
}

TEST_F(NodeEvaluation, ChannelWithExtraLeavesGivesThreeValues) {
    KFbxNode* node = MakeNode();
    KFCurveNode* channel = Animate(node->LclTranslation, 0, 10);
    // Six more leaves beside X, Y and Z. The result has four numbers, so a loop over every leaf
    // would put 99 into the last one or write past it.
    for (const char* name : {"A", "B", "C", "D", "E", "F"}) {
        channel->FindOrCreateChannel(name, true)->GetCurve()->SetValue(99);
    }
    EXPECT_EQ(node->EvaluateLocalTranslation(KTime::FromSeconds(5)).ToDouble4(), (KFbxDouble4{5, 0, 0, 0}));
}

// Found by data type as the property's channel, the channel is the transform channel too, as a path "T" would
// find it.
TEST_F(NodeEvaluation, TranslationChannelDrivesTheNodeWhateverItIsCalled) {
    KFbxNode* node = MakeNode();
    KFCurveNode* channel = Animate(node->LclTranslation, 0, 10);
    const auto renamed = KFCurveNodeCreate("Moved", &KDataTypeLclTranslation);
    channel->SetNameRecord(*renamed);
    ASSERT_EQ(node->FindCurrentPropertyChannel(node->LclTranslation), channel);
    EXPECT_EQ(node->EvaluateLocalTranslation(KTime::FromSeconds(5)).ToDouble4(), (KFbxDouble4{5, 0, 0, 0}));
}

TEST_F(NodeEvaluation, QuaternionInterpolationReachesTheRotationCurves) {
    KFbxNode* node = MakeNode();
    KFCurveNode* rotation = Animate(node->LclRotation, 0, 10);
    // Makes a take current that does not hold the animated channel. The update must still reach
    // the rotation curves in the other take.
    node->SetCurrentTakeNode(0);
    node->UpdatePivotsFromProperties();
    EXPECT_FALSE(rotation->GetQuaternionInterpolation());
    node->QuaternionInterpolate().Set(true);
    node->UpdatePivotsFromProperties();
    EXPECT_TRUE(rotation->GetQuaternionInterpolation());
}

TEST_F(NodeEvaluation, CacheIsKeyedByTimeAndClearedOnlyByOwnLocalProperties) {
    const KTime time(5);
    KFbxNode* parent = MakeNode();
    KFbxNode* child = MakeNode(parent);
    child->SetRotationOffset(kSecondary, {0, 9, 0});
    child->EvaluateGlobalTransform(time);
    child->EvaluateDefaultGlobalTransform();

    // Clears what the parent remembers but not what the child does. At time 5 the child still
    // answers with the identity, even for the secondary set with its offset of {0, 9, 0}, because
    // time alone is the key. A new time gives {1, 0, 0}, whereas the default transform stays the
    // old one.
    parent->SetLclTranslation({1, 0, 0});
    EXPECT_TRUE(IsNear(parent->EvaluateGlobalTransform(time).GetT(), {1, 0, 0}));
    EXPECT_TRUE(IsNear(child->EvaluateGlobalTransform(time, kSecondary), kIdentityMatrix));
    EXPECT_TRUE(IsNear(child->EvaluateGlobalTransform(KTime(6)).GetT(), {1, 0, 0}));
    EXPECT_TRUE(IsNear(child->EvaluateDefaultGlobalTransform(), kIdentityMatrix));

    // The limit would bring X from 1 down to 0. At time 7 the value was first stored without
    // limits and is returned again even when limits are asked for, so the clamp shows only at time
    // 8.
    parent->GetLimits().translation.SetMaxActive(true, true, true);
    EXPECT_EQ(parent->EvaluateLocalTranslation(KTime(7), false).x, 1);
    EXPECT_EQ(parent->EvaluateLocalTranslation(KTime(7), true).x, 1);
    EXPECT_EQ(parent->EvaluateLocalTranslation(KTime(8), true).x, 0);
}

TEST_F(NodeEvaluation, AimPointsXAtTheTarget) {
    KFbxNode* node = MakeNode(nullptr, {1, 0, 0}, {30, 40, 50}, {2, 2, 2});
    node->SetTarget(MakeNode(nullptr, {1, 0, -5}, {}));
    EXPECT_TRUE(IsNear(Global(node).GetR(), {30, 40, 50}));
    // The target lies at {0, 0, -5} as seen from the node, so X points along -Z. The node's own
    // rotation is replaced, while its scale of 2 and its position remain.
    EXPECT_TRUE(
        IsNear(Global(node, kPrimary, true), MatrixOfRows({0, 0, -2}, {0, 2, 0}, {2, 0, 0}, {1, 0, 0})));

    node->SetTargetUp(MakeNode(nullptr, {4, 0, 0}, {}));
    // Seen from the node the up object lies at {3, 0, 0}, so Y turns to +X, and Z follows as the
    // cross product of X and Y.
    const KFbxAffineMatrix aimed = MatrixOfRows({0, 0, -2}, {2, 0, 0}, {0, -2, 0}, {1, 0, 0});
    EXPECT_TRUE(IsNear(Global(node, kPrimary, true), aimed));

    node->SetPostTargetRotation({0, 0, 90});
    EXPECT_TRUE(IsNear(Global(node, kPrimary, true), aimed * Turn({0, 0, 90})));
    EXPECT_TRUE(IsNear(node->EvaluateDefaultGlobalTransform(kPrimary, true), aimed * Turn({0, 0, 90})));
}

TEST_F(NodeEvaluation, TargetCyclesEnd) {
    KFbxNode* node = MakeNode();
    KFbxNode* child = MakeNode(node, {0, 0, 3}, {});
    node->SetTarget(child);
    child->SetTarget(node);
    // Each node aims at the other, so a target's position is taken without applying its own
    // target. The child's {0, 0, 3} below shows the same for parents: an aimed parent would have
    // moved it to {-3, 0, 0}.
    EXPECT_TRUE(IsNear(Global(node, kPrimary, true), MatrixOfRows({0, 0, 1}, {0, 1, 0}, {-1, 0, 0})));
    EXPECT_TRUE(
        IsNear(Global(child, kPrimary, true), MatrixOfRows({0, 0, -1}, {0, 1, 0}, {1, 0, 0}, {0, 0, 3})));

    node->SetTarget(node);
    node->SetTargetUp(node);
    // The direction from a node to itself has no length, and the expected result is three zero
    // axes.
    EXPECT_TRUE(IsNear(Global(node, kPrimary, true), Scale({0, 0, 0})));
}

}  // namespace
}  // namespace zntkit
