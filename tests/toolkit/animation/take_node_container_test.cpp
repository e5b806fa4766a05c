/*
 * Checks that a container of takes keeps property values and the curves of its takes in step. The
 * fixture attaches an error object to a fresh container, and tests read the reason for a failure
 * back from it. A value set on a property goes to the curves of the current and the default take,
 * and a value set on a default take's curve comes back through the property. Index 0 is the
 * default take, so added takes start at 1. The later tests cover removal, lookup by name and
 * copies that must stand without their source.
 */
#include "toolkit/animation/take_node_container.h"

#include <string>
#include <vector>

#include "tests/support/curve_fixture.h"
#include "tests/support/manager_fixture.h"
#include "toolkit/animation/registration.h"
#include "toolkit/core/error.h"

namespace zntkit {
namespace {

// Lends access to what derived classes call.
struct ErrorAccess : KFbxTakeNodeContainer {
    using KFbxTakeNodeContainer::SetErrorObject;
};

class TakeNodeContainerTest : public ManagerTest {
protected:
    // The base constructor registers the classes before the member initialisers run, so the
    // container can be made there. Naming the protected setter through the derived struct still
    // yields a pointer to a member of the base, which is why it applies to a plain container.
    TakeNodeContainerTest() : ManagerTest(RegisterAnimationClasses) {
        (object->*&ErrorAccess::SetErrorObject)(&error);
    }

    // The flag is set here because a property without it gets no channel, even when one is asked
    // for.
    KFbxPropertyHandle AddProperty(const char* name, DataType type) {
        const KFbxPropertyHandle property = KFbxPropertyHandle::CreateOnObject(object, name, type);
        property.ModifyFlag(PropertyFlag::kAnimatable, true);
        return property;
    }

