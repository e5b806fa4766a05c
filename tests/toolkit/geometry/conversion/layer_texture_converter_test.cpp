#include "toolkit/geometry/conversion/layer_texture_converter.h"

#include "tests/support/node_fixture.h"
#include "toolkit/geometry/mesh/mesh.h"
#include "toolkit/geometry/shading/layered_texture.h"
#include "toolkit/geometry/shading/surface_material.h"
#include "toolkit/scene/document/scene.h"

namespace zntkit {
namespace {

using Ints = std::vector<int>;
using Kind = KFbxLayerElementKind;
using Mapping = KFbxLayerElementMappingMode;
using Reference = KFbxLayerElementReferenceMode;
using Texts = std::vector<std::string>;

// A mesh of four polygons on the node "Box".
class SceneShadingTest : public NodeFixture {
protected:
    SceneShadingTest() {
        for (int polygon = 0; polygon < 4; ++polygon)
            mesh->BeginPolygon();
        box->SetNodeAttribute(mesh);
    }

    // One index stands for all polygons.
    KFbxLayerElement* AddElement(Kind kind, const Ints& indices, Reference reference, int layer = 0) {
        KFbxLayerElement* element = mesh->GetOrCreateLayer(layer)->CreateLayerElementOfType(kind);
        element->SetMappingMode(indices.size() == 1 ? Mapping::kAllSame : Mapping::kByPolygon);
        element->SetReferenceMode(reference);
        element->GetIndexArray().Assign(indices);
        return element;
    }

    KFbxLayerElementTexture* AddTextures(const std::vector<KFbxTexture*>& textures, const Ints& indices,
                                         int layer = 0) {
        AddElement(Kind::kDiffuseTextures, indices, Reference::kIndexToDirect, layer);
        KFbxLayerElementTexture* element = mesh->GetLayer(layer)->GetDiffuseTextures();
        element->GetDirectArray().Assign(textures);
        return element;
    }

    void AddMaterials(KFbxNode* node, std::initializer_list<const char*> names) {
        for (const char* name : names)
            node->AddMaterial(Make<KFbxSurfaceLambert>(name));
    }

    KFbxNode* AddInstance() {
        KFbxNode* instance = MakeNode(scene->GetRootNode());
        instance->SetNodeAttribute(mesh);
        return instance;
    }

    Ints GetIndices(Kind kind = Kind::kMaterial) const {
        const std::span<const int> indices =
            mesh->GetLayer(0)->GetLayerElementOfType(kind)->GetIndexArray().GetItems();
        return {indices.begin(), indices.end()};
    }

    static KFbxTexture* GetDiffuseTexture(const KFbxSurfaceMaterial* material) {
        return SourcesOf<KFbxTexture>(material->RootProperty.FindChild("DiffuseColor"))[0];
    }

    // "material:texture" for each of the node's materials.
    static Texts Describe(const KFbxNode* node) {
        Texts texts;
        for (const KFbxSurfaceMaterial* material : node->Sources<KFbxSurfaceMaterial>()) {
            const KFbxTexture* texture = GetDiffuseTexture(material);
            texts.push_back(std::string(material->GetName()) + ":" + (texture ? texture->GetName() : ""));
        }
        return texts;
    }

    bool Convert() { return KFbxLayerTextureConverter(manager).ConvertScene(scene); }

