/*
 * These tests run KFbxNodeFinderDuplicateName over small trees and compare the nodes it returns,
 * in walk order. Without a scene, a name is taken by the first node or object in the walk that
 * bears it, and later bearers clash; with a scene, only names already in that scene are taken.
 * Options select whether the names of nodes, materials, textures or videos are compared, and node
 * names are compared unless switched off.
 */
#include "toolkit/scene/node/node_finder.h"

#include "tests/support/node_fixture.h"
#include "toolkit/geometry/mesh/mesh.h"
#include "toolkit/geometry/shading/surface_material.h"
#include "toolkit/geometry/shading/texture.h"
#include "toolkit/geometry/shading/video.h"
#include "toolkit/scene/document/scene.h"

namespace zntkit {
namespace {

using Nodes = std::vector<KFbxNode*>;
using Option = KFbxNodeFinderDuplicateName::Option;
using NodeFinderTest = NodeFixture;

TEST_F(NodeFinderTest, LaterBearersOfANameClashInWalkOrder) {
    KFbxNode* root = MakeNode(nullptr, "A");
    KFbxNode* second = MakeNode(root, "A");
    KFbxNode* first = MakeNode(MakeNode(second, "a"), "A");
    KFbxNode* last = MakeNode(root, "A");
    KFbxNodeFinderDuplicateName finder;
    // The walk meets root, second, a, first, last. Root takes the name A, the lower-case a is a
    // different name, and the other three clash.
    EXPECT_EQ(finder(*root), (Nodes{second, first, last}));
    EXPECT_EQ(finder.GetNodeList(), (Nodes{second, first, last}));

    finder.Reset();
    // Searched on its own, last is the first bearer of its name and so does not clash.
    EXPECT_EQ(finder(*last), Nodes{});
    finder.SetOption(Option::kNodeNames, false);
    EXPECT_EQ(finder(*root), Nodes{});
}

TEST_F(NodeFinderTest, WithASceneOnlyItsNamesAreTaken) {
    auto* scene = Make<KFbxScene>();
    KFbxNode* resident = MakeNode(scene->GetRootNode(), "A");
    KFbxNode* newcomer = MakeNode(nullptr, "A");
    KFbxNode* twin = MakeNode(MakeNode(newcomer, "B"), "B");
    // A node that belongs to the scene does not clash with itself.
    EXPECT_EQ(KFbxNodeFinderDuplicateName(scene)(*resident), Nodes{});
    // The newcomer clashes with the resident A, but its two Bs do not clash with each other, since
    // the scene has no B.
    EXPECT_EQ(KFbxNodeFinderDuplicateName(scene)(*newcomer), Nodes{newcomer});
    EXPECT_EQ(KFbxNodeFinderDuplicateName()(*newcomer), Nodes{twin});
}

TEST_F(NodeFinderTest, WithASceneOnlyItsMaterialNamesAreTaken) {
    auto* scene = Make<KFbxScene>();
    scene->ConnectSrcObject(Make<KFbxSurfaceMaterial>("red"));
    KFbxNode* root = MakeNode(nullptr, "root");
    std::vector<KFbxNode*> nodes;
    for (const char* material : {"blue", "blue", "red"}) {
        KFbxNode* node = nodes.emplace_back(MakeNode(root, material));
        auto* mesh = Make<KFbxMesh>();
        node->SetNodeAttribute(mesh);
        node->AddMaterial(Make<KFbxSurfaceMaterial>(material));
        mesh->InitMaterialIndices(KFbxLayerElementMappingMode::kAllSame);
    }
    const auto find = [&](const KFbxScene* in) {
        KFbxNodeFinderDuplicateName finder(in);
        // Node names repeat in the same pattern as the materials, so they are switched off to let
        // the materials alone decide.
        finder.SetOption(Option::kNodeNames, false);
        finder.SetOption(Option::kMaterialNames, true);
        return Nodes(finder(*root));
    };
    // With the scene only red is taken, which gives the third node. Without it the second blue
    // clashes with the first, and red occurs once.
    EXPECT_EQ(find(scene), Nodes{nodes[2]});
    EXPECT_EQ(find(nullptr), Nodes{nodes[1]});
}

TEST_F(NodeFinderTest, SharedObjectDoesNotClashButItsNamesakeDoes) {
    KFbxNode* root = MakeNode(nullptr, "root");
    KFbxSurfaceMaterial* material = nullptr;
    KFbxTexture* texture = nullptr;
    KFbxMesh* mesh = nullptr;
    for (const auto& [name, fresh] : {std::pair{"first", true}, {"sharer", false}, {"namesake", true}}) {
        // The sharer reuses the first node's material and texture, while the namesake gets new
        // objects with the same names. Only the latter is a clash.
        if (fresh) {
            material = Make<KFbxSurfaceMaterial>("red");
            texture = Make<KFbxTexture>("wood");
            texture->ConnectSrcObject(Make<KFbxVideo>("clip"));
        }
        KFbxNode* node = MakeNode(root, name);
        node->SetNodeAttribute(mesh = Make<KFbxMesh>());
        node->AddMaterial(material);
        mesh->InitMaterialIndices(KFbxLayerElementMappingMode::kAllSame);
        mesh->GetOrAddLayerTexture(texture, 0, KFbxLayerElementKind::kDiffuseTextures);
        // The null entry makes the finder deal with a texture slot that holds nothing.
        mesh->GetLayer(0)->GetDiffuseTextures()->GetDirectArray().Add(nullptr);
    }
    const auto find = [&](Option option) {
        KFbxNodeFinderDuplicateName finder;
        finder.SetOption(option, true);
        return Nodes(finder(*root));
    };
    EXPECT_EQ(find(Option::kNodeNames), Nodes{});
    for (const Option option : {Option::kMaterialNames, Option::kTextureNames, Option::kVideoNames})
        EXPECT_EQ(find(option), Nodes{mesh->GetNode()});

    // After the loop, mesh is the namesake's. In index mode its texture no longer counts as used,
    // which leaves the one texture that the other two share.
    mesh->GetLayer(0)->GetDiffuseTextures()->SetReferenceMode(KFbxLayerElementReferenceMode::kIndex);
    EXPECT_EQ(find(Option::kTextureNames), Nodes{});
}

}  // namespace
}  // namespace zntkit
