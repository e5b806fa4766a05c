/*
 * Imports models and checks what hangs on them: the node tree, limits, properties, cameras,
 * lights, skins, poses and takes. Each test builds a file from nested fields, calls Read and then
 * looks nodes up by name. Legacy files tie objects together by names inside the models, while
 * files read with kConnectedVersion use a list of connections, and some tests put the same content
 * through both forms. Tests that read more than once check the scene after each Read.
 */
#include "tests/toolkit/readers/fbx/v5/fixture.h"
#include "toolkit/animation/curve.h"
#include "toolkit/geometry/deformers/skin.h"
#include "toolkit/geometry/mesh/mesh.h"
#include "toolkit/geometry/shading/texture.h"
#include "toolkit/geometry/shading/video.h"
#include "toolkit/scene/attributes/camera.h"
#include "toolkit/scene/attributes/camera_switcher.h"
#include "toolkit/scene/attributes/light.h"
#include "toolkit/scene/node/pose.h"

namespace zntkit::test::fbx5 {
namespace {

using testing::ElementsAre;

ZNT_FBX5_SUITE(Fbx5Models);

TEST_P(Fbx5Models, NamesBuildTheTreeAndTheTargets) {
    // Missing matches no model and is skipped, while Ann, listed after an empty name, stays at the
    // root. Hen and Egg claim each other, which would close a circle, so just one claim holds, and
    // Egg's claim on itself is dropped.
    ASSERT_TRUE(
        Read({Null("Zed", {{"Children", "Model::Arm", "Missing", "Leg", "", "Ann"}, PlacedAt(1, 2, 3)}),
              Null("Leg", {{"LookAtModel", "Model::Ann"}, {"UpVectorModel", "Model::Arm"}}), Null("Arm"),
              Null("Ann"), Null("Hen", {{"Children", "Egg"}}), Null("Egg", {{"Children", "Hen", "Egg"}})},
             2000));
    EXPECT_THAT(ChildNames(scene->GetRootNode()), ElementsAre("Ann", "Egg", "Zed"));
    EXPECT_THAT(ChildNames(FindNode("Zed")), ElementsAre("Arm", "Leg"));
    EXPECT_THAT(ChildNames(FindNode("Egg")), ElementsAre("Hen"));
    EXPECT_EQ(FindNode("Leg")->GetTarget(), FindNode("Ann"));
    EXPECT_EQ(FindNode("Leg")->GetTargetUp(), FindNode("Arm"));
    // Arm has no position of its own and takes Zed's. Row 3 of the matrix holds the translation.
    EXPECT_EQ(FindNode("Arm")->EvaluateGlobalTransform(KTime())[3][1], 2);
    EXPECT_THAT(FindNode("Zed")->LclTranslation.Get(), ElementsAre(1, 2, 3));
}

TEST_P(Fbx5Models, DefinitionsTellTheGenerationsOfVersion58Apart) {
    const Block listed{Null("Listed")};
    // Holds one model for each form, so the name that turns up tells which way the file was read.
    const Block both = Scene({Null("Connected")}, {Connect("Model::Connected")}, listed);
    const auto top_level = [&](const Block& fields, int version) {
        // An EXPECT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(Read(fields, version));
        return ChildNames(scene->GetRootNode());
    };
    // Below 5800 the file is read as legacy whatever it holds, and above it as connected. At 5800
    // itself the content decides. The legacy model in a 5801 file is therefore not found, though
    // the read succeeds.
    EXPECT_THAT(top_level(both, 5700), ElementsAre("Listed"));
    EXPECT_THAT(top_level(listed, 5800), ElementsAre("Listed"));
    EXPECT_THAT(top_level(both, 5800), ElementsAre("Connected"));
    EXPECT_THAT(top_level(listed, 5801), ElementsAre());
}

TEST_P(Fbx5Models, LegacyNodesHaveLimitsPivotsAndUserProperties) {
    const Block fields{
        {"Limits", Block{{"TAuto", 0}, {"TEnable", 1}, {"TYDefault", 7.0}, {"RType", 0}}},
        {"Pivots", Block{{"File", Block{{"PivotEnabled", 1}, {"RotationPivot", 1.0, 2.0, 3.0}}}}},
        {"UserProperty", Block{{"Name", "Mass"}, {"Type", "Number"}, {"Value", 2.5}, {"Max", 9.0}}},
        {"UserProperty", Block{{"Name", "Wind"}, {"Type", "Vector"}, {"Value", 1.0, 2.0, 3.0}}},
        {"UserProperty", Block{{"Name", "Tint"}, {"Type", "Color"}, {"Value", 2.0, 0.5, -1.0}}},
        {"UserProperty", Block{{"Name", "Odd"}, {"Type", "Unheard of"}}},
    };
    // Both nodes get the same fields, but a model of unknown type ends up without an attribute and
    // without the user properties.
    ASSERT_TRUE(Read({Null("Node", fields), Model("Other", {{"Type", "Unheard of"}}).Add(fields)}));
    KFbxNode& node = *FindNode("Node");
    EXPECT_EQ(node.EvaluateLocalTranslation(KTime(), true).y, 7);
    EXPECT_EQ(node.GetRotationOrder(PivotSetId::kPrimary), NodeRotationOrder::kSphericXYZ);
    // Pivots under File go to the secondary set, and the primary set keeps its zeros.
    EXPECT_EQ(node.GetRotationPivot(PivotSetId::kSecondary).z, 3);
    EXPECT_EQ(node.GetRotationPivot(PivotSetId::kPrimary).z, 0);
    // Number and Color properties get their type added to the name, while a Vector keeps its plain
    // name.
    const KFbxPropertyHandle mass = node.RootProperty.FindChild("Mass (Number)");
    EXPECT_EQ(mass.Get<double>(), 2.5);
    EXPECT_EQ(mass.GetMaxLimit(), 9);
    EXPECT_TRUE(mass.GetFlag(PropertyFlag::kUser));
    EXPECT_THAT(node.RootProperty.FindChild("Wind").Get<KFbxDouble3>(), ElementsAre(1, 2, 3));
    // Colour channels are held between 0 and 1, so 2 becomes 1 and -1 becomes 0.
    EXPECT_THAT(node.RootProperty.FindChild("Tint (Color)").Get<KFbxDouble3>(), ElementsAre(1, 0.5, 0));
    EXPECT_EQ(FindNode("Other")->GetNodeAttribute(), nullptr);
    EXPECT_FALSE(FindNode("Other")->RootProperty.FindChild("Wind").IsValid());
}

TEST_P(Fbx5Models, CameraTakesTheSecondVersionAndType) {
    // The first Type makes the model a camera, and the second sets its projection.
    const auto camera = [](const char* name, int version) {
        return Model(name, {{"Type", "Camera"},
                            {"Version", version},
                            {"Type", 1},
                            {"Aperture", 50.0},
                            {"FocalLength", 70.0},
                            {"AspectType", 2},
                            {"AspectW", 640.0},
                            {"AspectH", 400.0},
                            {"NearPlane", 2.0},
                            {"ApertureFormat", "Imax"},
                            {"BackgroundTexture", "Sky"},
                            {"CameraAndLens", Block{{"DepthOfField", 1, 1, 3.0, 40.0}}}});
    };
    ASSERT_TRUE(Read({camera("Old", 199), camera("New", 210), Mesh("Dome", {LegacyTexture("Sky")})}));
    const KFbxCamera& old_camera = *FindNode("Old")->GetCamera();
    const KFbxCamera& new_camera = *FindNode("New")->GetCamera();
    // The version decides which lens field counts: 199 takes Aperture as the field of view and
    // ignores the focal length, and 210 does the opposite.
    EXPECT_EQ(old_camera.FieldOfView.Get(), 50);
    EXPECT_NE(old_camera.FocalLength.Get(), 70);
    // The texture belongs to Dome, which stands after the cameras, so the name has to be resolved
    // after the models are read.
    EXPECT_EQ(old_camera.RootProperty.FindChild("BackgroundObject").GetSrcObject(), scene->GetTexture(0));
    EXPECT_NE(new_camera.FieldOfView.Get(), 50);
    EXPECT_EQ(new_camera.FocalLength.Get(), 70);
    EXPECT_EQ(new_camera.GetBackgroundTextureName(), nullptr);
    EXPECT_EQ(new_camera.CameraProjectionType.Get(), CameraProjection::kOrthogonal);
    EXPECT_EQ(new_camera.AspectWidth.Get(), 640);
    EXPECT_EQ(new_camera.GetNearPlane(), 2);
    EXPECT_EQ(new_camera.GetApertureFormat(), CameraApertureFormat::kImax);
    EXPECT_EQ(new_camera.FocusDistance.Get(), 40);
    EXPECT_TRUE(new_camera.KeepRatio.Get());
}

TEST_P(Fbx5Models, PropertiesBlockFillsTheObjectAndItsAttribute) {
    ASSERT_TRUE(
        Read(Scene({
                 Model("Eye", {{"Type", "Camera"},
                               {"FarPlane", 5.0},
                               Properties({{"NearPlane", 3.0}, {"Lcl Scaling", 2.0, 2.0, 2.0}})}),
                 Null("Hinge", {Properties({{"RotationPivot", 1.0, 2.0, 3.0}})}),
                 Null("Stale", {{"Properties", Block{{"Version", 99}, {"RotationPivot", 1.0, 2.0, 3.0}}}}),
                 {"Video", "Video::Film", "Clip", Block{Properties({{"Path", "film.tga"}})}},
             }),
             kConnectedVersion));
    const KFbxNode& eye = *scene->FindNodeByName("Eye");
    EXPECT_EQ(eye.GetCamera()->GetNearPlane(), 3);
    // Once there is a Properties block, the legacy FarPlane beside it is ignored.
    EXPECT_NE(eye.GetCamera()->GetFarPlane(), 5);
    EXPECT_EQ(eye.GetLclScaling().x, 1);
    EXPECT_EQ(scene->FindNodeByName("Hinge")->GetRotationPivot(PivotSetId::kPrimary).y, 2);
    // A block of version 99 is skipped whole, so the pivot stays at zero.
    EXPECT_EQ(scene->FindNodeByName("Stale")->GetRotationPivot(PivotSetId::kPrimary).y, 0);
    EXPECT_EQ(KString(scene->GetVideo(0)->GetFileName()), "film.tga");
}

TEST_P(Fbx5Models, LightGetsItsChannelsAndItsGobo) {
    // The second LightGobo names a model that doesn't exist, and it must not stop the first from
    // working.
    ASSERT_TRUE(Read({Model("Lamp", {{"Type", "Light"}, Curve("Intensity", {}, 30)}),
                      {"GoboManager", Block{{"Gobo", Block{{"GoboName", "Gobo::Bars"},
                                                           {"GoboPath", "bars.tga"},
                                                           {"DrawComponent", 0, 0, 1}}},
                                            {"LightGobo", "Model::Lamp", "Gobo::Bars"},
                                            {"LightGobo", "Model::Gone", "Bars"}}},
                      Takes({{"Model", "Model::Lamp", Block{Curve("Intensity", {{0, 0}, {2, 100}})}}})}));
    const KFbxLight& light = *FindNode("Lamp")->GetLight();
    // The default of 30 stays apart from the curve, which runs from 0 to 100 in two seconds and so
    // passes 50 after one.
    EXPECT_EQ(light.Intensity.Get(), 30);
    ASSERT_NE(light.Intensity.GetKFCurve(), nullptr);
    EXPECT_FLOAT_EQ(light.Intensity.GetKFCurve()->Evaluate(Seconds(1)), 50);
    EXPECT_EQ(light.FileName.Get(), "bars.tga");
    // The three numbers of DrawComponent are separate switches, and just the third is on.
    EXPECT_TRUE(light.DrawFrontFacingVolumetricLight.Get());
    EXPECT_FALSE(light.DrawVolumetricLight.Get());
}

TEST_P(Fbx5Models, LastSwitcherStaysAndCountsTheScenesCameras) {
    // Lists the cameras in the opposite order to the scene, so that an index copied unchanged
    // would show up.
    const Block switcher{{"Type", "CameraSwitcher"}, {"CameraIndexName", "Model::B", "Model::A"}};
    ASSERT_TRUE(
        Read(Scene({Model("A", {{"Type", "Camera"}}), Model("B", {{"Type", "Camera"}}), Model("S1", switcher),
                    Model("S2", switcher)},
                   {Connect("Model::A"), Connect("Model::B"), Connect("Model::S1"), Connect("Model::S2")},
                   {Takes({{"Model", "Model::Camera Switcher", Block{Curve("Camera Index", {{0, 1}})}}})}),
             kConnectedVersion));
    EXPECT_THAT(ChildNames(scene->GetRootNode()), ElementsAre("A", "B", "S2"));
    KFCurve* const index = scene->GetCameraSettings().GetCameraSwitcher()->CameraIndex.GetKFCurve();
    ASSERT_NE(index, nullptr);
    // Key value 1 means the first name in the switcher's list, B. In the scene B is the second
    // camera, so the key becomes 2.
    EXPECT_EQ(index->KeyGetValue(0), 2);
}

TEST_P(Fbx5Models, ClustersAndPosesFindTheirNodesInBothGenerations) {
    const Block weights{{"Indexes", Ints({1})}, {"Weights", Doubles({1})}};
    const Block pose{{"Type", "BindPose"}, {"NbPoseNodes", 1}, {"PoseNode", Block{{"Node", "Model::Bone"}}}};
    // Looks up the scene afresh on each call, so it serves both files. A failed ASSERT in it
    // leaves just the lambda, not the test.
    const auto expect_bound = [&] {
        const KFbxSkin* const skin = FindNode("Body")->GetMesh()->GetSrc<KFbxSkin>();
        ASSERT_NE(skin, nullptr);
        EXPECT_EQ(skin->GetCluster(0)->GetLink(), FindNode("Bone"));
        ASSERT_EQ(scene->GetPoseCount(), 1);
        EXPECT_EQ(scene->GetPose(0)->GetNode(0), FindNode("Bone"));
    };
    // No skin is written here: the Link inside the mesh is enough for one to be made.
    ASSERT_TRUE(Read({Mesh("Body", {{"Link", "Model::Bone", weights}}),
                      Null("Bone"),
                      {"SceneGenericPersistence", Block{{"Pose", "Pose::Bind", pose}}}}));
    expect_bound();

    ASSERT_TRUE(Read(
        Scene({Mesh("Body"),
               Null("Bone"),
               {"Deformer", "Deformer::Skin", "Skin", Block{}},
               {"Deformer", "SubDeformer::Arm", "Cluster", weights},
               {"Pose", "Pose::Bind", "BindPose", pose}},
              {Connect("Model::Body"), Connect("Model::Bone"), Connect("Deformer::Skin", "Model::Body"),
               Connect("SubDeformer::Arm", "Deformer::Skin"), Connect("Model::Bone", "SubDeformer::Arm")}),
        kConnectedVersion));
    expect_bound();
}

TEST_P(Fbx5Models, TakeComesFromItsOwnFile) {
    // Written before the model is read, as the take gives only this file name. The curve goes from
    // 0 to 8 in two seconds, hence 4 after one.
    folder.Write("walk.tak", BuildFbx({{"Model", "Model::Cube", Block{Slide({{0, 0}, {2, 8}})}}},
                                      {.encoding = GetParam(), .version = kLegacyVersion}));
    ASSERT_TRUE(Read({Null("Cube"), Takes({{"FileName", "walk.tak"}})}));
    EXPECT_NEAR(FindNode("Cube")->EvaluateLocalTranslation(Seconds(1)).x, 4, 1e-4);
}

TEST_P(Fbx5Models, LegacySettingsStandAtTheTopLevel) {
    // Used three times, so that a reference index of 2 names the last marker. Equal markers are
    // not merged.
    const FbxField marker{"TimeMarker", "Cue", Block{{"Time", Seconds(1)}}};
    ASSERT_TRUE(Read({{"RendererSetting", Block{{"DefaultCamera", "Model::Producer Top"}}},
                      {"Settings", Block{{"Camera", "Model::Producer Top", Block{}},
                                         marker,
                                         marker,
                                         marker,
                                         {"ReferenceTimeIndex", 2}}}}));
    EXPECT_STREQ(scene->GetCameraSettings().GetDefaultCamera(), "Producer Top");
    EXPECT_EQ(scene->GetTimeSettings().GetTimeMarkerCount(), 3);
    EXPECT_EQ(scene->GetTimeSettings().GetReferenceTimeIndex(), 2);
}

}  // namespace
}  // namespace zntkit::test::fbx5
