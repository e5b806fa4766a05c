/*
 * Checks a scene from creation to destruction: the root node and global settings it starts with,
 * name and attribute lookups over its nodes, and its camera, light and time settings. Nodes join
 * the scene by being added below the root, so most tests build a small tree with AddNode and then
 * ask the scene about it. Several tests destroy objects and use weak references or the manager's
 * counts to see what went along. Clearing and cloning are tested for what they keep as well as for
 * what they drop.
 */
#include "toolkit/scene/document/scene.h"

#include <gmock/gmock.h>

#include "tests/support/scene_fixture.h"
#include "toolkit/scene/attributes/camera.h"
#include "toolkit/scene/attributes/camera_switcher.h"
#include "toolkit/scene/attributes/light.h"
#include "toolkit/scene/attributes/skeleton.h"
#include "toolkit/scene/node/node.h"
#include "toolkit/scene/settings/global_settings.h"

namespace zntkit {
namespace {

using testing::ElementsAre;

class Scenes : public SceneLayerTest {
protected:
    // The attribute is attached before the node joins the tree, so it enters the scene together
    // with the node when the parent already belongs to it.
    KFbxNode* AddNode(KFbxNode* parent, const char* name = "", KFbxNodeAttribute* attribute = nullptr) {
        auto* node = Make<KFbxNode>(name);
        if (attribute) node->AddNodeAttribute(attribute);
        parent->AddChild(node);
        return node;
    }

