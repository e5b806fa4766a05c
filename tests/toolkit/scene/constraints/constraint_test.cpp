/*
 * Checks constraints through their property tree and through typed members: which properties a
 * sub-type has and in what order, where an offset lands, and what a copy carries over. The first
 * test creates objects by the type names used in files and compares flat strings of property
 * names, so a missing property and a changed order both make it fail. The other two create one
 * class directly and look at its offsets and its cloning.
 */
#include <string>

#include "tests/support/node_fixture.h"
#include "toolkit/scene/constraints/node_constraints.h"

namespace zntkit {
namespace {

using Constraint = NodeFixture;

// Walks the direct children of the root property in sibling order, so a nested property would not
// appear. Every name ends in a comma and an animatable one gets an asterisk before it, as in
// "Active,Weight*,", which is why the expected strings end in a comma too.
std::string ListProperties(const KFbxObject& object) {
    std::string names;
    for (auto property = object.RootProperty.GetChild(); property.IsValid();
         property = property.GetSibling()) {
        names += std::string(property.GetName()) + (property.GetFlag(PropertyFlag::kAnimatable) ? "*," : ",");
    }
    return names;
}

TEST_F(Constraint, EachFileSubTypeGivesItsKindWithItsProperties) {
    const struct {
        const char* sub_type;
        ConstraintType type;
        const char* offset;
        std::string properties;  // an asterisk marks the animatable ones
    } kCases[] = {
        {"Position From Positions", ConstraintType::kPosition, "Translation",
         "Active,Lock,Constrained Object,Source,AffectX,AffectY,AffectZ,Translation*,Weight*,"},
        {"Rotation From Rotations", ConstraintType::kRotation, "Rotation",
         "Active,Lock,Constrained Object,Source,AffectX,AffectY,AffectZ,Rotation*,Weight*,"},
        {"Scale From Scales", ConstraintType::kScale, "Scaling",
         "Active,Lock,Constrained Object,Source,AffectX,AffectY,AffectZ,Scaling*,Weight*,"},
        {"Parent-Child", ConstraintType::kParent, nullptr,
         "Active,Lock,Constrained object (Child),Source (Parent),AffectTranslationX,AffectTranslationY,"
         "AffectTranslationZ,AffectRotationX,AffectRotationY,AffectRotationZ,AffectScalingX,AffectScalingY,"
         "AffectScalingZ,Weight*,"},
        {"Single Chain IK", ConstraintType::kSingleChainIK, nullptr,
         "Active,Lock,First Joint,End Joint,Effector,Pole Vector Object,SolverType,PoleVectorType,"
         "EvaluateTSAnim,PoleVector*,Twist*,Weight*,"},
        {"Aim", ConstraintType::kAim, "RotationOffset",
         "Constrained Object,Aim At Object,World Up Object,WorldUpType,Active,Lock,Weight*,RotationOffset*,"
         "WorldUpVector*,UpVector*,AimVector*,AffectX,AffectY,AffectZ,"},
    };
    for (const auto& expected : kCases) {
        SCOPED_TRACE(expected.sub_type);
        auto* constraint = KFbxObjectCast<KFbxConstraint>(
            manager->CreateObject(manager->FindClassByFbxTypeNames("Constraint", expected.sub_type), ""));
        ASSERT_NE(constraint, nullptr);
        const KFbxPropertyHandle root = constraint->RootProperty;
        EXPECT_EQ(constraint->GetConstraintType(), expected.type);
        EXPECT_EQ(constraint->GetTypeName(), expected.sub_type);
        EXPECT_EQ(ListProperties(*constraint), expected.properties);
        EXPECT_TRUE(root.FindChild("Active").Get<bool>());
        EXPECT_EQ(root.FindChild("Weight").Get<double>(), 100.0);

        // Called for the kinds without an offset property as well, where the test asks no more
        // than that the call returns. For a scale constraint {1, 2, 3} must arrive in "Scaling".
        constraint->SetOffset({1, 2, 3});
        if (expected.offset) {
            EXPECT_EQ(root.FindChild(expected.offset).Get<KFbxDouble3>(), (KFbxDouble3{1, 2, 3}));
        }
        // A constraint refuses to be instanced and answers null, while a copy has the same class.
        EXPECT_EQ(constraint->Clone(nullptr, CloneType::kInstance), nullptr);
        EXPECT_EQ(constraint->Clone(nullptr, CloneType::kCopy)->GetClassId(), constraint->GetClassId());
    }
}

TEST_F(Constraint, ParentLeavesScalingAloneAndSetsOnlyOffsetsThatExist) {
    auto* parent = Make<KFbxConstraintParent>();
    EXPECT_TRUE(parent->AffectRotation[2].Get());
    EXPECT_FALSE(parent->AffectScaling[0].Get());

    // The property is found by the source node's name plus ".Offset R". One is made for A alone,
    // so the call for B must not create another, and the null node must leave A's value at {1, 2,
    // 3}.
    const auto offset = KFbxPropertyHandle::CreateOnObject(parent, "A.Offset R", DataType::kVector);
    parent->SetRotationOffset(MakeNode(nullptr, "A"), {1, 2, 3});
    parent->SetRotationOffset(MakeNode(nullptr, "B"), {4, 5, 6});
    parent->SetRotationOffset(nullptr, {7, 8, 9});
    EXPECT_EQ(offset.Get<KFbxDouble3>(), (KFbxDouble3{1, 2, 3}));
    EXPECT_FALSE(parent->RootProperty.FindChild("B.Offset R").IsValid());
}

TEST_F(Constraint, CopyTakesValuesSourcesAndTakesAndStaysIndependent) {
    auto* aim = Make<KFbxConstraintAim>("aim");
    KFbxNode* target = MakeNode();
    aim->AimAtObject.ConnectSrcObject(target);
    aim->Weight.Set(40);
    aim->WorldUpType.Set(2);
    aim->CreateTakeNode(kTake);
    // A second take of the same name is refused with null, so it adds nothing to the count of 2
    // expected on the copy.
    EXPECT_EQ(aim->CreateTakeNode(kTake), nullptr);

    KFbxObject* container = Make();
    KFbxConstraintAim* copy = aim->TypedClone(container, CloneType::kCopy);
    // Changed after cloning, so that the 40 read from the copy proves that the value is not shared
    // with the original.
    aim->Weight.Set(10);
    EXPECT_EQ(container->GetSrc(), copy);
    EXPECT_STREQ(copy->GetName(), "aim");
    EXPECT_EQ(copy->Weight.Get(), 40);
    EXPECT_EQ(copy->WorldUpType.Get<int>(), 2);
    EXPECT_EQ(copy->AimAtObject.GetSrcObject(), target);
    EXPECT_EQ(copy->GetTakeNodeCount(), 2);
    EXPECT_TRUE(copy->GetError().HasError());
}

}  // namespace
}  // namespace zntkit