    KFbxScene* scene = Make<KFbxScene>();
    KFbxNode* box = MakeNode(scene->GetRootNode(), "Box");
    KFbxMesh* mesh = Make<KFbxMesh>();
    KFbxTexture* wood = Make<KFbxTexture>("wood");
    KFbxTexture* moss = Make<KFbxTexture>("moss");
};

TEST_F(SceneShadingTest, IndicesOfTheNodesObjectsBecomeIndicesOfTheDirectArray) {
    AddMaterials(box, {"A", "B"});
    AddElement(Kind::kMaterial, {0, 1, 5, -3}, Reference::kIndex);
    box->ConnectSrcObject(wood);
    box->ConnectSrcObject(moss);
    KFbxLayerElement* textures = AddElement(Kind::kBumpTextures, {1, 0, 1, 2}, Reference::kIndex);
    mesh->GetOrCreateLayer(1)->SetBumpTextures(mesh->GetLayer(0)->GetBumpTextures());
    const KFbxLayerElement* diffuse = AddElement(Kind::kDiffuseTextures, {}, Reference::kDirect);
    const KFbxLayerElement* ambient = AddElement(Kind::kAmbientTextures, {}, Reference::kDirect);
    scene->ConvertIndexMaterialElements();
    scene->FillTextureLayerElements();

    EXPECT_EQ(GetIndices(), (Ints{0, 1, -1, -1}));
    EXPECT_EQ(GetIndices(Kind::kBumpTextures), (Ints{0, 1, 0, -1}));
    EXPECT_EQ(textures->GetReferenceMode(), Reference::kIndexToDirect);
    EXPECT_EQ(mesh->GetLayerTexture(0, 0, Kind::kBumpTextures), moss);
    EXPECT_EQ(diffuse->GetDirectArray().GetCount(), 2);
    EXPECT_EQ(ambient->GetDirectArray().GetCount(), 0);
}

TEST_F(SceneShadingTest, InstancesKeepTheirOwnMaterialsUnderOneIndexArray) {
    KFbxNode* instance = AddInstance();
    AddMaterials(box, {"A", "B"});
    AddMaterials(instance, {"X", "Y"});
    AddElement(Kind::kMaterial, {1, 0, 0, 1}, Reference::kIndex);
    scene->ConvertMaterialElements();
    scene->ConnectMaterialsToNodes();
    EXPECT_EQ(GetIndices(), (Ints{1, 0, 0, 1}));
    EXPECT_EQ(Describe(box), (Texts{"A:", "B:"}));
    EXPECT_EQ(Describe(instance), (Texts{"X:", "Y:", "A:", "B:"}));
}

TEST_F(SceneShadingTest, SharedGeometryFindsItsMaterialsAndTexturesThroughTheSameNode) {
    KFbxNode* instance = AddInstance();
    AddMaterials(box, {"A"});
    AddMaterials(instance, {"X"});
    box->ConnectSrcObject(wood);
    instance->ConnectSrcObject(moss);
    AddElement(Kind::kMaterial, {0}, Reference::kIndex);
    const KFbxLayerElement* textures = AddElement(Kind::kBumpTextures, {0}, Reference::kIndex);
    scene->ConvertIndexMaterialElements();
    scene->FillTextureLayerElements();
    EXPECT_STREQ(mesh->GetLayer(0)->GetMaterials()->GetDirectArray().GetAt(0)->GetName(), "A");
    EXPECT_EQ(mesh->GetLayerTexture(0, 0, Kind::kBumpTextures), wood);
    EXPECT_EQ(textures->GetDirectArray().GetCount(), 1);
}

TEST_F(SceneShadingTest, DirectMaterialsAreConnectedAndThoseWithoutANodeDropped) {
    box->SetNodeAttribute(nullptr);
    AddMaterials(box, {"B"});
    AddElement(Kind::kMaterial, {}, Reference::kDirect);
    mesh->GetLayer(0)->GetMaterials()->GetDirectArray().Assign(
        std::array{Make<KFbxSurfaceMaterial>("A"), box->GetMaterial(0)});
    box->SetNodeAttribute(mesh);
    scene->ConnectMaterialsToNodes();
    ASSERT_EQ(GetIndices().size(), 2u);
    EXPECT_STREQ(box->GetMaterial(GetIndices()[0])->GetName(), "A");
    EXPECT_STREQ(box->GetMaterial(GetIndices()[1])->GetName(), "B");

    box->SetNodeAttribute(nullptr);
    scene->ConnectMaterialsToNodes();
    EXPECT_EQ(mesh->GetLayer(0)->GetMaterials(), nullptr);
}

TEST_F(SceneShadingTest, TexturedNodeWithoutMaterialGetsAPhongNamedAfterIt) {
    AddTextures({wood, nullptr}, {0});
    mesh->GetLayer(0)->CreateLayerElementOfType(Kind::kUV);
    box->ConnectSrcObject(wood);
    ASSERT_TRUE(Convert());
    EXPECT_EQ(Describe(box), Texts{"BoxMat:wood"});
    EXPECT_EQ(box->GetSrcCount<KFbxSurfacePhong>(), 1);
    EXPECT_EQ(box->GetSrcCount<KFbxTexture>(), 0);
    EXPECT_EQ(wood->UVSet.Get(), "UVSet0");
    EXPECT_EQ(mesh->GetLayer(0)->GetDiffuseTextures(), nullptr);
    EXPECT_EQ(mesh->GetLayer(0)->GetMaterials()->GetMappingMode(), Mapping::kAllSame);
    EXPECT_EQ(mesh->GetLayer(0)->GetMaterials()->GetDirectArray().GetAt(0), box->GetMaterial(0));
}

TEST_F(SceneShadingTest, EachPairOfMaterialAndTextureGetsACloneOnEveryInstance) {
    KFbxNode* instance = AddInstance();
    AddMaterials(box, {"unused", "A", "B"});
    AddMaterials(instance, {"unused", "X", "Y"});
    AddElement(Kind::kMaterial, {2, 1, 2, -1}, Reference::kIndexToDirect);
    AddTextures({wood, moss}, {1, -1, 0, 0});
    ASSERT_TRUE(Convert());
    EXPECT_EQ(Describe(box), (Texts{"A:", "B:moss", "B:wood"}));
    EXPECT_EQ(Describe(instance), (Texts{"X:", "Y:moss", "Y:wood"}));
    EXPECT_EQ(GetIndices(), (Ints{1, 0, 2, -1}));
}

TEST_F(SceneShadingTest, TexturesOfSeveralLayersAreStackedOncePerCombination) {
    AddTextures({wood, moss}, {0, 0, 1, 1});
    AddTextures({moss}, {0, 0, 0, -1}, 1)->SetBlendMode(KFbxLayerElementBlendMode::kModulate);
    ASSERT_TRUE(Convert());
    ASSERT_EQ(Describe(box),
              (Texts{"BoxMat:NewLayeredTexture0", "BoxMat:NewLayeredTexture2", "BoxMat:moss"}));
    EXPECT_EQ(GetIndices(), (Ints{0, 0, 1, 2}));
    EXPECT_EQ(mesh->GetLayer(0)->GetMaterials()->GetMappingMode(), Mapping::kByPolygon);
    EXPECT_EQ(scene->GetSrcCount<KFbxLayeredTexture>(), 2);
    const auto* layered = KFbxObjectCast<KFbxLayeredTexture>(GetDiffuseTexture(box->GetMaterial(0)));
    EXPECT_EQ(layered->GetSrc<KFbxTexture>(0), wood);
    EXPECT_EQ(layered->GetSrc<KFbxTexture>(1), moss);
    EXPECT_EQ(layered->GetTextureBlendMode(1), KFbxTexture::BlendMode::kModulate);
}

TEST_F(SceneShadingTest, TexturesWhoseElementsBlendDifferentlyGetClonesOfTheirOwn) {
    using Blend = KFbxLayerElementBlendMode;
    auto* shared = Make<KFbxSurfaceLambert>("A");
    std::vector<KFbxNode*> nodes;
    for (const Blend mode : {Blend::kTranslucent, Blend::kMaxBlend, Blend::kTranslucent}) {
        KFbxNode* node = nodes.empty() ? box : MakeNode(scene->GetRootNode());
        if (node != box) {
            mesh = Make<KFbxMesh>();
            mesh->BeginPolygon();
            node->SetNodeAttribute(mesh);
        }
        node->AddMaterial(shared);
        AddElement(Kind::kMaterial, {0}, Reference::kIndexToDirect);
        AddTextures({wood}, {0})->SetBlendMode(mode);
        nodes.push_back(node);
    }
    ASSERT_TRUE(Convert());
    EXPECT_EQ(nodes[0]->GetMaterial(0), nodes[2]->GetMaterial(0));
    EXPECT_NE(nodes[0]->GetMaterial(0), nodes[1]->GetMaterial(0));
    for (const KFbxNode* node : nodes)
        EXPECT_EQ(Describe(node), Texts{"A:wood"});
}

TEST_F(SceneShadingTest, LayeredTexturesOfTheFileAreNeitherDestroyedNorChanged) {
    const std::vector<KFbxTexture*> twins{KFbxLayeredTexture::CreateInScene(scene, "first"),
                                          KFbxLayeredTexture::CreateInScene(scene, "second")};
    for (KFbxTexture* twin : twins)
        twin->ConnectSrcObject(wood);
    AddTextures(twins, {0, 1, 1, 0});
    AddTextures({moss}, {-1, -1, -1, 0}, 1);
    ASSERT_TRUE(Convert());
    ASSERT_EQ(Describe(box), (Texts{"BoxMat:first", "BoxMat:NewLayeredTexture0"}));
    EXPECT_EQ(GetDiffuseTexture(box->GetMaterial(1))->GetSrcCount<KFbxTexture>(), 2);
    for (const KFbxTexture* twin : twins)
        EXPECT_EQ(twin->GetSrcCount<KFbxTexture>(), 1);
}

// Hosts read a material's textures from these two properties alone.
TEST_F(SceneShadingTest, LayerTextureReachesTheMaterialPropertyOfItsChannel) {
    for (const auto& [kind, property] : {std::pair{Kind::kDiffuseTextures, "DiffuseColor"},
                                         std::pair{Kind::kTransparentTextures, "TransparentColor"}}) {
        SCOPED_TRACE(property);
        KFbxScene* own_scene = Make<KFbxScene>();
        KFbxNode* node = MakeNode(own_scene->GetRootNode(), "Node");
        KFbxMesh* own_mesh = Make<KFbxMesh>();
        own_mesh->BeginPolygon();
        node->SetNodeAttribute(own_mesh);
        node->AddMaterial(Make<KFbxSurfaceLambert>("A"));
        KFbxLayerElement* element = own_mesh->GetOrCreateLayer(0)->CreateLayerElementOfType(kind);
        element->SetMappingMode(Mapping::kAllSame);
        element->SetReferenceMode(Reference::kIndexToDirect);
        element->GetIndexArray().Assign(Ints{0});
        static_cast<KFbxLayerElementTexture*>(element)->GetDirectArray().Assign(
            std::vector<KFbxTexture*>{wood});
        ASSERT_TRUE(KFbxLayerTextureConverter(manager).ConvertScene(own_scene));
        ASSERT_EQ(node->GetMaterialCount(), 1);
        const KFbxSurfaceMaterial* clone = node->GetMaterial(0);
        for (const char* channel : {"DiffuseColor", "TransparentColor"}) {
            std::vector<KFbxTexture*> held;
            for (KFbxTexture* texture : SourcesOf<KFbxTexture>(clone->RootProperty.FindChild(channel)))
                held.push_back(texture);
            EXPECT_EQ(held, channel == std::string_view(property) ? std::vector<KFbxTexture*>{wood}
                                                                  : std::vector<KFbxTexture*>{})
                << channel;
        }
    }
}

TEST_F(SceneShadingTest, UnsoundTextureElementLeavesItsNodeUnconverted) {
    for (const Ints& indices : {Ints{2}, {1}, {-2}, {0, 0, 0}}) {
        AddTextures({wood, nullptr}, indices);
        EXPECT_FALSE(Convert());
    }
    AddTextures({wood}, {0})->SetReferenceMode(Reference::kIndex);
    EXPECT_FALSE(Convert());
    EXPECT_NE(mesh->GetLayer(0)->GetDiffuseTextures(), nullptr);
}

TEST_F(SceneShadingTest, DistinctUVSetsEndInTheDefaultSlotsOfLayers) {
    const auto add_uvs = [&](int layer, Kind channel, double u) {
        KFbxLayerElementUV* uvs = KFbxLayerElementUV::Create(mesh, "map");
        uvs->GetDirectArray().Add({u, 0});
        uvs->GetIndexArray().Add(0);
        mesh->GetOrCreateLayer(layer)->SetUVs(uvs, channel);
        return uvs;
    };
    AddTextures({wood}, {0});
    const KFbxLayerElementUV* diffuse = add_uvs(0, Kind::kDiffuseTextures, 1);
    add_uvs(0, Kind::kEmissiveTextures, 1);
    const KFbxLayerElementUV* bump = add_uvs(0, Kind::kBumpTextures, 2);
    add_uvs(1, Kind::kDiffuseTextures, 1);
    const KFbxLayerElementUV* ambient = add_uvs(1, Kind::kAmbientTextures, 3);
    ASSERT_TRUE(Convert());

    ASSERT_EQ(mesh->GetLayerCount(), 3);
    int layer = 0;
    for (const KFbxLayerElementUV* expected : {diffuse, ambient, bump}) {
        EXPECT_EQ(mesh->GetLayer(layer)->GetUVs(), expected);
        EXPECT_EQ(mesh->GetUVChannelTypes(layer++).GetCount(), 1);
    }
}

}  // namespace
}  // namespace zntkit