    // Must stay above the scene: members are initialised in order of declaration, and this count
    // has to be taken before the scene adds its own objects to the manager.
    const int objects_without_scene = manager->GetObjectCount();
    KFbxScene* scene = Make<KFbxScene>("scene");
    KFbxNode* root = scene->GetRootNode();
};

TEST_F(Scenes, StartWithRootAndGlobalSettings) {
    EXPECT_EQ(scene->GetSrcCount(), 2);
    EXPECT_EQ(scene->GetNode(0), root);
    EXPECT_EQ(scene->GetNode(1), nullptr);
    EXPECT_STREQ(root->GetName(), "RootNode");
    EXPECT_STREQ(scene->GetGlobalSettings()->GetName(), "GlobalSettings");
    EXPECT_EQ(manager->GetScene(0), scene);
    // The manager's three libraries take the indexes 0 to 2, so the first scene is document 3.
    EXPECT_EQ(manager->GetDocument(3), scene);
    EXPECT_EQ(root->GetScene(), scene);
    scene->SetCurrentTakeName("Default");
    EXPECT_STREQ(root->GetSceneTakeName(), "Default");
}

TEST_F(Scenes, ManagerListsTheLivingScenesInOrderOfCreation) {
    KFbxScene* second = Make<KFbxScene>("second");
    KFbxScene* third = Make<KFbxScene>("third");
    second->Destroy();
    EXPECT_EQ(manager->GetSceneCount(), 2);
    EXPECT_EQ(manager->GetScene(0), scene);
    EXPECT_EQ(manager->GetScene(1), third);
    EXPECT_EQ(manager->GetScene(2), nullptr);
    // Three libraries and the first scene come before it. Destroying the second scene moved the
    // third from 5 to 4 here, and from 2 to 1 among the scenes.
    EXPECT_EQ(manager->GetDocument(4), third);
}

TEST_F(Scenes, ClearKeepsOnlyTheRoot) {
    const WeakObject<KFbxNode> node = AddNode(AddNode(root), "", Make<KFbxLight>());
    root->CreateTakeNode("Walk");
    scene->SetCurrentTakeName("Walk");
    scene->AppendTakeInfo({});
    scene->GetGlobalSettings()->UnitScaleFactor.Set(2);
    scene->GetLightSettings().SetFogEnable(true);

    // The root survives as the same object but loses its extra take, while the nodes below it are
    // destroyed and the settings return to their defaults.
    scene->Clear();
    EXPECT_FALSE(node);
    EXPECT_EQ(scene->GetSrcCount(), 2);
    EXPECT_EQ(scene->GetSrc(0), root);
    EXPECT_EQ(root->GetTakeNodeCount(), 1);
    EXPECT_EQ(scene->GetGlobalSettings()->UnitScaleFactor.Get(), 1);
    EXPECT_STREQ(scene->GetCurrentTakeName(), "");
    EXPECT_TRUE(scene->GetTakeInfos().empty());
    EXPECT_EQ(scene->GetDocumentInfo(), nullptr);
    EXPECT_FALSE(scene->GetLightSettings().GetFogEnable());
    // A cleared scene names a default camera, whereas a newly made one has an empty name, as the
    // camera test below expects.
    EXPECT_STREQ(scene->GetCameraSettings().GetDefaultCamera(), "Producer Perspective");
}

TEST_F(Scenes, RootThatAnotherSceneTookAlongComesBackWithClear) {
    auto* thief = Make<KFbxScene>();
    // The root becomes a source of the other scene and is destroyed with it. The first scene must
    // then report null and not a dead pointer, until clearing makes a new root.
    thief->AddSourceObject(root);
    thief->Destroy();
    EXPECT_EQ(scene->GetRootNode(), nullptr);
    scene->Clear();
    EXPECT_NE(scene->GetRootNode(), nullptr);
}

TEST_F(Scenes, LookupByNameFollowsRenamesAndRemovals) {
    KFbxNode* first = AddNode(root, "a");
    KFbxNode* second = AddNode(root, "b");
    EXPECT_EQ(scene->FindNodeByName("b"), second);
    EXPECT_EQ(scene->FindNodeByName("B"), nullptr);

    KFbxNode* third = AddNode(root, "b");
    // With several nodes of one name, the answer goes by order of membership and not by who took
    // the name first. The first node therefore wins over the second as soon as it is renamed.
    first->SetName("b");
    EXPECT_EQ(scene->FindNodeByName("a"), nullptr);
    EXPECT_EQ(scene->FindNodeByName("b"), first);
    first->Destroy();
    EXPECT_EQ(scene->FindNodeByName("b"), second);

    // Gives the second node another connection to the scene, this time through its root property.
    // It stays a member until both are gone, so the first disconnect below changes nothing and the
    // next one lets the third node be found.
    second->RootProperty.ConnectDstObject(scene);
    EXPECT_EQ(scene->FindNodeByName("b"), second);
    scene->DisconnectSrcObject(second);
    EXPECT_EQ(scene->FindNodeByName("b"), second);
    scene->DisconnectSrcObject(second);
    EXPECT_EQ(scene->FindNodeByName("b"), third);
}

TEST_F(Scenes, NodesAreListedByAttributeInTreeOrMemberOrder) {
    KFbxNode* branch = AddNode(root);
    KFbxNode* sibling = AddNode(root, "", Make<KFbxLight>());
    KFbxNode* leaf = AddNode(branch, "", Make<KFbxLight>());
    leaf->AddNodeAttribute(Make<KFbxLight>());
    root->AddNodeAttribute(Make<KFbxLight>());
    AddNode(root, "", Make<KFbxCamera>());

    std::vector<KFbxNode*> nodes{branch};
    // The last argument chooses tree order, where the leaf comes before the sibling because its
    // branch does. Without it the order is that of joining the scene, where the sibling came
    // first. The leaf has two lights but is listed once, and the branch that was in the array is
    // dropped.
    scene->FillNodeArrayByAttributeType(nodes, AttributeType::kLight, true);
    EXPECT_THAT(nodes, ElementsAre(root, leaf, sibling));
    scene->FillNodeArrayByAttributeType(nodes, AttributeType::kLight, false);
    EXPECT_THAT(nodes, ElementsAre(root, sibling, leaf));
}

TEST_F(Scenes, FixInheritTypeChangesOnlyTopsOfOldSkeletons) {
    const auto add_bone = [&](KFbxNode* parent, bool legacy) {
        KFbxNode* bone = AddNode(parent, "", Make<KFbxSkeleton>());
        bone->SetInheritType(TransformInheritType::kRrs);
        bone->SetLegacyInheritFlag(legacy);
        return bone;
    };
    KFbxNode* top = add_bone(AddNode(root), true);
    const KFbxNode* inner = add_bone(top, true);
    const KFbxNode* modern = add_bone(root, false);
    // The inherit type changes if a bone carries the legacy flag and has no bone as parent. The
    // inner bone fails the second condition and the modern one the first, so both keep kRrs.
    scene->FixInheritType(root);
    EXPECT_EQ(top->GetTransformationInheritType(), TransformInheritType::kRSrs);
    EXPECT_EQ(inner->GetTransformationInheritType(), TransformInheritType::kRrs);
    EXPECT_EQ(modern->GetTransformationInheritType(), TransformInheritType::kRrs);
}

TEST_F(Scenes, CopyGetsSettingsAndSharesKeyedSets) {
    scene->AddKeyedSet("take")[7] = nullptr;
    scene->GetGlobalSettings()->SetSystemUnit(KFbxUnitScale(2.54));
    scene->GetLightSettings().AddShadowPlane({});
    scene->GetTimeSettings().SetTimeMode(KTimeMode::kPal);
    // This span is not taken over: the clones below show a stop of one second instead of KTime(2).
    // The name of the scene is not copied either.
    scene->GetTimeSettings().SetTimelineDefaultTimeSpan({KTime(1), KTime(2)});
    scene->GetCameraSettings().SetDefaultCamera("Producer Top");

    auto* copy = scene->TypedClone(nullptr, CloneType::kCopy);
    const auto* instance = scene->TypedClone(nullptr, CloneType::kInstance);
    scene->Destroy();
    for (const KFbxScene* clone : {static_cast<const KFbxScene*>(copy), instance}) {
        EXPECT_STREQ(clone->GetName(), "");
        EXPECT_EQ(clone->GetGlobalSettings()->UnitScaleFactor.Get(), 2.54);
        EXPECT_EQ(clone->GetLightSettings().GetShadowPlaneCount(), 1);
        EXPECT_EQ(clone->GetTimeSettings().GetTimeMode(), KTimeMode::kPal);
        EXPECT_EQ(clone->GetTimeSettings().GetTimelineDefaultTimeSpan().stop, KTime(KTime::kTicksPerSecond));
        EXPECT_STREQ(clone->GetCameraSettings().GetDefaultCamera(), "Producer Top");
    }
    // The original is destroyed by now, so the copy must hold on to the keyed sets itself. An
    // instance does not get them.
    EXPECT_EQ(copy->FindKeyedSet("take")->count(7), 1u);
    EXPECT_EQ(instance->FindKeyedSet("take"), nullptr);
}

TEST_F(Scenes, NodeTakesAlongOnlyWhatDependsOnIt) {
    const WeakObject<KFbxLight> shared = Make<KFbxLight>(), own = Make<KFbxLight>();
    KFbxNode* parent = AddNode(root, "", shared.Get());
    KFbxNode* child = AddNode(parent, "", own.Get());
    const WeakObject<KFbxNode> grandchild = AddNode(child, "", shared.Get());
    const WeakObject<KFbxObject> unrelated = KFbxObject::CreateInScene(child, "");

    // Removes the parent alone. After that the shared light is used by the grandchild and by
    // nothing outside the branch, so destroying the child with its dependents may take it along.
    // The unrelated object was merely created in the child's scene and is not connected to the
    // child, so it stays.
    parent->Destroy(false);
    EXPECT_TRUE(shared && grandchild);
    child->Destroy(true);
    EXPECT_FALSE(shared || own || grandchild);
    EXPECT_TRUE(unrelated);
}

TEST_F(Scenes, ConnectionCycleIsDestroyedOnce) {
    // Puts the scene below its own root, and the two objects below each other. The manager must
    // return to the count from before the scene, with nothing left over and nothing destroyed
    // twice.
    root->ConnectSrcObject(scene);
    KFbxObject *a = Make(), *b = Make();
    a->ConnectSrcObject(b);
    b->ConnectSrcObject(a);
    scene->AddSourceObject(a);
    scene->Destroy(true);
    EXPECT_EQ(manager->GetObjectCount(), objects_without_scene);
}

TEST_F(Scenes, VeryDeepChainJoinsAndIsDestroyedWithoutRecursion) {
    constexpr int kDepth = 100'000;
    auto* top = Make<KFbxNode>();
    const KFbxNode* bottom = top;
    for (int i = 1; i < kDepth; ++i) {
        auto* parent = Make<KFbxNode>();
        // Builds the chain upwards: exchange makes the new node the top and hands over the former
        // one to become its child. A call per level could exhaust the stack at this depth, both
        // when the chain joins the scene and when it is destroyed.
        parent->AddChild(std::exchange(top, parent));
    }
    root->AddChild(top);
    // Index 0 is the root, so the last of the 100000 nodes has index 100000.
    EXPECT_EQ(scene->GetNode(kDepth), bottom);
    top->Destroy(true);
    EXPECT_EQ(manager->GetNodeCount(), 1);
}

TEST_F(Scenes, DefaultCameraMustBeKnown) {
    KFbxSceneCameraSettings& settings = scene->GetCameraSettings();
    EXPECT_STREQ(settings.GetDefaultCamera(), "");
    AddNode(root, "Eye");
    // Accepts built-in camera names and the names of nodes in the scene, compared with case. The
    // node "Eye" does not even carry a camera. Refused names leave the last accepted one in place.
    for (const char* name : {"Producer Left", "Camera Switcher", "Eye"}) {
        EXPECT_TRUE(settings.SetDefaultCamera(name)) << name;
    }
    EXPECT_FALSE(settings.SetDefaultCamera("eye"));
    EXPECT_STREQ(settings.GetError().GetLastErrorString(), "Unknown camera name.");
    EXPECT_FALSE(settings.SetDefaultCamera(nullptr));
    EXPECT_STREQ(settings.GetError().GetLastErrorString(), "Null parameter.");
    EXPECT_STREQ(settings.GetDefaultCamera(), "Eye");
    EXPECT_FALSE(settings.CopyProducerCamera("Producer Top", Make<KFbxCamera>()));
}

TEST_F(Scenes, ReplacedSwitcherLosesItsNodeUnlessThatIsTheRoot) {
    KFbxSceneCameraSettings& settings = scene->GetCameraSettings();
    auto* on_node = Make<KFbxCameraSwitcher>();
    auto* on_root = Make<KFbxCameraSwitcher>();
    auto* without_node = Make<KFbxCameraSwitcher>();
    const WeakObject<KFbxNode> node = AddNode(root, "", on_node);
    root->AddNodeAttribute(on_root);

    settings.SetCameraSwitcher(on_node);
    // Setting the same switcher again must not count as a replacement, which would destroy its
    // node.
    settings.SetCameraSwitcher(on_node);
    EXPECT_TRUE(node);
    // Replacing a switcher destroys the node it sits on. The next replacement finds the old one on
    // the root, which has to stay.
    settings.SetCameraSwitcher(on_root);
    EXPECT_FALSE(node);
    settings.SetCameraSwitcher(without_node);
    EXPECT_EQ(scene->GetRootNode(), root);
    without_node->Destroy();
    EXPECT_EQ(settings.GetCameraSwitcher(), nullptr);
}

TEST_F(Scenes, LightSettingsClampTheirRanges) {
    KFbxSceneLightSettings& settings = scene->GetLightSettings();
    settings.SetFogEnd(0.1);
    EXPECT_EQ(settings.GetFogEnd(), 0.3);
    // Drops the fog end of 0.3 left by the step above, so the limit of 1000 is reached from
    // default settings.
    settings.RestoreDefaultSettings();
    settings.SetFogStart(2000);
    EXPECT_EQ(settings.GetFogStart(), 1000);
    settings.SetFogStart(-1);
    EXPECT_EQ(settings.GetFogStart(), 0);
    settings.SetShadowIntensity(500);
    EXPECT_EQ(settings.GetShadowIntensity(), 300);
    EXPECT_EQ(settings.GetShadowPlane(0), nullptr);
    EXPECT_STREQ(settings.GetError().GetLastErrorString(), "Index out of range.");
}

TEST_F(Scenes, TimeSettingsResolveDefaultsAndCheckMarkers) {
    KFbxSceneTimeSettings& settings = scene->GetTimeSettings();
    settings.SetTimeMode(KTimeMode::kGlobal);
    settings.SetTimeProtocol(KTimeFormat::kDefault);
    EXPECT_EQ(settings.GetTimeMode(), KTimeMode::kFrames30);
    EXPECT_EQ(settings.GetTimeProtocol(), KTimeFormat::kFrameCount);

    // There is no marker yet, so index 0 is out of range; it becomes valid with the first marker.
    EXPECT_FALSE(settings.SetReferenceTimeIndex(0));
    settings.AddTimeMarker({});
    EXPECT_TRUE(settings.SetReferenceTimeIndex(0));
    settings.SetTimelineDefaultTimeSpan({KTime(1), KTime(2)});
    // Resets the reference index to -1 but leaves the default time span as it was set.
    settings.RestoreDefaultSettings();
    EXPECT_EQ(settings.GetReferenceTimeIndex(), -1);
    EXPECT_EQ(settings.GetTimelineDefaultTimeSpan().stop, KTime(2));
}

}  // namespace
}  // namespace zntkit
