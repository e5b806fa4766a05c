/*
 * Checks that a character pose, which has an inner scene with a root node and a character of its
 * own, can be copied and destroyed as a unit. A copy rebuilds the node tree and points its
 * character's links at the new nodes in the same places. The tests also cover very deep trees,
 * copying a pose onto itself, and destroying pose and inner scene in either order.
 */
#include "toolkit/scene/characters/character_pose.h"

#include "tests/support/node_fixture.h"
#include "toolkit/scene/characters/character.h"
#include "toolkit/scene/document/scene.h"

namespace zntkit {
namespace {

class CharacterPose : public NodeFixture {
protected:
    KFbxCharacterPose* pose = Make<KFbxCharacterPose>("crouch");
};

TEST_F(CharacterPose, CopyMapsItsCharacterOntoItsOwnNodes) {
    EXPECT_STREQ(pose->GetCharacter()->GetName(), "PoseCharacter");
    KFbxNode* hips = MakeNode(MakeNode(pose->GetRootNode(), "first"), "Hips001");
    MakeNode(pose->GetRootNode(), "second");
    KFbxCharacter& character = *pose->GetCharacter();
    KFbxCharacterLink link;
    link.name = "named";
    character.SetCharacterLink(1, link);
    // The struct is reused, so link 0 also has the name "named" and the copy's empty name shows
    // that names are dropped. Link 1 was stored before this line and has no node.
    link.node = hips;
    link.translation_offset = {1, 2, 3};
    character.SetCharacterLink(0, link);
    character.RootProperty.FindChild("Damping").Set(3.0);
    character.RootProperty.FindChild("MirrorMode").Set(true);
    KFbxControlSet& set = character.GetControlSet();
    set.SetLockTransform(true);
    // This node is outside the pose's tree and has no counterpart in the copy. The copied link
    // therefore has a null node but still counts as set, through its name.
    set.SetControlSetLink(0, {MakeNode(nullptr, "outside"), "kept"});
    set.SetEffector(5, {.node = hips, .show = false});
    set.SetEffectorAux(5, hips, 1);
    // Numbers 1 and 2 hold the same node, and the copy ends up with number 1 alone.
    set.SetEffectorAux(5, hips, 2);

    EXPECT_EQ(pose->Clone(nullptr, CloneType::kInstance), nullptr);
    KFbxCharacterPose* copy = pose->TypedClone(nullptr, CloneType::kCopy);
    // With the source gone, whatever is read below must belong to the copy.
    pose->Destroy();
    EXPECT_STREQ(copy->GetRootNode()->GetChild(1)->GetName(), "second");
    KFbxNode* copied_hips = copy->GetRootNode()->GetChild(0)->GetChild(0);
    const KFbxCharacter& copied = *copy->GetCharacter();
    ASSERT_TRUE(copied.GetCharacterLink(0, &link));
    EXPECT_EQ(link.node, copied_hips);
    EXPECT_EQ(link.name, "");
    EXPECT_TRUE(IsNear(link.translation_offset, {1, 2, 3}));
    EXPECT_FALSE(copied.GetCharacterLink(1, nullptr));
    // Copying a pose takes the character's parameters along, unlike cloning a character directly.
    EXPECT_EQ(copied.RootProperty.FindChild("Damping").Get<double>(), 3.0);
    EXPECT_TRUE(copied.RootProperty.FindChild("MirrorMode").Get<bool>());

    const KFbxControlSet& copied_set = copied.GetControlSet();
    KFbxControlSetLink set_link;
    EXPECT_TRUE(copied_set.GetLockTransform());
    EXPECT_TRUE(copied_set.GetControlSetLink(0, &set_link));
    EXPECT_EQ(set_link.node, nullptr);
    EXPECT_EQ(copied_set.GetEffectors()[5].node, copied_hips);
    EXPECT_FALSE(copied_set.GetEffectors()[5].show);
    EXPECT_TRUE(copied_set.GetEffectorAux(5, nullptr, 1));
    EXPECT_FALSE(copied_set.GetEffectorAux(5, nullptr, 2));
}

TEST_F(CharacterPose, CopiesATreeOfAnyDepthButNotItself) {
    // A copy that called itself once per level would need 10,000 nested calls and could exhaust
    // the stack.
    constexpr int kDepth = 10'000;
    KFbxNode* node = pose->GetRootNode();
    for (int level = 0; level < kDepth; ++level) {
        node = MakeNode(node);
    }
    // Must leave the tree as it is. Clearing the target first would destroy the nodes that are
    // about to be read.
    pose->Copy(*pose);
    EXPECT_EQ(pose->TypedClone(nullptr, CloneType::kCopy)->GetRootNode()->GetChildCount(true), kDepth);
}

TEST_F(CharacterPose, InnerSceneIsDestroyedOnceWhicheverGoesFirst) {
    auto* scene = Make<KFbxScene>();
    const int index = scene->CreateCharacterPose("member");
    const WeakObject<KFbxCharacter> inner = scene->GetCharacterPose(index)->GetCharacter();
    // The inner character belongs to the pose's own scene, so the outer scene does not count it.
    EXPECT_EQ(scene->GetCharacterCount(), 0);
    scene->DestroyCharacterPose(index);
    EXPECT_FALSE(inner);

    // With its scene destroyed first, the pose must forget it: the character becomes null, cloning
    // still works, and destroying the pose must not destroy the scene again.
    pose->GetPoseScene()->Destroy();
    EXPECT_EQ(pose->GetCharacter(), nullptr);
    EXPECT_NE(pose->Clone(nullptr, CloneType::kCopy), nullptr);
    pose->Destroy();
}

}  // namespace
}  // namespace zntkit
