/*
 * These tests cover a node's own state: default properties, attributes and which of them is the
 * default, materials, error reports, copying and cloning, animation intervals and character links.
 * Much of it turns on ownership, that is, which attributes survive when a node replaces them, is
 * copied or is destroyed. The last test, with its two helpers, checks that the node's typed
 * accessors reach the same properties as a lookup by name, wherever the node's property page comes
 * from.
 */
#include <string>
#include <utility>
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
#include "toolkit/scene/node/transform_limits.h"

namespace zntkit {
namespace {

using Node = NodeFixture;

TEST_F(Node, FirstAndLaterNodesStartWithTheSameDefaults) {
    // Two nodes are checked because the first makes the manager's class template and the second
    // finds it already there.
    for (KFbxNode* node : {MakeNode(), MakeNode()}) {
        std::vector<std::string> names;
        for (auto property = node->RootProperty.GetChild(); property.IsValid();
             property = property.GetSibling()) {
            names.emplace_back(property.GetName());
        }
        // A fatal check, since front and back may not be called on an empty vector.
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
    // The first attribute added became the default, and GetNull looks at the default.
    EXPECT_EQ(node->GetNull(), unshared);

    // The camera is already attached, so it just becomes the default: nothing is replaced, the
    // answer is null and the count stays 3. GetNull then answers null although two KFbxNull
    // objects are still attached.
    EXPECT_EQ(node->SetNodeAttribute(camera), nullptr);
    EXPECT_EQ(node->GetNodeAttributeCount(), 3);
    EXPECT_EQ(node->GetCamera(), camera);
    EXPECT_EQ(node->GetNull(), nullptr);

    // Counted after the light was made, so that the difference below shows only what
    // SetNodeAttribute destroys.
    const int objects = manager->GetObjectCount();
    // The old default is handed back alive and detached. Of the other two, unshared is destroyed,
    // which lowers the count by 1, while shared lives on because another node carries it.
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
    // The same node is used throughout, and the layer flag alternates between true and false, so a
    // flag left over from the previous marker would show.
    for (const Case& c : {Case{MarkerType::kIKEffector, true, 1}, Case{MarkerType::kOptical, false, 0},
                          Case{MarkerType::kFKEffector, true, 1}, Case{MarkerType::kStandard, false, 1}}) {
        KFbxMarker* marker = Make<KFbxMarker>();
        marker->SetType(c.type);
        node->SetNodeAttribute(marker);
        EXPECT_EQ(node->GetMultiLayer(), c.multi_layer);
        EXPECT_EQ(node->GetMultiTake(), c.multi_take);
    }
    // The last marker left the take flag at 1, so the light has to bring it back to 0.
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

    // Writing the property directly goes around the range check in SetDefaultNodeAttributeIndex,
    // so GetNodeAttribute has to cope with an index that has no attribute.
    node->DefaultAttributeIndex.Set(7);
    EXPECT_EQ(node->GetNodeAttribute(), nullptr);
    node->AddChildName("child");
    EXPECT_STREQ(node->GetChildName(0), "child");
    // An index past the end or below zero gives an empty string, not null.
    EXPECT_STREQ(node->GetChildName(1), "");
    EXPECT_STREQ(node->GetChildName(-1), "");
}

TEST_F(Node, MeshIsFoundBehindAnotherDefaultButGeometryIsNot) {
    KFbxNode* node = MakeNode();
    KFbxMesh* mesh = Make<KFbxMesh>();
    node->AddNodeAttribute(Make<KFbxShape>());
    node->AddNodeAttribute(mesh);
    // The shape was added first and is the default, but it does not count as geometry, and
    // GetGeometry looks no further. GetMesh goes on to the other attributes.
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
    // A material that is already there and a null one both give -1 and leave the indices as they
    // are, so wood stays at 1.
    EXPECT_EQ(node->AddMaterial(wood), -1);
    EXPECT_EQ(node->AddMaterial(nullptr), -1);
    EXPECT_EQ(node->GetMaterial(1), wood);
    EXPECT_EQ(node->GetMaterialIndex("wood"), 1);
    EXPECT_EQ(node->GetMaterialIndex("Wood"), -1);

    node->RemoveAllMaterials();
    EXPECT_EQ(node->GetMaterialCount(), 0);
    // Removing the materials must leave the node's other links, such as its children, in place.
    EXPECT_EQ(node->GetChild(0), child);
}

TEST_F(Node, AttributeFollowsTheNodesThatCarryIt) {
    KFbxNull* attribute = Make<KFbxNull>();
    KFbxNode* first = MakeNode();
    KFbxNode* second = MakeNode();
    first->AddNodeAttribute(attribute);
    second->AddNodeAttribute(attribute);
    // The node that was connected last is the one reported; when it goes, the answer falls back to
    // the remaining one.
    EXPECT_EQ(attribute->GetNode(), second);

    second->Destroy();
    EXPECT_EQ(attribute->GetNode(), first);
    // The link is cut from the attribute's side here, and GetNode has to notice that too.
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

    // Copying a node onto itself must change nothing. If it cleared its attributes first, the
    // light would be lost before it could be cloned.
    source->Copy(*source, true);
    // The target carries the very light it is about to clone. It lets go of it without destroying
    // it, because the source still uses it, and gets a clone with the same intensity.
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
        // The first argument becomes the clone's parent. It is also the node's target here, so the
        // two checks below look at different links to the same node.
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
        // The translation curve, animated from 0 to 10, reads 5 at 5 seconds, so the clone has the
        // animation as well as the settings.
        EXPECT_EQ(clone->EvaluateLocalTranslation(KTime::FromSeconds(5)).x, 5);
        // An instance still reads the original's local rotation, while a copy starts again from 0.
        EXPECT_EQ(clone->GetLclRotation().z, type == CloneType::kInstance ? 90 : 0);
    }
    EXPECT_EQ(node->Clone(nullptr, CloneType::kShallow), nullptr);
}

TEST_F(Node, AnimationIntervalCoversDescendantsAndAttributesAndOnlyWidens) {
    KFbxNode* top = MakeNode();
    Animate(MakeNode(top)->LclRotation, 2, 4);
    KFbxLight* light = Make<KFbxLight>();
    // The light sits two levels down, on a node that has no animation of its own, so the search
    // must go through descendants and their attributes.
    MakeNode(MakeNode(top))->SetNodeAttribute(light);
    Animate(light->Intensity, 3, 9);

    // Start and stop go in as a valid interval and are only widened: from 5..5 the curves at 2..4
    // and 3..9 make 2..9.
    KTime start = KTime::FromSeconds(5);
    KTime stop = start;
    EXPECT_TRUE(top->GetAnimationInterval(start, stop));
    EXPECT_EQ(start, KTime::FromSeconds(2));
    EXPECT_EQ(stop, KTime::FromSeconds(9));

    // A start that is already earlier than the first key must stay as it is.
    start = KTime();
    EXPECT_TRUE(top->GetAnimationInterval(start, stop));
    EXPECT_EQ(start, KTime());
}

TEST_F(Node, DestructionClearsTheCharacterSlotsThatReferToIt) {
    // Stands in for a character and records each call, so that the test can compare exactly which
    // slot was cleared.
    struct Character final : CharacterLinkHolder {
        void ClearLinkedNode(CharacterLinkKind kind, int index, int sub_index) noexcept override {
            cleared.push_back({this, kind, index, sub_index});
        }
        std::vector<KFbxNodeCharacterLink> cleared;
    } character;

    KFbxNode* node = MakeNode();
    // Both links have the same holder and index 4 and differ in kind and sub-index, so a lookup
    // has to compare every part of a link.
    node->AddCharacterLink(&character, CharacterLinkKind::kCharacter, 4, 0);
    node->AddCharacterLink(&character, CharacterLinkKind::kAuxiliaryEffector, 4, 2);
    EXPECT_EQ(node->FindCharacterLink(&character, CharacterLinkKind::kAuxiliaryEffector, 4, 2), 1);
    // No link of this kind exists, so nothing is removed. The next call removes the first link and
    // answers the index it had.
    EXPECT_EQ(node->RemoveCharacterLink(&character, CharacterLinkKind::kEffector, 4, 0), -1);
    EXPECT_EQ(node->RemoveCharacterLink(&character, CharacterLinkKind::kCharacter, 4, 0), 0);

    // The node is destroyed while the local character still exists, because it calls back into it.
    // The link removed above must not be reported.
    node->Destroy();
    const KFbxNodeCharacterLink remaining{&character, CharacterLinkKind::kAuxiliaryEffector, 4, 2};
    EXPECT_EQ(character.cleared, std::vector{remaining});
}

TEST_F(Node, GenericNodeCopyTakesTakesAndError) {
    KFbxGenericNode* generic = Make<KFbxGenericNode>("generic");
    generic->CreateTakeNode(kTake);
    // The second call with the same name fails and adds no take, but it leaves an error on the
    // node for the copy to take along.
    generic->CreateTakeNode(kTake);

    KFbxGenericNode* copy = generic->TypedClone(nullptr, CloneType::kCopy);
    EXPECT_EQ(copy->GetTakeNodeCount(), 2);
    EXPECT_STREQ(copy->GetError().GetLastErrorString(), "Take node already exists");
    // An instance gets neither the created take nor a second entry, so its count of 1 shows what
    // the copy's 2 adds.
    EXPECT_EQ(generic->TypedClone(nullptr, CloneType::kInstance)->GetTakeNodeCount(), 1);
}

// The pivot and limit properties of a node, in the order in which it declares them, beside their names.
std::vector<std::pair<KFbxPropertyHandle, std::string>> PivotAndLimitProperties(const KFbxNode& node) {
    std::vector<std::pair<KFbxPropertyHandle, std::string>> properties{
        {node.QuaternionInterpolate(), "QuaternionInterpolate"},
        {node.RotationOffset(), "RotationOffset"},
        {node.RotationPivot(), "RotationPivot"},
        {node.ScalingOffset(), "ScalingOffset"},
        {node.ScalingPivot(), "ScalingPivot"},
        {node.RotationOrder(), "RotationOrder"},
        {node.RotationSpaceForLimitOnly(), "RotationSpaceForLimitOnly"},
        {node.PreRotation(), "PreRotation"},
        {node.PostRotation(), "PostRotation"},
        {node.GeometricTranslation(), "GeometricTranslation"},
        {node.GeometricRotation(), "GeometricRotation"},
        {node.GeometricScaling(), "GeometricScaling"},
    };
    const std::pair<KFbxNode::LimitProperties, std::string> channels[] = {
        {node.TranslationLimits(), "Translation"},
        {node.RotationLimits(), "Rotation"},
        {node.ScalingLimits(), "Scaling"},
    };
    // Each channel adds nine entries, namely active, min, max and a pair of flags for each axis.
    // Three channels give 27, which with the 12 above makes 39.
    for (const auto& [limits, channel] : channels) {
        properties.emplace_back(limits.active, channel + "Active");
        properties.emplace_back(limits.min, channel + "Min");
        properties.emplace_back(limits.max, channel + "Max");
        for (int axis = 0; axis < 3; ++axis) {
            // The subscript binds before the plus, so one letter is appended: Translation, Min and
            // axis 0 give TranslationMinX.
            properties.emplace_back(limits.min_active[axis], channel + "Min" + "XYZ"[axis]);
            properties.emplace_back(limits.max_active[axis], channel + "Max" + "XYZ"[axis]);
        }
    }
    return properties;
}

// Compares the handles from the accessors with a lookup by name on the same node. The label in how
// is added to failure messages, since many nodes go through the same checks. A failed ASSERT
// leaves this helper but not the test that called it.
void ExpectOwnPivotAndLimitProperties(const KFbxNode& node, const char* how) {
    SCOPED_TRACE(how);
    const auto properties = PivotAndLimitProperties(node);
    ASSERT_EQ(properties.size(), 39u);
    for (const auto& [property, name] : properties) {
        EXPECT_EQ(property, node.RootProperty.FindChild(name.c_str())) << name;
        // Validity is checked separately, because equality alone does not show that either handle
        // names a property.
        EXPECT_TRUE(property.IsValid()) << name;
    }
}

// A node reads these properties through ids that its class shares, which must name its own properties however
// its page came to be: on its manager's class template, on another node's page, on a fresh template once a
// manager's nodes are gone, and on a class template set by hand whose ids run differently.
TEST_F(Node, PivotAndLimitPropertiesAreTheNodesOwnWhereverItsPageComesFrom) {
    KFbxNode* first = MakeNode();
    ExpectOwnPivotAndLimitProperties(*first, "the first node of a manager");
    ExpectOwnPivotAndLimitProperties(*MakeNode(), "a later node");
    ExpectOwnPivotAndLimitProperties(*first->TypedClone(nullptr, CloneType::kCopy), "a copy");
    ExpectOwnPivotAndLimitProperties(*first->TypedClone(nullptr, CloneType::kInstance), "an instance");
    ExpectOwnPivotAndLimitProperties(*KFbxNode::Create(manager, "", first), "a node made from another");

    // A second manager has its own class template. Destroying its only node before the next one is
    // made brings about the case of a fresh template.
    KFbxManager* other = KFbxManager::Create();
    KFbxNode* gone = KFbxNode::Create(other, "");
    ExpectOwnPivotAndLimitProperties(*gone, "a node of another manager");
    gone->Destroy();
    ExpectOwnPivotAndLimitProperties(*KFbxNode::Create(other, ""), "a node on a template made again");
    other->Destroy();

    KFbxManager* by_hand = KFbxManager::Create();
    KFbxPropertyHandle class_template = KFbxPropertyHandle::CreateTypePage("Node", eValueUndefined);
    // The extra property comes before those that a node declares, so their ids on this page differ
    // from the ones on other pages.
    KFbxPropertyHandle::AddChild(class_template, "Earlier", DataType::kBool);
    *KFbxNode::ClassId.GetClassTemplate(*by_hand) = class_template;
    KFbxNode* on_hand_made = KFbxNode::Create(by_hand, "");
    ExpectOwnPivotAndLimitProperties(*on_hand_made, "a node on a class template set by hand");
    // Goes back to the first manager, whose ids must still be right after a page with different
    // ones has been in use.
    ExpectOwnPivotAndLimitProperties(*MakeNode(), "a node of the first manager after that");
    // A write through the accessor is read back by name, which shows that it lands in the right
    // property on the hand-made page.
    on_hand_made->RotationPivot().Set(KFbxDouble3{1, 2, 3});
    EXPECT_EQ(on_hand_made->RootProperty.FindChild("RotationPivot").Get<KFbxDouble3>(),
              (KFbxDouble3{1, 2, 3}));
    by_hand->Destroy();
}

}  // namespace
}  // namespace zntkit
