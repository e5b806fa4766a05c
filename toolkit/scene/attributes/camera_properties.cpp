// The properties of a camera, in the order in which files list them, and which of them a copy takes.
#include "toolkit/object/property/property_setup.h"
#include "toolkit/scene/attributes/camera.h"

namespace zntkit {
namespace {

// Given to the declarations whose properties offer a channel for animation. Those declared without
// it, such as the aspect sizes and the clipping planes, don't ask for one.
constexpr PropertyFlags kAnimatable = PropertyFlag::kAnimatableChannel;

// In degrees. It serves twice in DeclareOptics, as the default angle and as the source of the
// default focal length, so changing it moves both.
constexpr double kDefaultFieldOfView = 25.115;
constexpr double kDefaultFieldOfViewXY = 40.0;

// The labels stand in the order of CameraPlaneDisplay, whose values are their indexes. The back
// and the front plane share them.
constexpr const char* kPlaneDisplayItems[] = {"Disabled", "Always", "When Media"};

// What Copy transfers, by the names given to Declare below and not by the names of the members.
// The two can differ, as for "Motion Blur Intensity", so an entry has to repeat the declared
// string exactly. A new property isn't copied until it is added here. Values that depend on each
// other belong here together: the film format, for one, is listed with the width, height and
// squeeze that it stands for.
constexpr const char* kCopiedProperties[] = {"Position",
                                             "UpVector",
                                             "InterestPosition",
                                             "Roll",
                                             "BackgroundColor",
                                             "TurnTable",
                                             "AspectRatioMode",
                                             "AspectWidth",
                                             "AspectHeight",
                                             "PixelAspectRatio",
                                             "FilmWidth",
                                             "FilmHeight",
                                             "FilmSqueezeRatio",
                                             "FilmFormatIndex",
                                             "ApertureMode",
                                             "GateFit",
                                             "CameraFormat",
                                             "UseFrameColor",
                                             "FrameColor",
                                             "ShowName",
                                             "ShowInfoOnMoving",
                                             "ShowGrid",
                                             "ShowAzimut",
                                             "ShowTimeCode",
                                             "ShowAudio",
                                             "AudioColor",
                                             "NearPlane",
                                             "FarPlane",
                                             "ViewFrustum",
                                             "ViewFrustumNearFarPlane",
                                             "ViewFrustumBackPlaneMode",
                                             "BackPlaneDistance",
                                             "BackPlaneDistanceMode",
                                             "LockMode",
                                             "FitImage",
                                             "Crop",
                                             "Center",
                                             "KeepRatio",
                                             "BackgroundMode",
                                             "BackgroundAlphaTreshold",
                                             "ShowFrontPlate",
                                             "DisplaySafeArea",
                                             "DisplaySafeAreaOnRender",
                                             "SafeAreaDisplayStyle",
                                             "CameraProjectionType",
                                             "OrthoZoom",
                                             "UseRealTimeDOFAndAA",
                                             "UseDepthOfField",
                                             "FocusSource",
                                             "FocusAngle",
                                             "FocusDistance",
                                             "UseAntialiasing",
                                             "AntialiasingIntensity",
                                             "AntialiasingMethod",
                                             "UseAccumulationBuffer",
                                             "FrameSamplingCount",
                                             "FrameSamplingType"};

// The groups follow the order of the listing rather than the subject, which is why motion blur is
// declared here and not in DeclareRendering. Moving a line to a better-fitting group would change
// that order.
void DeclareView(const PropertySetup& setup, KFbxCamera& c) {
    // With the interest at the origin and Y up, the default camera stands 50 units from its
    // interest, on the negative side of the Z axis.
    setup.Declare(c.Position, "Position", DataType::kVector, {0.0, 0.0, -50.0}, kAnimatable);
    setup.Declare(c.UpVector, "UpVector", DataType::kVector, {0.0, 1.0, 0.0}, kAnimatable);
    setup.Declare(c.InterestPosition, "InterestPosition", DataType::kVector, {0.0, 0.0, 0.0}, kAnimatable);
    setup.Declare(c.Roll, "Roll", DataType::kRoll, 0.0, kAnimatable);
    setup.Declare(c.OpticalCenterX, "OpticalCenterX", DataType::kOpticalCenterX, 0.0, kAnimatable);
    setup.Declare(c.OpticalCenterY, "OpticalCenterY", DataType::kOpticalCenterY, 0.0, kAnimatable);
    setup.Declare(c.BackgroundColor, "BackgroundColor", DataType::kColor, {0.63, 0.63, 0.63}, kAnimatable);
    setup.Declare(c.TurnTable, "TurnTable", DataType::kNumber, 0.0, kAnimatable);
    setup.Declare(c.DisplayTurnTableIcon, "DisplayTurnTableIcon", DataType::kBool, false);
    setup.Declare(c.UseMotionBlur, "UseMotionBlur", DataType::kBool, false);
    setup.Declare(c.UseRealTimeMotionBlur, "UseRealTimeMotionBlur", DataType::kBool, true);
    // The declared name has spaces, unlike the member, and a search by name has to use this
    // spelling.
    setup.Declare(c.MotionBlurIntensity, "Motion Blur Intensity", DataType::kNumber, 1.0, kAnimatable);
}

// The order matters here for more than the listing. The film's aspect ratio is computed from the
// width and height, and the focal length from the film size and the aperture mode, all read back
// from the camera. Each of these must be declared before the line that uses it, or the result
// would rest on a property that isn't set up yet.
void DeclareOptics(const PropertySetup& setup, KFbxCamera& c) {
    // In this and the other enumerated properties the labels must match the enumeration item by
    // item, since the stored value is an index into them. A label inserted in the middle would
    // rename all the items after it.
    setup.Declare(c.AspectRatioMode, "AspectRatioMode", DataType::kEnum, CameraAspectMode::kWindowSize)
        .Items({"Window Size", "Fixed Ratio", "Fixed Resolution", "Fixed Width", "Fixed Height"});
    setup.Declare(c.AspectWidth, "AspectWidth", DataType::kNumber, 320.0);
    setup.Declare(c.AspectHeight, "AspectHeight", DataType::kNumber, 200.0);
    setup.Declare(c.PixelAspectRatio, "PixelAspectRatio", DataType::kNumber, 1.0).Limits(0.05, 20.0);
    setup.Declare(c.FilmOffset, "FilmOffset", DataType::kVector2, {0.0, 0.0});
    setup.Declare(c.FilmWidth, "FilmWidth", DataType::kNumber, 0.816);
    setup.Declare(c.FilmHeight, "FilmHeight", DataType::kNumber, 0.612);
    // Divides the two values declared just above, which by default gives 0.816 / 0.612 = 1.3333.
    setup.Declare(c.FilmAspectRatio, "FilmAspectRatio", DataType::kNumber,
                  c.GetFilmWidth() / c.GetFilmHeight());
    setup.Declare(c.FilmSqueezeRatio, "FilmSqueezeRatio", DataType::kNumber, 1.0);
    // The default film size and squeeze equal those of the 35mm TV Projection preset, yet the
    // format starts as custom. The first label, "Aperture Format", is the one that stands for
    // kCustom.
    setup.Declare(c.FilmFormatIndex, "FilmFormatIndex", DataType::kEnum, CameraApertureFormat::kCustom)
        .Items({"Aperture Format", "16mm Theatrical", "Super 16mm", "35mm Academy", "35mm TV Projection",
                "35mm Full Aperture", "35mm 185 Projection", "35mm Anamorphic", "70mm Projection",
                "VistaVision", "DynaVision", "IMax"});
    // The vertical mode makes ComputeFocalLength below work from the film's height. With another
    // default it would take the squeezed width, and the default focal length would change.
    setup.Declare(c.ApertureMode, "ApertureMode", DataType::kEnum, CameraApertureMode::kVertical)
        .Items({"Horizontal And Vertical", "Horizontal", "Vertical", "Focal Length"});
    setup.Declare(c.GateFit, "GateFit", DataType::kEnum, CameraGateFit::kNone)
        .Items({"No Fit", "Vertical Fit", "Horizontal Fit", "Fill Fit", "Overscan Fit", "Stretch Fit"});
    // The default angle has single precision, while the default focal length comes from the exact one.
    setup
        .Declare(c.FieldOfView, "FieldOfView", DataType::kFieldOfView,
                 static_cast<float>(kDefaultFieldOfView), kAnimatable)
        .Limits(1.0, 179.0);
    // The separate horizontal and vertical angles have a default of their own and aren't derived
    // from FieldOfView or the film size.
    setup.Declare(c.FieldOfViewX, "FieldOfViewX", DataType::kFieldOfViewX, kDefaultFieldOfViewXY, kAnimatable)
        .Limits(1.0, 179.0);
    setup.Declare(c.FieldOfViewY, "FieldOfViewY", DataType::kFieldOfViewY, kDefaultFieldOfViewXY, kAnimatable)
        .Limits(1.0, 179.0);
    // The film's height is 0.612 * 25.4 = 15.5448 mm and the tangent of half of 25.115 degrees is
    // about 0.2227, so the default is 15.5448 / 0.2227 * 0.5, about 34.9 mm. It is computed once,
    // here: setting the angle's property later doesn't update it.
    setup.Declare(c.FocalLength, "FocalLength", DataType::kNumber, c.ComputeFocalLength(kDefaultFieldOfView),
                  kAnimatable);
    // "128 x 128" keeps its place although SetFormat has no preset for it. Without the label,
    // "Full Screen" would slip from index 10 to 9 and no longer match kFullScreen.
    setup.Declare(c.CameraFormat, "CameraFormat", DataType::kEnum, CameraOutputFormat::kCustom)
        .Items({"Custom Format", "D1 NTSC", "NTSC", "PAL", "D1 PAL", "HD", "640 x 480", "320 x 200",
                "320 x 240", "128 x 128", "Full Screen"});
}

// None of these display settings is animatable, the two colours included.
void DeclareOverlays(const PropertySetup& setup, KFbxCamera& c) {
    setup.Declare(c.UseFrameColor, "UseFrameColor", DataType::kBool, false);
    setup.Declare(c.FrameColor, "FrameColor", DataType::kColor, {0.3, 0.3, 0.3});
    setup.Declare(c.ShowName, "ShowName", DataType::kBool, true);
    setup.Declare(c.ShowInfoOnMoving, "ShowInfoOnMoving", DataType::kBool, true);
    setup.Declare(c.ShowGrid, "ShowGrid", DataType::kBool, true);
    setup.Declare(c.ShowOpticalCenter, "ShowOpticalCenter", DataType::kBool, false);
    setup.Declare(c.ShowAzimut, "ShowAzimut", DataType::kBool, true);
    setup.Declare(c.ShowTimeCode, "ShowTimeCode", DataType::kBool, false);
    setup.Declare(c.ShowAudio, "ShowAudio", DataType::kBool, false);
    // Declared as a plain vector, whereas FrameColor has the colour type. Its three values are
    // still the components of a colour, here pure green.
    setup.Declare(c.AudioColor, "AudioColor", DataType::kVector3D, {0.0, 1.0, 0.0});
}

void DeclareFrustum(const PropertySetup& setup, KFbxCamera& c) {
    // These limits belong to the properties themselves and start at 0.0001, while SetNearPlane and
    // SetFarPlane clamp to 0.001. Keeping the near plane in front of the far one is left to those
    // setters. The defaults, 10 and 4000, already satisfy it.
    setup.Declare(c.NearPlane, "NearPlane", DataType::kNumber, 10.0).Limits(0.0001, 600000.0);
    setup.Declare(c.FarPlane, "FarPlane", DataType::kNumber, 4000.0).Limits(0.0001, 600000.0);
    setup.Declare(c.AutoComputeClipPanes, "AutoComputeClipPanes", DataType::kBool, false);
    setup.Declare(c.ViewFrustum, "ViewFrustum", DataType::kBool, true);
    setup.Declare(c.ViewFrustumNearFarPlane, "ViewFrustumNearFarPlane", DataType::kBool, false);
    // The default is the third label, "When Media", at index 2.
    setup
        .Declare(c.ViewFrustumBackPlaneMode, "ViewFrustumBackPlaneMode", DataType::kEnum,
                 CameraPlaneDisplay::kWhenMedia)
        .Items(kPlaneDisplayItems);
    setup.Declare(c.BackPlaneDistance, "BackPlaneDistance", DataType::kNumber, 100.0);
    setup
        .Declare(c.BackPlaneDistanceMode, "BackPlaneDistanceMode", DataType::kEnum,
                 CameraPlaneDistanceMode::kRelativeToInterest)
        .Items({"Relative To Interest", "Absolute From Camera"});
    setup.Declare(c.ViewCameraToLookAt, "ViewCameraToLookAt", DataType::kBool, true);
    setup.Declare(c.LockMode, "LockMode", DataType::kBool, false);
    setup.Declare(c.LockInterestNavigation, "LockInterestNavigation", DataType::kBool, false);
}

void DeclarePlates(const PropertySetup& setup, KFbxCamera& c) {
    // These four properties are the ones that the background placement mask reads and writes.
    // Their defaults, centred and with the ratio kept, make GetBackgroundPlacementOptions return 2
    // | 4 = 6.
    setup.Declare(c.FitImage, "FitImage", DataType::kBool, false);
    setup.Declare(c.Crop, "Crop", DataType::kBool, false);
    setup.Declare(c.Center, "Center", DataType::kBool, true);
    setup.Declare(c.KeepRatio, "KeepRatio", DataType::kBool, true);
    setup.Declare(c.BackgroundMode, "BackgroundMode", DataType::kEnum, CameraBackgroundMode::kBackground)
        .Items({"Background", "Foreground", "Background And Foreground"});
    // The spelling of the name is the key by which Copy finds the property, so it has to stay the
    // same as in kCopiedProperties.
    setup.Declare(c.BackgroundAlphaTreshold, "BackgroundAlphaTreshold", DataType::kNumber, 0.5);
    // The front plate has the same four switches with the same defaults, but the placement mask
    // doesn't cover them. They are set one by one through their properties.
    setup.Declare(c.FrontPlateFitImage, "FrontPlateFitImage", DataType::kBool, false);
    setup.Declare(c.FrontPlateCrop, "FrontPlateCrop", DataType::kBool, false);
    setup.Declare(c.FrontPlateCenter, "FrontPlateCenter", DataType::kBool, true);
    setup.Declare(c.FrontPlateKeepRatio, "FrontPlateKeepRatio", DataType::kBool, true);
    setup.Declare(c.ShowFrontPlate, "ShowFrontPlate", DataType::kBool, false);
    setup
        .Declare(c.ViewFrustumFrontPlaneMode, "ViewFrustumFrontPlaneMode", DataType::kEnum,
                 CameraPlaneDisplay::kWhenMedia)
        .Items(kPlaneDisplayItems);
    setup.Declare(c.FrontPlaneDistance, "FrontPlaneDistance", DataType::kNumber, 100.0);
    setup.Declare(c.ForegroundAlpha, "ForegroundAlpha", DataType::kNumber, 0.5);
}

// Holds the safe area, the magnifier and the projection, again grouped by their place in the
// listing. Only the magnifier's zoom and position are animatable, not the switch that turns it on.
void DeclareFraming(const PropertySetup& setup, KFbxCamera& c) {
    setup.Declare(c.DisplaySafeArea, "DisplaySafeArea", DataType::kBool, false);
    setup.Declare(c.DisplaySafeAreaOnRender, "DisplaySafeAreaOnRender", DataType::kBool, false);
    setup
        .Declare(c.SafeAreaDisplayStyle, "SafeAreaDisplayStyle", DataType::kEnum,
                 CameraSafeAreaStyle::kSquare)
        .Items({"Round", "Square"});
    setup.Declare(c.SafeAreaAspectRatio, "SafeAreaAspectRatio", DataType::kNumber, 1.33333333333333);
    setup.Declare(c.Use2DMagnifierZoom, "Use2DMagnifierZoom", DataType::kBool, false);
    // This name and the next two begin with a digit and contain spaces, so the members had to be
    // named differently.
    setup.Declare(c.Magnifier2DZoom, "2D Magnifier Zoom", DataType::kNumber, 100.0, kAnimatable);
    setup.Declare(c.Magnifier2DX, "2D Magnifier X", DataType::kNumber, 50.0, kAnimatable);
    setup.Declare(c.Magnifier2DY, "2D Magnifier Y", DataType::kNumber, 50.0, kAnimatable);
    setup
        .Declare(c.CameraProjectionType, "CameraProjectionType", DataType::kEnum,
                 CameraProjection::kPerspective)
        .Items({"Perspective", "Orthogonal"});
    setup.Declare(c.OrthoZoom, "OrthoZoom", DataType::kNumber, 1.0);
}

// Nothing in this group is animatable, not even the focus distance and angle.
void DeclareRendering(const PropertySetup& setup, KFbxCamera& c) {
    setup.Declare(c.UseRealTimeDOFAndAA, "UseRealTimeDOFAndAA", DataType::kBool, false);
    setup.Declare(c.UseDepthOfField, "UseDepthOfField", DataType::kBool, false);
    setup.Declare(c.FocusSource, "FocusSource", DataType::kEnum, CameraFocusSource::kCameraInterest)
        .Items({"Camera Interest", "Specific Distance"});
    setup.Declare(c.FocusAngle, "FocusAngle", DataType::kNumber, 3.5);
    setup.Declare(c.FocusDistance, "FocusDistance", DataType::kNumber, 200.0);
    setup.Declare(c.UseAntialiasing, "UseAntialiasing", DataType::kBool, false);
    setup.Declare(c.AntialiasingIntensity, "AntialiasingIntensity", DataType::kNumber, 0.77777);
    setup
        .Declare(c.AntialiasingMethod, "AntialiasingMethod", DataType::kEnum,
                 CameraAntialiasing::kOversampling)
        .Items({"Oversampling", "Hardware"});
    setup.Declare(c.UseAccumulationBuffer, "UseAccumulationBuffer", DataType::kBool, false);
    setup.Declare(c.FrameSamplingCount, "FrameSamplingCount", DataType::kInteger, 7);
    // The default is the second label, "Stochastic", at index 1.
    setup.Declare(c.FrameSamplingType, "FrameSamplingType", DataType::kEnum, CameraSampling::kStochastic)
        .Items({"Uniform", "Stochastic"});
}

}  // namespace

// Declares the camera's own properties before those of the base class, so the base's come last.
// Both get the same `force`, which Reset passes as true to bring back the defaults. The groups
// don't read each other's values, as DeclareOptics uses only what it has declared itself, but the
// order of the calls is still the order of the listing.
bool KFbxCamera::ConstructProperties(bool force) {
    const PropertySetup setup(*this, force);
    DeclareView(setup, *this);
    DeclareOptics(setup, *this);
    DeclareOverlays(setup, *this);
    DeclareFrustum(setup, *this);
    DeclarePlates(setup, *this);
    DeclareFraming(setup, *this);
    DeclareRendering(setup, *this);
    return KFbxNodeAttribute::ConstructProperties(force);
}

// Works on the stored values and not through the setters. A setter such as SetFilmWidth would make
// the aperture format custom, whereas here a named format arrives along with its sizes. Properties
// that aren't listed keep the values this camera already has. The object connected to
// "BackgroundObject" isn't carried over here either, as that property isn't in the list. Clone
// calls this for a full copy.
KFbxCamera& KFbxCamera::Copy(const KFbxCamera& other) {
    for (const char* name : kCopiedProperties) {
        RootProperty.FindChild(name).CopyValue(other.RootProperty.FindChild(name));
    }
    // The two names are plain members and not properties, so the loop above can't reach them.
    background_file_name_ = other.background_file_name_;
    background_texture_name_ = other.background_texture_name_;
    return *this;
}

}  // namespace zntkit
