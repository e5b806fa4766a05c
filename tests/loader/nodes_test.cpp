/*
 * Builds small scenes in memory and checks the frame records the loader makes from them: cameras,
 * lights, mesh matrices and text points, then the functions that move a camera interactively. A
 * test adds nodes through the fixture, calls Build() for the first frame and Advance(seconds) for
 * a later time. Build() has to come first, and again after nodes are added. Records are also read
 * through `frame`, and some tests hold a reference or pointer to a record across Advance, so they
 * rely on its storage being updated in place.
 */
#include "loader/conversion/camera_navigation.h"
#include "tests/loader/conversion_fixture.h"
#include "toolkit/scene/attributes/camera.h"
#include "toolkit/scene/attributes/camera_switcher.h"
#include "toolkit/scene/attributes/light.h"

namespace zntkit::loader {
namespace {

class Nodes : public ConversionTest {
protected:
    // The camera object itself gets an empty name, so a name found in a record must come from its
    // node. The default position, ten units up the Z axis, is what the expected values below start
    // from.
    KFbxCamera* AddCamera(const char* name, const KFbxVector4& position = {0, 0, 10}) {
        KFbxCamera* camera = KFbxCamera::CreateInScene(scene, "");
        AddNode(name, camera)->SetLclTranslation(position);
        return camera;
    }