    KError error;
    KFbxTakeNodeContainer* object = Make<KFbxTakeNodeContainer>();
};

TEST_F(TakeNodeContainerTest, FailuresAreReportedAndLeaveTheDefaultTakeCurrent) {
    EXPECT_EQ(object->GetTakeNodeCount(), 1);
    EXPECT_EQ(object->CreateTakeNode("Default"), nullptr);
    EXPECT_STREQ(error.GetLastErrorString(), "Take node already exists");
    object->CreateTakeNode("Walk");
    // Creating a take doesn't make it current.
    EXPECT_STREQ(object->GetCurrentTakeNodeName(), "Default");
    EXPECT_TRUE(object->SetCurrentTakeNode("Walk"));
    // Names are case sensitive, and a failed lookup does not keep the previous choice: Walk was
    // current, and the default take is afterwards.
    EXPECT_FALSE(object->SetCurrentTakeNode("walk"));
    EXPECT_STREQ(error.GetLastErrorString(), "Unknown take node name");
    EXPECT_EQ(object->GetCurrentTakeNode(), object->GetDefaultTakeNode());
    // Default is 0 and Walk is 1, so 2 is the first index out of range.
    EXPECT_FALSE(object->SetCurrentTakeNode(2));
    EXPECT_STREQ(error.GetLastErrorString(), "Index out of range");
    EXPECT_EQ(object->GetTakeNode(-1), nullptr);
    EXPECT_STREQ(error.GetLastErrorString(), "Take node does not exist");
    EXPECT_FALSE(object->RemoveTakeNode(0));
    EXPECT_STREQ(error.GetLastErrorString(), "Cannot remove default take node");
}

// A, B and C sit at 1, 2 and 3. Removing A shifts C to 2, and it must stay current although its
// index changed. Removing C itself then makes its predecessor B current.
TEST_F(TakeNodeContainerTest, RemovingATakeKeepsTheCurrentOneOrFallsBack) {
    for (const char* name : {"A", "B", "C"}) {
        object->CreateTakeNode(name);
    }
    object->SetCurrentTakeNode("C");
    object->RemoveTakeNode(1);
    EXPECT_STREQ(object->GetCurrentTakeNodeName(), "C");
    object->RemoveTakeNode(2);
    EXPECT_STREQ(object->GetCurrentTakeNodeName(), "B");
}

TEST_F(TakeNodeContainerTest, ValuesReachTheCurrentAndTheDefaultTakeOnly) {
    const auto translation = AddProperty("Lcl Translation", DataType::kLclTranslation);
    translation.Set(KFbxDouble3{1, 2, 3});
    KFCurveNode* in_default = translation.GetKFCurveNode(true, "Default");
    object->CreateTakeNode("Walk");
    object->CreateTakeNode("Run");
    object->SetCurrentTakeNode("Run");
    translation.Set(KFbxDouble3{4, 5, 6});

    // The property's name is not its path in the take: this one is kept as T under Transform.
    EXPECT_EQ(in_default, object->GetDefaultTakeNode()->GetKFCurveNode()->FindRecursive("Transform/T"));
    EXPECT_TRUE(EvaluatesTo(*in_default, 0, {4, 5, 6}));
    EXPECT_TRUE(EvaluatesTo(*object->FindCurrentPropertyChannel(translation), 0, {4, 5, 6}));
    // Walk is neither current nor default, so the second Set passes it by.
    EXPECT_TRUE(EvaluatesTo(*translation.GetKFCurveNode(false, "Walk"), 0, {1, 2, 3}));

    translation.GetKFCurve("Y", "Walk")->SetValue(8);
    translation.GetKFCurve("Z", "Default")->SetValue(9);
    // Y keeps 5 because Walk's 8 is not read, while Z takes the 9 from the default take although
    // Run is current.
    EXPECT_EQ(translation.Get<KFbxDouble3>(), (KFbxDouble3{4, 5, 9}));
}

TEST_F(TakeNodeContainerTest, EveryKindOfValueTravelsBothWays) {
    // Creates the channel in the default take first, so that the lookup has a curve to return.
    // Without a channel name it serves properties of a single value.
    const auto linked_curve = [](const KFbxPropertyHandle& property, const char* channel = nullptr) {
        property.CreateKFCurveNode("Default");
        return property.GetKFCurve(channel, "Default");
    };
    const auto mode = AddProperty("Mode", DataType::kEnum);
    mode.Set(2);
    EXPECT_EQ(linked_curve(mode)->GetValue(), 2);
    // Going back to an enum drops the fraction, so 1.9 reads as 1, not 2.
    linked_curve(mode)->SetValue(1.9f);
    EXPECT_EQ(mode.Get<int>(), 1);

    const auto delay = AddProperty("Delay", DataType::kTime);
    delay.Set(Seconds(1.5));
    // A time travels as its number of seconds.
    EXPECT_EQ(linked_curve(delay)->GetValue(), 1.5f);
    linked_curve(delay)->SetValue(3);
    EXPECT_EQ(delay.Get<KTime>(), Seconds(3));

    const auto shown = AddProperty("Shown", DataType::kBool);
    linked_curve(shown)->SetValue(1);
    EXPECT_TRUE(shown.Get<bool>());

    const auto matrix = AddProperty("Matrix", DataType::kMatrix);
    // Channel D drives the element at row 3, column 1.
    linked_curve(matrix, "D")->SetValue(7);
    EXPECT_EQ(matrix.Get<KFbxDouble44>()[3][1], 7);
}

// Each name equals a node name or path that the translation's channel uses, such as T or T/Y.
// Creating, setting and destroying such a property must neither take over that channel nor change
// its values.
TEST_F(TakeNodeContainerTest, PropertyNamesNeverClaimAnotherPropertysChannel) {
    const auto early = AddProperty("T", DataType::kNumber);
    early.CreateKFCurveNode("Default");
    const auto translation = AddProperty("Lcl Translation", DataType::kLclTranslation);
    translation.Set(KFbxDouble3{1, 2, 3});
    KFCurveNode* channel = translation.CreateKFCurveNode("Default");
    EXPECT_NE(channel, early.GetKFCurveNode(false, "Default"));
    for (const char* name : {"X", "T", "Transform", "T/Y"}) {
        auto property = AddProperty(name, DataType::kNumber);
        property.Set(50.0);
        ASSERT_NE(property.GetKFCurveNode(true, "Default"), nullptr) << name;
        property.Destroy();
        // Stops the test before the next line would read through a pointer that may no longer be
        // valid.
        ASSERT_EQ(translation.GetKFCurveNode(false, "Default"), channel) << name;
        EXPECT_TRUE(EvaluatesTo(*channel, 0, {1, 2, 3})) << name;
    }
    EXPECT_EQ(object->GetDefaultTakeNode()->GetKFCurveNode()->GetCount(), 1);
}

TEST_F(TakeNodeContainerTest, OnlyAnimatablePropertiesGetChannels) {
    const auto property = KFbxPropertyHandle::CreateOnObject(object, "Fixed", DataType::kNumber);
    // Asking for creation does not override the missing flag. Once it is set, the same call
    // succeeds, though no take named Walk was created beforehand, and marks the property as
    // animated.
    EXPECT_EQ(property.GetKFCurveNode(true, "Walk"), nullptr);
    property.ModifyFlag(PropertyFlag::kAnimatable, true);
    EXPECT_NE(property.GetKFCurveNode(true, "Walk"), nullptr);
    EXPECT_TRUE(property.GetFlag(PropertyFlag::kAnimated));
}

TEST_F(TakeNodeContainerTest, EveryTakeIsFoundByNameAfterRemovalsAndInACopy) {
    std::vector<std::string> names;
    for (int i = 0; i < 300; ++i) {
        names.push_back("Take" + std::to_string(i));
        object->CreateTakeNode(names.back().c_str());
    }
    // Each removal shifts the later takes down, so these indexes apply to the list as it stands by
    // then. They remove Take249, Take99, Take0 and Take298, the last being next to the end of the
    // 297 names left.
    for (const int index : {250, 100, 1, 299 - 3}) {
        ASSERT_TRUE(object->RemoveTakeNode(index));
        // The default take occupies index 0, so a take's name is one place earlier in the list.
        names.erase(names.begin() + (index - 1));
    }
    auto* copy = Make<KFbxTakeNodeContainer>();
    copy->Copy(*object);
    for (KFbxTakeNodeContainer* container : {object, copy}) {
        ASSERT_EQ(container->GetTakeNodeCount(), static_cast<int>(names.size()) + 1);
        for (std::size_t i = 0; i < names.size(); ++i) {
            ASSERT_TRUE(container->SetCurrentTakeNode(names[i].c_str())) << names[i];
            EXPECT_EQ(container->GetCurrentTakeNode(), container->GetTakeNode(static_cast<int>(i) + 1));
        }
        EXPECT_FALSE(container->SetCurrentTakeNode("Take99"));
        EXPECT_TRUE(container->SetCurrentTakeNode("Default"));
    }
    EXPECT_EQ(object->CreateTakeNode("Take7"), nullptr);
    // A removed name is free again, while Take7 is still in use and was refused.
    EXPECT_NE(object->CreateTakeNode("Take99"), nullptr);
}

TEST_F(TakeNodeContainerTest, CopyHasItsOwnCurvesAndOutlivesTheOriginal) {
    const auto weight = AddProperty("Weight", DataType::kNumber);
    // This curve has no keys, so the interval can only come from Walk, which must also be current
    // in the copy.
    weight.CreateKFCurveNode("Default")->ReplaceCurve(KFCurve::Create());
    weight.CreateKFCurveNode("Walk")->ReplaceCurve(MakeCurve({{1, 0}, {2, 0}}));
    object->SetCurrentTakeNode("Walk");
    auto* copy = Make<KFbxTakeNodeContainer>();
    copy->Copy(*object);
    // Curves shared with the source would be gone before the interval is read.
    object->Destroy();

    KTimeSpan span = KTimeSpan::Empty();
    EXPECT_TRUE(copy->GetAnimationInterval(span.start, span.stop));
    EXPECT_EQ(span, (KTimeSpan{Seconds(1), Seconds(2)}));
}

}  // namespace
}  // namespace zntkit
