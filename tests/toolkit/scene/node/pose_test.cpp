/*
 * Poses are filled with nodes and matrices, then checked for the index, matrix and names that each
 * entry keeps. A return of -1 marks a refusal or a failed search. The tests share the manager that
 * the fixture provides, so poses of several scenes can meet in one test, and entries must follow
 * their nodes when these are destroyed.
 */
#include "toolkit/scene/node/pose.h"

#include "tests/support/node_fixture.h"
#include "toolkit/scene/document/scene.h"

namespace zntkit {
namespace {

KFbxGeneralMatrix At(double x) {
    KFbxGeneralMatrix matrix;
    matrix[3][0] = x;
    return matrix;
}

class Pose : public NodeFixture {
protected:
    static KFbxPose* MakePose(KFbxScene* scene, bool bind_pose) {
        KFbxPose* pose = KFbxPose::CreateInScene(scene, "");
        pose->SetIsBindPose(bind_pose);
        return pose;
    }
};

TEST_F(Pose, NodeKeepsItsFirstEntry) {
    KFbxPose* pose = Make<KFbxPose>();
    KFbxNode* node = MakeNode(nullptr, "hip");
    node->SetName("pelvis");
    EXPECT_EQ(pose->Add(nullptr, At(0), false, true), -1);
    EXPECT_EQ(pose->Add(node, At(1), true, true), 0);
    // A second Add of the same node answers the existing index 0 and drops the new matrix; with
    // false as the last argument the same call is refused with -1.
    EXPECT_EQ(pose->Add(node, At(2), false, true), 0);
    EXPECT_EQ(pose->Add(node, At(2), false, false), -1);

    EXPECT_TRUE(IsNear(pose->GetMatrix(0), At(1)));
    EXPECT_TRUE(pose->IsLocalMatrix(0));
    EXPECT_EQ(pose->GetNodeName(0).GetInitialName(), "hip");
    EXPECT_EQ(pose->GetNodeName(0).GetCurrentName(), "pelvis");
    // One entry makes 0 the sole valid index, so -1 and 1 lie just outside on either side.
    for (const int bad : {-1, 1}) {
        EXPECT_EQ(pose->GetNode(bad), nullptr);
        EXPECT_TRUE(IsNear(pose->GetMatrix(bad), kIdentityMatrix));
        EXPECT_FALSE(pose->IsLocalMatrix(bad));
    }
}

TEST_F(Pose, BindPosesOfAllScenesMustAgree) {
    KFbxNode* node = MakeNode();
    // This pose in another scene fixes the node's bind matrix at 1. A bind pose elsewhere is then
    // refused at 1.001 but taken at 1.0000001, within the tolerance, while a rest pose may hold 5.
    MakePose(Make<KFbxScene>(), true)->Add(node, At(1));
    KFbxScene* scene = Make<KFbxScene>();
    KFbxPose* rest = MakePose(scene, false);
    KFbxPose* bind = MakePose(scene, true);

    EXPECT_EQ(rest->Add(node, At(5)), 0);
    EXPECT_EQ(bind->Add(node, At(1.001)), -1);
    EXPECT_EQ(bind->Add(node, At(1.0000001)), 0);

    std::vector<KFbxPose*> poses;
    std::vector<int> indices;
    EXPECT_TRUE(KFbxPose::FindPosesContaining(PoseFilter::kBindPoses, scene, node, poses, indices));
    EXPECT_TRUE(KFbxPose::FindPosesContaining(PoseFilter::kRestPoses, scene, node, poses, indices));
    EXPECT_FALSE(KFbxPose::FindPosesContaining(PoseFilter::kAny, scene, MakeNode(), poses, indices));
    EXPECT_EQ(poses, (std::vector{bind, rest}));
    // Searches append to the two vectors. Bind and rest gave two results, and the manager's three
    // poses make five, each with the node at index 0.
    EXPECT_TRUE(KFbxPose::FindPosesContainingInManager(*manager, node, poses, indices));
    EXPECT_EQ(indices, std::vector(5, 0));
}

TEST_F(Pose, RemovedAndDestroyedNodesLeaveAndLaterEntriesMoveDown) {
    KFbxPose* in_scene = MakePose(Make<KFbxScene>(), false);
    KFbxPose* loose = Make<KFbxPose>();
    KFbxNode* nodes[] = {MakeNode(), MakeNode(), MakeNode()};
    for (int i = 0; i < 3; ++i) {
        in_scene->Add(nodes[i], At(i));
        loose->Add(nodes[i], At(i));
    }

    nodes[1]->Destroy();
    for (KFbxPose* pose : {in_scene, loose}) {
        EXPECT_EQ(pose->GetCount(), 2);
        EXPECT_EQ(pose->Find(nodes[2]), 1);
        EXPECT_TRUE(IsNear(pose->GetMatrix(1), At(2)));
    }

    loose->Remove(0);
    EXPECT_EQ(loose->Add(MakeNode(), At(9)), 1);
    EXPECT_EQ(loose->Find(nodes[0]), -1);
    EXPECT_EQ(loose->GetNode(0), nodes[2]);
    // The pose goes before nodes it still lists, so destroying those nodes afterwards must reach
    // only the pose that is left.
    loose->Destroy();
    nodes[0]->Destroy();
    nodes[2]->Destroy();
    EXPECT_EQ(in_scene->GetCount(), 0);
}

TEST_F(Pose, CloneHasTheKindAndNoEntries) {
    KFbxPose* pose = Make<KFbxPose>();
    EXPECT_EQ(pose->GetTypeName(), "RestPose");
    pose->SetIsBindPose(true);
    pose->Add(MakeNode(), At(1));

    KFbxPose* clone = pose->TypedClone(nullptr, CloneType::kCopy);
    EXPECT_EQ(clone->GetTypeName(), "BindPose");
    EXPECT_EQ(clone->GetCount(), 0);
}

}  // namespace
}  // namespace zntkit