    std::string CameraNames() const {
        return std::string{frame->cameras[0].name} + "," + frame->cameras[1].name + "," +
               frame->cameras[2].name;
    }
};

TEST_F(Nodes, CameraLooksAtItsTargetAndRollsTowardsTheRight) {
    KFbxCamera* camera = AddCamera("Producer Top");
    camera->GetNode()->SetTarget(AddNode("Target"));
    camera->SetApertureMode(CameraApertureMode::kHorizontal);
    camera->FieldOfView.Set(90);
    camera->SetFilmWidth(2);
    camera->SetFilmHeight(1);
    camera->AutoComputeClipPanes.Set(true);
    Animate(camera->GetNode()->Visibility, nullptr, 1, 1);  // the node says which take counts
    Animate(camera->Roll, nullptr, 0, 90);

    const S3DCamera& record = Build().cameras[0];
    EXPECT_STREQ(record.name, "Producer Top");
    // The 90 degrees are horizontal and the record holds the vertical angle: on a 2 by 1 film, 2 *
    // atan(tan(45) / 2) = 53.13.
    EXPECT_NEAR(record.fieldOfView, 53.13, 0.001);
    EXPECT_THAT((std::array{record.aspect, record.nearPlane, record.farPlane}), Floats(2, 1, 1000));
    EXPECT_THAT(record.eye, Floats(0, 0, 10));
    EXPECT_THAT(record.up, Floats(0, 1, 0));
    Advance(1.0);
    EXPECT_THAT(record.up, Floats(1, 0, 0));
    // Pins the value of pi used for the roll: 90 * 3.1416 / 180 passes a true quarter turn by
    // about 3.7e-6, so the cosine comes out just below zero. A more exact pi would fail here.
    EXPECT_LT(record.up[1], -1e-6f);  // 3.1416 overshoots

    camera->CameraProjectionType.Set(CameraProjection::kOrthogonal);
    Advance(0.0);
    EXPECT_EQ(record.projectionFlag, S3DProjection::kOther);
    // Roll is 0 again at this time, yet up keeps its value from 1.0 s: an orthogonal camera
    // changes the flag and leaves the rest of the record as it was.
    EXPECT_THAT(record.up, Floats(1, 0, 0));
}

TEST_F(Nodes, FreeCameraLooksAlongItsXAxis) {
    AddCamera("Free")->GetNode()->SetLclRotation({0, 0, 90});
    // A quarter turn about Z carries the X axis onto Y, so the target lies ten units along Y from
    // the eye at (0, 0, 10), and up, the turned Y axis, becomes -X.
    EXPECT_THAT(Build().cameras[0].target, Floats(0, 10, 10));
    EXPECT_THAT(frame->cameras[0].up, Floats(-1, 0, 0));
}

TEST_F(Nodes, CameraRecordsDependOnTheNumberOfCameras) {
    const struct {
        const char* added;
        const char* first;
        // Names after Advance. With two cameras the first frame gives A,B,B but later ones A,A,A;
        // from three on the records stay put, and a fourth camera gets none.
        const char* later;
    } steps[] = {
        {"A", "A,A,A", "A,A,A"}, {"B", "A,B,B", "A,A,A"}, {"C", "A,B,C", "A,B,C"}, {"D", "A,B,C", "A,B,C"}};
    Build();
    Advance(1.0);
    EXPECT_EQ(CameraNames(), ",,");
    for (const auto& step : steps) {
        AddCamera(step.added);
        Build();
        EXPECT_EQ(CameraNames(), step.first);
        Advance(1.0);
        EXPECT_EQ(CameraNames(), step.later);
    }
}

TEST_F(Nodes, CameraNamedAsTheSwitcherFollowsItsCurve) {
    AddCamera("Camera Switcher");
    AddCamera("Second");
    auto* switcher = KFbxCameraSwitcher::CreateInScene(scene, "");
    AddNode("Switch", switcher);
    scene->GetCameraSettings().SetCameraSwitcher(switcher);
    Animate(scene->GetRootNode()->Visibility, nullptr, 1, 1);
    // The index counts from one: 2 picks the second camera, and 99, past the end, falls back to
    // the first.
    Animate(switcher->CameraIndex, nullptr, 2, 99);
    EXPECT_STREQ(Build().cameras[0].name, "Second");
    EXPECT_STREQ(Advance(1.0).cameras[0].name, "Camera Switcher");
}

TEST_F(Nodes, WhatHangsBelowACameraFollowsTheChosenRecord) {
    KFbxNode* target = AddNode("Target");
    KFbxNode* carrier = AddCamera("Centre", {0, 0, 10})->GetNode();
    carrier->SetTarget(target);
    AddCamera("Camera_Right", {10, 0, 0})->GetNode()->SetTarget(target);
    AddCamera("Camera_Left", {-10, 0, 0})->GetNode()->SetTarget(target);
    AddNode("Sign", MakeMesh(), AddNode("Arm", nullptr, carrier))->SetLclTranslation({0, 0, -1});

    // The sign sits one unit down the camera's local -Z, so its matrix shows which view turned it.
    // The position stays that of Centre throughout; only the direction changes: (0, 0, 9) faces as
    // Centre does, (-1, 0, 10) as Camera_Right and (1, 0, 10) as Camera_Left.
    EXPECT_THAT(TranslationOf(Build().meshes->matrix), Floats(0, 0, 9));
    EXPECT_THAT(TranslationOf(Advance(1.0).meshes->matrix), Floats(-1, 0, 10));
    settings.keep_camera_record_0 = false;
    EXPECT_THAT(TranslationOf(Advance(2.0).meshes->matrix), Floats(0, 0, 9));
    settings.animate = false;
    EXPECT_THAT(TranslationOf(Advance(3.0).meshes->matrix), Floats(1, 0, 10));
}

TEST_F(Nodes, CameraWithoutARecordKeepsItsOwnRotation) {
    KFbxCamera* camera = AddCamera("Flat");
    camera->CameraProjectionType.Set(CameraProjection::kOrthogonal);
    camera->GetNode()->SetLclRotation({0, 0, 90});
    AddNode("Sign", MakeMesh(), camera->GetNode())->SetLclTranslation({1, 0, 0});
    // No look-at rotation replaces the node's own here: the quarter turn takes (1, 0, 0) to (0, 1,
    // 0), added to the camera's (0, 0, 10).
    EXPECT_THAT(TranslationOf(Build().meshes->matrix), Floats(0, 1, 10));
}

TEST_F(Nodes, LightsPointDownOrAtTheirTargetAndOnlySpotsHaveACone) {
    KFbxLight* point = KFbxLight::CreateInScene(scene, "");
    KFbxLight* spot = KFbxLight::CreateInScene(scene, "");
    KFbxNode* point_node = AddNode("TextPoint", point);
    point_node->SetLclTranslation({3, 0, 4});
    point_node->SetLclScaling({5, 5, 5});
    // A value outside the enumeration, expected to end up as a point light.
    point->LightType.Set(static_cast<LightKind>(-2));
    point->ConeAngle.Set(10);
    AddNode("Spot", spot)->SetTarget(point_node);
    spot->LightType.Set(LightKind::kSpot);
    Animate(spot->ConeAngle, nullptr, 10, 30);
    Animate(spot->Color, "Y", 1, 0);

    Build();
    const S3DLight* lights = Advance(0.5).lights;
    EXPECT_EQ(frame->textPointCount, 0u);
    EXPECT_EQ(lights[0].type, S3DLightType::kPoint);
    EXPECT_THAT(lights[0].direction, Floats(0, -1, 0));
    // From the origin to (3, 0, 4), divided by its length of 5.
    EXPECT_THAT(lights[1].direction, Floats(0.6, 0, 0.8));
    EXPECT_THAT(lights[1].color, Floats(1, 0.5, 1, 1));
    // The point light ignores its own angle of 10 and reports 45; the spot is halfway from 10 to
    // 30.
    EXPECT_THAT((std::array{lights[0].coneAngle, lights[1].coneAngle}), Floats(45, 20));
}

TEST_F(Nodes, GeometricOffsetPlacesOnlyItsOwnNodesGeometry) {
    KFbxNode* raised = AddNode("Raised", MakeMesh());
    raised->SetGeometricTranslation(PivotSetId::kPrimary, {0, 0, 5});
    AddNode("Child", MakeMesh(), raised)->SetLclTranslation({1, 0, 0});
    AddNode("Light", KFbxLight::CreateInScene(scene, ""))
        ->SetGeometricTranslation(PivotSetId::kPrimary, {0, 3, 0});
    AddNode("Turned", MakeMesh())->SetGeometricRotation(PivotSetId::kPrimary, {0, 0, 90});

    Build();
    ASSERT_EQ(frame->meshCount, 3u);
    EXPECT_THAT(TranslationOf(frame->meshes[0].matrix), Floats(0, 0, 5));
    // The child stays at height 0: the parent's geometric offset of 5 is not inherited, as an
    // ordinary translation would be.
    EXPECT_THAT(TranslationOf(frame->meshes[1].matrix), Floats(1, 0, 0));
    EXPECT_THAT((std::vector<float>{frame->meshes[2].matrix, frame->meshes[2].matrix + 3}), Floats(0, 1, 0));
    EXPECT_THAT(TranslationOf(frame->meshes[2].matrix), Floats(0, 0, 0));
    EXPECT_THAT(frame->lights->position, Floats(0, 3, 0));
}

TEST_F(Nodes, TextPointIsSampledAtEveryFrameAndWrapsAround) {
    Animate(AddNode("MyTextPoint1", MakeMesh())->LclTranslation, "X", 0, 30);
    AddNode("textpoint", MakeMesh());

    ASSERT_EQ(Build().textPointCount, 1u);
    const S3DTextPoint& point = *Advance(1.5).textPoints;
    EXPECT_EQ(point.frameCount, 31u);
    // One second gives 31 samples, both ends included. 1.5 s is frame 45, and 45 mod 31 = 14,
    // while the mesh's own matrix holds the curve's last value, 30.
    EXPECT_EQ(point.currentFrame, 14u);
    EXPECT_THAT(TranslationOf(point.matrices + 15 * kS3DMatrixFloats), Floats(15, 0, 0));
    EXPECT_THAT(TranslationOf(frame->meshes->matrix), Floats(30, 0, 0));

    const std::vector<FramePtr> take = builder->BuildTakeFrames(KTime{}, KTime::FromSeconds(0.5), settings);
    ASSERT_EQ(take.size(), 16u);
    EXPECT_THAT(TranslationOf(take[10]->meshes->matrix), Floats(10, 0, 0));
    // Same pointer, not just equal contents: the frames of a take share one table of samples.
    EXPECT_EQ(take[10]->textPoints->matrices, point.matrices);
}

TEST_F(Nodes, VeryDeepChainIsWalked) {
    KFbxNode* node = nullptr;
    // Deep enough that a walk recursing once per level could exhaust the stack.
    for (int depth = 0; depth < 20'000; ++depth) {
        node = AddNode("", nullptr, node);
        node->SetLclTranslation({1, 0, 0});
    }
    node->SetNodeAttribute(MakeMesh());
    EXPECT_THAT(TranslationOf(Build().meshes->matrix), Floats(20'000, 0, 0));
}

TEST_F(Nodes, NavigationZoomsOrbitsAndPans) {
    KFbxCamera& camera = *AddCamera("Producer Perspective");
    Build();
    // The name alone does not make a node's camera a producer camera.
    EXPECT_EQ(GetProducerCamera(*scene), nullptr);

    const double field_of_view = camera.FieldOfView.Get();
    const double film_width = camera.GetFilmWidth();
    ZoomCamera(camera, -40);
    EXPECT_LT(camera.FieldOfView.Get(), field_of_view);
    EXPECT_EQ(camera.GetFilmWidth(), film_width);

    OrbitCamera(camera, {0, 0, 10}, 0, 90, 0);
    EXPECT_EQ(KFbxVector4{camera.Position.Get()}, KFbxVector4(10, 0, 0));
    OrbitCamera(camera, {0, 0, 10}, 0, 0, 120);
    // Tilting by 120 degrees passes the pole at 90, so the view is rolled half a turn; either sign
    // means the same.
    EXPECT_EQ(std::abs(camera.Roll.Get()), 180);

    PanCamera(camera, {0, 0, 10}, {0, 0, 0}, 0, 1, 2);
    // The pan starts from the eye and target passed in, not from where the orbit left the camera.
    EXPECT_EQ(KFbxVector4{camera.InterestPosition.Get()}, KFbxVector4(1, 2, 0));
    camera.LockMode.Set(true);
    PanCamera(camera, {0, 0, 10}, {0, 0, 0}, 0, 5, 5);
    // The position is still that of the first pan, as a locked camera ignores the second.
    EXPECT_EQ(KFbxVector4{camera.Position.Get()}, KFbxVector4(1, 2, 10));
}

}  // namespace
}  // namespace zntkit::loader
