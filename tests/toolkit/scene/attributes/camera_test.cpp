/*
 * Checks the rules that tie a camera's properties together: clipping planes, film size and
 * aperture format, lens angles, and picture aspect and output format. Most of these setters also
 * adjust a second value or turn a named format into a custom one, so the tests write one property
 * and read its neighbours. The last tests cover what copies and instances take from their source,
 * and the connection to a background object.
 */
#include "toolkit/scene/attributes/camera.h"

#include "tests/support/scene_fixture.h"

namespace zntkit {
namespace {

class Camera : public SceneLayerTest {
protected:
    // GoogleTest builds a new fixture for each test, so changes made to this camera do not reach
    // the next one.
    KFbxCamera* camera = Make<KFbxCamera>("main");
};

TEST_F(Camera, FirstLaterAndResetCamerasHaveTheSameLens) {
    KFbxCamera* reset = Make<KFbxCamera>();
    reset->SetApertureFormat(CameraApertureFormat::kImax);
    reset->FieldOfView.Set(90);
    reset->Reset();

    for (KFbxCamera* each : {camera, Make<KFbxCamera>(), reset}) {
        EXPECT_EQ(each->FieldOfView.Get(), 25.114999771118164);
        EXPECT_EQ(each->FieldOfViewY.Get(), 40);
        // By default the angle spans the film height. 0.612 * 25.4 is 15.5448 mm, and half of
        // that, 7.7724, divided by the tangent of half of 25.115 degrees gives about 34.893.
        EXPECT_DOUBLE_EQ(each->FocalLength.Get(), 34.89327621672628);
        EXPECT_EQ(each->FilmAspectRatio.Get(), 0.816 / 0.612);
        EXPECT_EQ(each->FieldOfView.GetMaxLimit(), 179);
        EXPECT_EQ(each->FilmFormatIndex.GetEnumCount(), 12);
        int count = 0;
        for (auto property = each->RootProperty.GetChild(); property.IsValid();
             property = property.GetSibling()) {
            ++count;
        }
        // The count covers direct children of the root property and is the same for all three
        // cameras, so Reset neither adds nor drops a property.
        EXPECT_EQ(count, 86);
    }
}

TEST_F(Camera, ClippingPlanesAreClampedAndNeverCross) {
    // A near plane beyond the far one pushes the far plane out to 5000. Further down, a far plane
    // of 0 is raised to 0.001 and pulls the near plane back with it.
    camera->SetNearPlane(5000);
    EXPECT_EQ(camera->GetFarPlane(), 5000);
    camera->SetFarPlane(1e9);
    EXPECT_EQ(camera->GetFarPlane(), 600000);
    EXPECT_EQ(camera->GetNearPlane(), 5000);
    camera->SetFarPlane(0);
    EXPECT_EQ(camera->GetFarPlane(), 0.001);
    EXPECT_EQ(camera->GetNearPlane(), 0.001);
}

TEST_F(Camera, ChangedFilmMakesTheApertureFormatCustom) {
    camera->SetApertureFormat(CameraApertureFormat::k35mmAnamorphic);
    // 0.864 is already the width of this format, so nothing changes and the format keeps its name.
    camera->SetFilmWidth(0.864);
    EXPECT_EQ(camera->GetApertureFormat(), CameraApertureFormat::k35mmAnamorphic);
    EXPECT_EQ(camera->GetFilmSqueezeRatio(), 2);
    EXPECT_EQ(camera->FilmAspectRatio.Get(), 0.864 / 0.732);

    // The height is raised from -1 to 0.0001, which differs from the format's 0.732, so the format
    // becomes custom.
    camera->SetFilmHeight(-1);
    EXPECT_EQ(camera->GetApertureFormat(), CameraApertureFormat::kCustom);
    EXPECT_EQ(camera->FilmAspectRatio.Get(), 0.864 / 0.0001);
    // A number outside the known formats ends as custom and leaves the film width as it was.
    camera->SetApertureFormat(static_cast<CameraApertureFormat>(12));
    EXPECT_EQ(camera->GetApertureFormat(), CameraApertureFormat::kCustom);
    EXPECT_EQ(camera->GetFilmWidth(), 0.864);
}

TEST_F(Camera, LensConversionsUseTheSideThatTheApertureModeNames) {
    // The squeeze has no effect while the height counts: 7.7724 / tan(20 degrees) is about 21.354.
    camera->SetFilmSqueezeRatio(2);
    EXPECT_DOUBLE_EQ(camera->ComputeFocalLength(40), 21.354493494969105);
    EXPECT_NEAR(camera->ComputeFieldOfView(21.354493494969105), 40, 1e-12);
    camera->SetApertureMode(CameraApertureMode::kFocalLength);
    // Now the width counts, and the squeeze doubles it: 0.816 * 25.4 * 2, halved and divided by
    // tan(45 degrees) = 1, is 20.7264.
    EXPECT_NEAR(camera->ComputeFocalLength(90), 0.816 * 25.4, 1e-12);
    // Zero gives zero, with no division by the tangent of 0.
    EXPECT_EQ(camera->ComputeFocalLength(0), 0);
    EXPECT_EQ(camera->ComputeFieldOfView(0), 0);
}

TEST_F(Camera, AspectIsClampedAndReexpressedByMode) {
    using Mode = CameraAspectMode;
    struct Case {
        Mode mode;
        KFbxDouble2 clamped;
        Mode mode_in_hd;
        KFbxDouble2 hd;
    };
    const Case cases[] = {
        {Mode::kWindowSize, {-1, -1}, Mode::kFixedResolution, {1920, 1080}},
        {Mode::kFixedRatio, {0.001, 1}, Mode::kFixedRatio, {1.7777777777, 1}},
        {Mode::kFixedResolution, {1, 1}, Mode::kFixedResolution, {1920, 1080}},
        {Mode::kFixedWidth, {1, 0.001}, Mode::kFixedWidth, {1920, 0.5625}},
        {Mode::kFixedHeight, {0.001, 1}, Mode::kFixedHeight, {1920.0 / 1080, 1080}},
        {static_cast<Mode>(7), {1920.0 / 1080, 1080}, Mode::kFixedResolution, {1920, 1080}},
    };
    // The rows share one camera, so their order matters. Mode 7 is stored as given, but its two
    // numbers are those that the fixed-height row left behind: 1920 / 1080 and 1080.
    for (const Case& c : cases) {
        camera->SetAspect(c.mode, -1, -1);
        EXPECT_EQ(camera->GetFormat(), CameraOutputFormat::kCustom);
        EXPECT_EQ(camera->AspectRatioMode.Get(), c.mode);
        EXPECT_EQ((KFbxDouble2{camera->AspectWidth.Get(), camera->AspectHeight.Get()}), c.clamped);

        // The size of the format is written in the terms of the current mode. Fixed width, for
        // example, keeps 1920 and stores 1080 / 1920 = 0.5625 as the height. Window size and the
        // unknown mode change to fixed resolution.
        camera->SetFormat(CameraOutputFormat::kHd);
        EXPECT_EQ(camera->GetFormat(), CameraOutputFormat::kHd);
        EXPECT_EQ(camera->AspectRatioMode.Get(), c.mode_in_hd);
        EXPECT_DOUBLE_EQ(camera->AspectWidth.Get(), c.hd[0]);
        EXPECT_DOUBLE_EQ(camera->AspectHeight.Get(), c.hd[1]);
        // The picture ratio has ten decimals, so 1.7777777777 * 1080 / 1920 falls just short of 1.
        EXPECT_DOUBLE_EQ(camera->GetPixelRatio(), 0.99999999995625);
    }
    // Writing back the same ratio is no change and keeps the format, while 2 makes it custom.
    camera->SetPixelRatio(camera->GetPixelRatio());
    EXPECT_EQ(camera->GetFormat(), CameraOutputFormat::kHd);
    camera->SetPixelRatio(2);
    EXPECT_EQ(camera->GetFormat(), CameraOutputFormat::kCustom);
    // The zero causes no division by zero: the result is 2 * 1.5 = 3.
    EXPECT_EQ(KFbxCamera::ComputePixelRatio(0, 2, 1.5), 3);
}

TEST_F(Camera, CopyLeavesTheLensAndAnInstanceFollowsIt) {
    EXPECT_EQ(camera->GetBackgroundFileName(), nullptr);
    camera->SetBackgroundFileName("plate.tif");
    camera->SetBackgroundPlacementOptions(BackgroundPlacement::kFit | BackgroundPlacement::kCrop);
    camera->SetApertureFormat(CameraApertureFormat::kImax);
    camera->FieldOfView.Set(90);

    KFbxCamera* copy = camera->TypedClone(nullptr, CloneType::kCopy);
    KFbxCamera* instance = camera->TypedClone(nullptr, CloneType::kInstance);
    // Set after both clones were made: the instance reads through to its source and sees 3, while
    // the copy stays at 10.
    camera->SetNearPlane(3);
    EXPECT_STREQ(copy->GetBackgroundFileName(), "plate.tif");
    EXPECT_EQ(copy->GetBackgroundPlacementOptions(), 9u);
    EXPECT_EQ(copy->GetApertureFormat(), CameraApertureFormat::kImax);
    EXPECT_EQ(copy->GetFilmWidth(), 2.772);
    // The copy has the film width of the new format, yet its aspect property and its angle are
    // those of a new camera.
    EXPECT_EQ(copy->FilmAspectRatio.Get(), 0.816 / 0.612);
    EXPECT_EQ(copy->FieldOfView.Get(), 25.114999771118164);
    EXPECT_EQ(copy->GetNearPlane(), 10);
    EXPECT_EQ(instance->FieldOfView.Get(), 90);
    EXPECT_EQ(instance->GetNearPlane(), 3);
}

TEST_F(Camera, BackgroundObjectIsConnectedOnce) {
    KFbxObject* texture = Make();
    camera->SetBackgroundObject(texture);
    camera->SetBackgroundObject(texture);
    EXPECT_EQ(camera->RootProperty.FindChild("BackgroundObject").GetSrcObjectCount(), 1);
}

}  // namespace
}  // namespace zntkit
