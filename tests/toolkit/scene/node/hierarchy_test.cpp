/*
 * These tests build small node trees and check the rules of the parent link, whether it is made by
 * AddChild or by a plain object connection: one parent at a time, no cycles, and a scene root that
 * stays on top. They also check what depends on that link, namely depth-first searches, global
 * transforms, update ids and destruction. MakeNode puts a new node under the parent it is given,
 * so the order of those calls fixes the sibling order that the searches rely on.
 */
#include <string>

#include "tests/support/node_fixture.h"
#include "toolkit/scene/document/scene.h"
#include "toolkit/scene/node/descendant_walk.h"

namespace zntkit {
namespace {

using NodeHierarchy = NodeFixture;

TEST_F(NodeHierarchy, AddChildMovesTheChildFromItsParent) {
    KFbxNode* first = MakeNode();
    KFbxNode* second = MakeNode();
    KFbxNode* child = MakeNode(first);

    EXPECT_TRUE(second->AddChild(child));
    EXPECT_EQ(first->GetChildCount(), 0);
    EXPECT_EQ(second->GetChild(0), child);
    EXPECT_EQ(second->GetChild(1), nullptr);
    EXPECT_EQ(child->GetParent(), second);
    EXPECT_FALSE(second->AddChild(nullptr));

    EXPECT_EQ(second->RemoveChild(child), child);
    EXPECT_EQ(child->GetParent(), nullptr);
}

TEST_F(NodeHierarchy, CyclesAreRefusedAndDetachNothing) {
    KFbxNode* top = MakeNode();
    KFbxNode* a = MakeNode(top);
    KFbxNode* b = MakeNode(a);
    KFbxNode* c = MakeNode(b);

    // Putting a, or top above it, under a, b or c would close a loop. The last two calls ask for
    // the same link from its two ends, so both entry points need the check.
    for (KFbxNode* below : {a, b, c}) {
        EXPECT_FALSE(below->AddChild(a));
        EXPECT_FALSE(below->ConnectSrcObject(top));
        EXPECT_FALSE(top->RootProperty.ConnectDstObject(below));
    }
    // AddChild moves a child, so the refusal has to come before the old parent is let go;
    // otherwise a would be left without one.
    EXPECT_EQ(a->GetParent(), top);
    EXPECT_EQ(top->GetParent(), nullptr);
    EXPECT_TRUE(top->AddChild(c));
}

TEST_F(NodeHierarchy, PlainConnectionCannotGiveASecondParent) {
    KFbxNode* parent = MakeNode();
    KFbxNode* other = MakeNode();
    KFbxNode* child = MakeNode(parent);

    EXPECT_FALSE(other->ConnectSrcObject(child));
    // Even the present parent is refused here, since a second connection would make the count
    // below 2.
    EXPECT_FALSE(parent->ConnectSrcObject(child));
    EXPECT_EQ(child->GetDstCount<KFbxNode>(), 1);

    other->SetTarget(child);
    EXPECT_EQ(other->GetTarget(), child);
    EXPECT_EQ(child->GetParent(), parent);
}

TEST_F(NodeHierarchy, SceneRootCannotBecomeAChild) {
    KFbxScene* scene = Make<KFbxScene>();
    KFbxNode* loose = KFbxNode::CreateInScene(scene, "loose");

    EXPECT_FALSE(loose->AddChild(scene->GetRootNode()));
    EXPECT_FALSE(loose->ConnectSrcObject(scene->GetRootNode()));
    EXPECT_TRUE(scene->GetRootNode()->AddChild(loose));
}

TEST_F(NodeHierarchy, SearchesAndWalksGoDepthFirst) {
    KFbxNode* top = MakeNode();
    KFbxNode* a = MakeNode(top, "a");
    KFbxNode* deep = MakeNode(MakeNode(a, "b"), "x");
    KFbxNode* shallow = MakeNode(top, "x");

    std::string order;
    for (DescendantWalk walk(*top); KFbxNode* node = walk.Next();) {
        order += node->GetName();
    }
    EXPECT_EQ(order, "abxx");
    EXPECT_EQ(top->GetChildCount(true), 4);
    EXPECT_EQ(top->GetChildCount(false), 2);
    // The walk finishes a's subtree before it reaches top's second child, so the deeper x is met
    // first. Without recursion only direct children count.
    EXPECT_EQ(top->FindChild("x", true), deep);
    EXPECT_EQ(top->FindChild("x", false), shallow);
    EXPECT_EQ(top->FindChild("b", false), nullptr);

    a->SetName("renamed");
    // The last argument chooses the name to compare: false takes the present one, true still finds
    // the node by the name it had before SetName.
    EXPECT_EQ(top->FindChild("a", true, false), nullptr);
    EXPECT_EQ(top->FindChild("a", true, true), a);
}

TEST_F(NodeHierarchy, DeepChainIsWalkedEvaluatedAndDestroyedWithoutRecursion) {
    constexpr int kPairs = 15000;
    KFbxNode* top = MakeNode();
    KFbxNode* leaf = top;
    // In pairs, so that each link joins two trees and has a real cycle check to make.
    for (int i = 0; i < kPairs; ++i) {
        KFbxNode* upper = MakeNode();
        KFbxNode* lower = MakeNode(upper);
        // Only the upper node of each pair is shifted, so the 15000 pairs put the leaf at x =
        // 15000 although 30000 nodes lie below top.
        upper->SetLclTranslation({1, 0, 0});
        ASSERT_TRUE(leaf->AddChild(upper));
        leaf = lower;
    }
    leaf->SetName("leaf");

    // The check has to climb the whole chain to find top above the leaf.
    EXPECT_FALSE(leaf->AddChild(top));
    EXPECT_EQ(top->GetChildCount(true), 2 * kPairs);
    EXPECT_EQ(top->FindChild("leaf"), leaf);
    EXPECT_EQ(leaf->EvaluateGlobalTransform(KTime()).GetT().x, kPairs);
    EXPECT_EQ(leaf->EvaluateDefaultGlobalTransform().GetT().x, kPairs);
    KTime start, stop;
    EXPECT_FALSE(top->GetAnimationInterval(start, stop));

    top->Destroy(true);
    EXPECT_EQ(manager->GetNodeCount(), 0);
}

TEST_F(NodeHierarchy, UpdateIdCanTakeInTheAncestors) {
    KFbxNode* parent = MakeNode();
    KFbxNode* child = MakeNode(parent);
    const int own = child->GetUpdateId(UpdateIdKind::kOwn);
    const int inherited = child->GetUpdateId(UpdateIdKind::kWithAncestors);

    parent->SetLclScaling({2, 2, 2});
    // The parent's change leaves the child's own id alone and raises the combined one by exactly
    // 1.
    EXPECT_EQ(child->GetUpdateId(UpdateIdKind::kOwn), own);
    EXPECT_EQ(child->GetUpdateId(UpdateIdKind::kWithAncestors), inherited + 1);
}

}  // namespace
}  // namespace zntkit
