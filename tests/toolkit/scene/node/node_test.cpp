#include <string>
#include <vector>

#include "tests/support/node_fixture.h"
#include "toolkit/geometry/deformers/shape.h"
#include "toolkit/geometry/mesh/mesh.h"
#include "toolkit/geometry/shading/surface_material.h"
#include "toolkit/scene/attributes/camera.h"
#include "toolkit/scene/attributes/light.h"
#include "toolkit/scene/attributes/marker.h"
#include "toolkit/scene/attributes/null.h"
#include "toolkit/scene/node/generic_node.h"
#include "toolkit/scene/node/property_id_table.h"
#include "toolkit/scene/node/transform_limits.h"

namespace zntkit {
namespace {

using Node = NodeFixture;

TEST_F(Node, FirstAndLaterNodesStartWithTheSameDefaults) {
    for (KFbxNode* node : {MakeNode(), MakeNode()}) {
        std::vector<std::string> names;
        for (auto property = node->RootProperty.GetChild(); property.IsValid();
             property = property.GetSibling()) {
            names.emplace_back(property.GetName());
        }
        ASSERT_EQ(names.size(), 68u);
        EXPECT_EQ(names.front(), "QuaternionInterpolate");
        EXPECT_EQ(names.back(), "Visibility");
        EXPECT_EQ(node->RootProperty.FindChild("AxisLen").Get<double>(), 10.0);
        EXPECT_EQ(node->RotationOrder().GetEnumCount(), 7);
        EXPECT_EQ(node->LclRotation.GetFlags(), PropertyFlag::kAnimatableChannel);
        EXPECT_TRUE(IsNear(node->GetLclScaling(), {1, 1, 1}));
        EXPECT_TRUE(node->GetVisibility());
        EXPECT_EQ(node->GetShadingMode(), ShadingMode::kLit);
        EXPECT_EQ(node->GetMultiTake(), 1);
        EXPECT_EQ(node->GetDefaultNodeAttributeIndex(), -1);
        EXPECT_EQ(node->GetTypeName(), "Null");
    }
}

TEST_F(Node, SetNodeAttributeAnswersTheDefaultAndDestroysOnlyUnsharedOthers) {
    KFbxNode* node = MakeNode();
    KFbxNode* other = MakeNode();
    KFbxNull* unshared = Make<KFbxNull>();
    KFbxCamera* camera = Make<KFbxCamera>();
    KFbxNull* shared = Make<KFbxNull>();
    KFbxLight* light = Make<KFbxLight>();
    other->AddNodeAttribute(shared);
    node->AddNodeAttribute(unshared);
    node->AddNodeAttribute(camera);
    node->AddNodeAttribute(shared);
    EXPECT_FALSE(node->AddNodeAttribute(camera));
    EXPECT_EQ(node->GetNull(), unshared);

    EXPECT_EQ(node->SetNodeAttribute(camera), nullptr);
    EXPECT_EQ(node->GetNodeAttributeCount(), 3);
    EXPECT_EQ(node->GetCamera(), camera);
    EXPECT_EQ(node->GetNull(), nullptr);

    const int objects = manager->GetObjectCount();
    EXPECT_EQ(node->SetNodeAttribute(light), camera);
    EXPECT_EQ(manager->GetObjectCount(), objects - 1);
    EXPECT_EQ(node->GetNodeAttributeCount(), 1);
    EXPECT_EQ(node->GetLight(), light);
    EXPECT_EQ(node->GetTypeName(), "Light");
    EXPECT_EQ(camera->GetNode(), nullptr);
    EXPECT_EQ(shared->GetNode(), other);

    EXPECT_EQ(node->SetNodeAttribute(nullptr), light);
    EXPECT_EQ(node->GetDefaultNodeAttributeIndex(), -1);
}

TEST_F(Node, AttributeDecidesLayerAndTakeFlags) {
    struct Case {
        MarkerType type;
        bool multi_layer;
        int multi_take;
    };
    KFbxNode* node = MakeNode();
    for (const Case& c : {Case{MarkerType::kIKEffector, true, 1}, Case{MarkerType::kOptical, false, 0},
                          Case{MarkerType::kFKEffector, true, 1}, Case{MarkerType::kStandard, false, 1}}) {
        KFbxMarker* marker = Make<KFbxMarker>();
        marker->SetType(c.type);
        node->SetNodeAttribute(marker);
        EXPECT_EQ(node->GetMultiLayer(), c.multi_layer);
        EXPECT_EQ(node->GetMultiTake(), c.multi_take);
    }
    node->SetNodeAttribute(Make<KFbxLight>());
    EXPECT_EQ(node->GetMultiTake(), 0);
}

TEST_F(Node, BadIndicesAndStrangeAttributesAreReported) {
    KFbxNode* node = MakeNode();
    EXPECT_FALSE(node->SetDefaultNodeAttributeIndex(0));
    EXPECT_STREQ(node->GetLastErrorString(), "Index out of range");
    EXPECT_EQ(node->GetNodeAttributeIndex(Make<KFbxNull>()), -1);
    EXPECT_STREQ(node->GetLastErrorString(), "Attribute not connected");
    EXPECT_FALSE(node->SetCurrentTakeNode("missing"));
    EXPECT_STREQ(node->GetLastErrorString(), "Unknown take node name");

    node->DefaultAttributeIndex.Set(7);
    EXPECT_EQ(node->GetNodeAttribute(), nullptr);
    node->AddChildName("child");
    EXPECT_STREQ(node->GetChildName(0), "child");
    EXPECT_STREQ(node->GetChildName(1), "");
    EXPECT_STREQ(node->GetChildName(-1), "");
}

TEST_F(Node, MeshIsFoundBehindAnotherDefaultButGeometryIsNot) {
    KFbxNode* node = MakeNode();
    KFbxMesh* mesh = Make<KFbxMesh>();
    node->AddNodeAttribute(Make<KFbxShape>());
    node->AddNodeAttribute(mesh);
    EXPECT_EQ(node->GetGeometry(), nullptr);
    EXPECT_EQ(node->GetMesh(), mesh);

    EXPECT_TRUE(node->SetDefaultNodeAttributeIndex(1));
    EXPECT_EQ(node->GetGeometry(), mesh);
}

TEST_F(Node, MaterialIsAddedOnce) {
    KFbxNode* node = MakeNode();
    KFbxNode* child = MakeNode(node);
    KFbxSurfaceMaterial* wood = Make<KFbxSurfaceMaterial>("wood");
    EXPECT_EQ(node->AddMaterial(Make<KFbxSurfaceMaterial>("steel")), 0);
    EXPECT_EQ(node->AddMaterial(wood), 1);
    EXPECT_EQ(node->AddMaterial(wood), -1);
    EXPECT_EQ(node->AddMaterial(nullptr), -1);
    EXPECT_EQ(node->GetMaterial(1), wood);
    EXPECT_EQ(node->GetMaterialIndex("wood"), 1);
    EXPECT_EQ(node->GetMaterialIndex("Wood"), -1);

    node->RemoveAllMaterials();
    EXPECT_EQ(node->GetMaterialCount(), 0);
    EXPECT_EQ(node->GetChild(0), child);
}

TEST_F(Node, AttributeFollowsTheNodesThatCarryIt) {
    KFbxNull* attribute = Make<KFbxNull>();
    KFbxNode* first = MakeNode();
    KFbxNode* second = MakeNode();
    first->AddNodeAttribute(attribute);
    second->AddNodeAttribute(attribute);
    EXPECT_EQ(attribute->GetNode(), second);

    second->Destroy();
    EXPECT_EQ(attribute->GetNode(), first);
    attribute->RootProperty.DisconnectDstObject(first);
    EXPECT_EQ(attribute->GetNode(), nullptr);
}

TEST_F(Node, CopyClonesAttributesAndSparesSharedOnes) {
    KFbxNode* source = MakeNode();
    KFbxLight* light = Make<KFbxLight>();
    light->Intensity.Set(30);
    source->SetNodeAttribute(light);
    KFbxNode* copy = MakeNode();
    copy->SetNodeAttribute(light);

    source->Copy(*source, true);
    copy->Copy(*source, true);
    EXPECT_EQ(source->GetLight(), light);
    ASSERT_NE(copy->GetLight(), nullptr);
    EXPECT_NE(copy->GetLight(), light);
    EXPECT_EQ(copy->GetLight()->Intensity.Get(), 30);
}

TEST_F(Node, CloneTakesStateAndTakesButNoAttributes) {
    KFbxNode* target = MakeNode();
    KFbxNode* node = MakeNode(nullptr, "original");
    node->SetNodeAttribute(Make<KFbxNull>());
    node->SetTarget(target);
    node->SetVisibility(false);
    node->SetCullingMode(CullingMode::kClockwise);
    node->SetLclRotation({0, 0, 90});
    node->SetScalingOffset(PivotSetId::kSecondary, {1, 2, 3});
    node->GetLimits().scaling.SetMaxActive(true, false, false);
    Animate(node->LclTranslation, 0, 10);

    for (const CloneType type : {CloneType::kCopy, CloneType::kInstance}) {
        KFbxNode* clone = node->TypedClone(target, type);
        ASSERT_NE(clone, nullptr);
        EXPECT_STREQ(clone->GetName(), "original");
        EXPECT_EQ(clone->GetParent(), target);
        EXPECT_EQ(clone->GetTarget(), target);
        EXPECT_EQ(clone->GetNodeAttribute(), nullptr);
        EXPECT_FALSE(clone->GetVisibility());
        EXPECT_EQ(clone->GetCullingMode(), CullingMode::kClockwise);
        EXPECT_TRUE(IsNear(clone->GetScalingOffset(PivotSetId::kSecondary), {1, 2, 3}));
        EXPECT_TRUE(clone->GetLimits().scaling.GetAnyLimitActive());
        EXPECT_EQ(clone->EvaluateLocalTranslation(KTime::FromSeconds(5)).x, 5);
        EXPECT_EQ(clone->GetLclRotation().z, type == CloneType::kInstance ? 90 : 0);
    }
    EXPECT_EQ(node->Clone(nullptr, CloneType::kShallow), nullptr);
}

TEST_F(Node, AnimationIntervalCoversDescendantsAndAttributesAndOnlyWidens) {
    KFbxNode* top = MakeNode();
    Animate(MakeNode(top)->LclRotation, 2, 4);
    KFbxLight* light = Make<KFbxLight>();
    MakeNode(MakeNode(top))->SetNodeAttribute(light);
    Animate(light->Intensity, 3, 9);

    KTime start = KTime::FromSeconds(5);
    KTime stop = start;
    EXPECT_TRUE(top->GetAnimationInterval(start, stop));
    EXPECT_EQ(start, KTime::FromSeconds(2));
    EXPECT_EQ(stop, KTime::FromSeconds(9));

    start = KTime();
    EXPECT_TRUE(top->GetAnimationInterval(start, stop));
    EXPECT_EQ(start, KTime());
}

TEST_F(Node, DestructionClearsTheCharacterSlotsThatReferToIt) {
    struct Character final : CharacterLinkHolder {
        void ClearLinkedNode(CharacterLinkKind kind, int index, int sub_index) noexcept override {
            cleared.push_back({this, kind, index, sub_index});
        }
        std::vector<KFbxNodeCharacterLink> cleared;
    } character;

    KFbxNode* node = MakeNode();
    node->AddCharacterLink(&character, CharacterLinkKind::kCharacter, 4, 0);
    node->AddCharacterLink(&character, CharacterLinkKind::kAuxiliaryEffector, 4, 2);
    EXPECT_EQ(node->FindCharacterLink(&character, CharacterLinkKind::kAuxiliaryEffector, 4, 2), 1);
    EXPECT_EQ(node->RemoveCharacterLink(&character, CharacterLinkKind::kEffector, 4, 0), -1);
    EXPECT_EQ(node->RemoveCharacterLink(&character, CharacterLinkKind::kCharacter, 4, 0), 0);

    node->Destroy();
    const KFbxNodeCharacterLink remaining{&character, CharacterLinkKind::kAuxiliaryEffector, 4, 2};
    EXPECT_EQ(character.cleared, std::vector{remaining});
}

TEST_F(Node, GenericNodeCopyTakesTakesAndError) {
    KFbxGenericNode* generic = Make<KFbxGenericNode>("generic");
    generic->CreateTakeNode(kTake);
    generic->CreateTakeNode(kTake);

    KFbxGenericNode* copy = generic->TypedClone(nullptr, CloneType::kCopy);
    EXPECT_EQ(copy->GetTakeNodeCount(), 2);
    EXPECT_STREQ(copy->GetError().GetLastErrorString(), "Take node already exists");
    EXPECT_EQ(generic->TypedClone(nullptr, CloneType::kInstance)->GetTakeNodeCount(), 1);
}

// Ids past 16 bits must not wrap into another property's, nor cost the ids set before them.
TEST(PropertyIdTable, KeepsEveryIdWhetherOrNotItFitsInSixteenBits) {
    PropertyIdTable<4> ids;
    EXPECT_EQ(ids.Get(3), kNoPropertyId);
    ids.Set(0, 0);
    ids.Set(1, 0xFFFE);
    EXPECT_EQ(ids.Get(0), 0);
    EXPECT_EQ(ids.Get(1), 0xFFFE);
    EXPECT_EQ(ids.Get(2), kNoPropertyId);

    for (const int wide : {0xFFFF, 0x10000, 0x7FFFFFFF}) {
        PropertyIdTable<4> table;
        table.Set(0, 7);
        table.Set(2, kNoPropertyId);
        table.Set(1, wide);
        table.Set(3, 9);
        EXPECT_EQ(table.Get(0), 7);
        EXPECT_EQ(table.Get(1), wide);
        EXPECT_EQ(table.Get(2), kNoPropertyId);
        EXPECT_EQ(table.Get(3), 9);
    }
}

}  // namespace
}  // namespace zntkit
