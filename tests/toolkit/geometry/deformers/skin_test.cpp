/*
 * Checks how a skin's clusters keep control points, weights, matrices and linked nodes, and what
 * clones of them carry over. The fixture gives a test a new cluster and two nodes. A test fills
 * the cluster through its setters and reads it back through its getters, and where cloning matters
 * it compares the result per clone type.
 */
#include "toolkit/geometry/deformers/skin.h"

#include "tests/support/scene_fixture.h"
#include "toolkit/scene/node/node.h"

namespace zntkit {
namespace {

class SkinTest : public SceneLayerTest {
protected:
    KFbxCluster* cluster = Make<KFbxCluster>("cluster");
    KFbxNode* hip = Make<KFbxNode>("hip");
    KFbxNode* knee = Make<KFbxNode>("knee");
};

TEST_F(SkinTest, EveryIndexHasExactlyOneWeight) {
    // Two indices arrive with one weight, so the second gets 0.0. Index -1 is then dropped
    // together with its 0.9, which leaves three weights for the indices 1, 2 and 7.
    cluster->AdoptControlPoints({1, 2}, {0.25});
    cluster->AddControlPointIndex(-1, 0.9);
    cluster->AddControlPointIndex(7, 0.5);
    const std::span<const double> weights = cluster->GetControlPointWeights();
    EXPECT_EQ(std::vector(weights.begin(), weights.end()), (std::vector{0.25, 0.0, 0.5}));
    EXPECT_EQ(cluster->GetControlPointIndices().back(), 7);
}

TEST_F(SkinTest, MatricesComeBackWithoutShear) {
    const KFbxAffineMatrix clean({1, 2, 3}, {10, 20, 30}, {2, 3, 4});
    KFbxAffineMatrix sheared;
    sheared[1][0] = 0.75;
    cluster->SetTransformLinkMatrix(clean);
    cluster->SetTransformMatrix(sheared);
    EXPECT_EQ(cluster->GetTransformLinkMatrix(), clean);
    // The getter returns a matrix whose first two rows are perpendicular again, while
    // GetStoredMatrices still holds the one that was set, shear included.
    const KFbxAffineMatrix rebuilt = cluster->GetTransformMatrix();
    EXPECT_NEAR(KFbxVector4(rebuilt[0]).DotProduct(KFbxVector4(rebuilt[1])), 0.0, 1e-9);
    EXPECT_EQ(cluster->GetStoredMatrices().transform, sheared);
}

TEST_F(SkinTest, TheFirstLinkAndTheLastAssociateModelHoldUntilReset) {
    for (KFbxNode* node : {hip, knee}) {
        cluster->SetLink(node);
        cluster->SetAssociateModel(node);
    }
    EXPECT_EQ(cluster->GetLink(), hip);
    EXPECT_EQ(cluster->GetAssociateModel(), knee);
    // An instance starts without the associate model, while a copy below keeps it.
    EXPECT_EQ(cluster->TypedClone(nullptr, CloneType::kInstance)->GetAssociateModel(), nullptr);

    KFbxCluster* copy = cluster->TypedClone(nullptr, CloneType::kCopy);
    EXPECT_EQ(copy->GetAssociateModel(), knee);
    copy->SetLinkMode(KFbxClusterLinkMode::kTotalOne);
    copy->Reset();
    EXPECT_EQ(copy->GetLink(), nullptr);
    EXPECT_EQ(copy->GetAssociateModel(), nullptr);
    EXPECT_EQ(copy->GetLinkMode(), KFbxClusterLinkMode::kAdditive);
}

TEST_F(SkinTest, OnlyACopyOfASkinHasClusters) {
    auto* skin = Make<KFbxSkin>();
    skin->SetDeformAccuracy(12.0);
    skin->ConnectSrcObject(cluster);
    cluster->SetLink(hip);
    cluster->AddControlPointIndex(3, 1.0);
    for (const CloneType type : {CloneType::kShallow, CloneType::kInstance, CloneType::kCopy}) {
        const KFbxSkin* clone = skin->TypedClone(nullptr, type);
        EXPECT_EQ(clone->GetDeformAccuracy(), 12.0);
        ASSERT_EQ(clone->GetClusterCount(), type == CloneType::kCopy ? 1 : 0);
        if (type != CloneType::kCopy) continue;
        EXPECT_NE(clone->GetCluster(0), cluster);
        EXPECT_EQ(clone->GetCluster(0)->GetLink(), hip);
        EXPECT_EQ(clone->GetCluster(0)->GetControlPointIndicesCount(), 1);
    }
    // The first removal hands back the cluster, and a repeated one finds nothing and returns null.
    EXPECT_EQ(skin->RemoveCluster(cluster), cluster);
    EXPECT_EQ(skin->RemoveCluster(cluster), nullptr);
}

}  // namespace
}  // namespace zntkit
