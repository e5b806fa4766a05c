#pragma once

#include <cstdint>

#include "toolkit/scene/attributes/node_attribute.h"

namespace zntkit {

// The enumerations follow the items of the camera's properties. Files may store values outside them.

enum class CameraAspectMode { kWindowSize, kFixedRatio, kFixedResolution, kFixedWidth, kFixedHeight };

enum class CameraApertureFormat {
    kCustom,
    k16mmTheatrical,
    kSuper16mm,
    k35mmAcademy,
    k35mmTvProjection,
    k35mmFullAperture,
    k35mm185Projection,
    k35mmAnamorphic,
    k70mmProjection,
    kVistaVision,
    kDynaVision,
    kImax,
};

enum class CameraOutputFormat {
    kCustom,
    kD1Ntsc,
    kNtsc,
    kPal,
    kD1Pal,
    kHd,
    k640x480,
    k320x200,
    k320x240,
    k128x128,
    kFullScreen,
};

enum class CameraApertureMode { kHorizontalAndVertical, kHorizontal, kVertical, kFocalLength };
enum class CameraGateFit { kNone, kVertical, kHorizontal, kFill, kOverscan, kStretch };
enum class CameraPlaneDisplay { kDisabled, kAlways, kWhenMedia };
enum class CameraPlaneDistanceMode { kRelativeToInterest, kAbsoluteFromCamera };
enum class CameraBackgroundMode { kBackground, kForeground, kBackgroundAndForeground };
enum class CameraSafeAreaStyle { kRound, kSquare };
enum class CameraProjection { kPerspective, kOrthogonal };
enum class CameraFocusSource { kCameraInterest, kSpecificDistance };
enum class CameraAntialiasing { kOversampling, kHardware };
enum class CameraSampling { kUniform, kStochastic };

// The bits of KFbxCamera's background placement options.
struct BackgroundPlacement {
    enum : std::uint32_t { kFit = 1 << 0, kCenter = 1 << 1, kKeepRatio = 1 << 2, kCrop = 1 << 3 };
};

// Film sizes are in inches, focal lengths in millimetres and angles in degrees. The setters keep properties
// that depend on each other consistent; setting a property directly doesn't.
class KFbxCamera : public KFbxNodeAttribute {
    ZNT_OBJECT(KFbxCamera)

    // Placement
    TypedProperty<KFbxDouble3> Position, UpVector, InterestPosition;
    TypedProperty<double> Roll, OpticalCenterX, OpticalCenterY, TurnTable;
    TypedProperty<bool> LockMode, LockInterestNavigation;

    // Output format
    TypedProperty<CameraOutputFormat> CameraFormat;
    TypedProperty<CameraAspectMode> AspectRatioMode;
    TypedProperty<double> AspectWidth, AspectHeight, PixelAspectRatio;

    // Film back and lens
    TypedProperty<KFbxDouble2> FilmOffset;
    TypedProperty<double> FilmWidth, FilmHeight, FilmAspectRatio, FilmSqueezeRatio;
    TypedProperty<CameraApertureFormat> FilmFormatIndex;
    TypedProperty<CameraApertureMode> ApertureMode;
    TypedProperty<CameraGateFit> GateFit;
    TypedProperty<double> FieldOfView, FieldOfViewX, FieldOfViewY, FocalLength;
    TypedProperty<CameraProjection> CameraProjectionType;
    TypedProperty<double> OrthoZoom, NearPlane, FarPlane;
    TypedProperty<bool> AutoComputeClipPanes;

    // Viewport overlays
    TypedProperty<KFbxDouble3> BackgroundColor, FrameColor, AudioColor;
    TypedProperty<bool> DisplayTurnTableIcon, UseFrameColor, ShowName, ShowInfoOnMoving, ShowGrid;
    TypedProperty<bool> ShowOpticalCenter, ShowAzimut, ShowTimeCode, ShowAudio;
    TypedProperty<bool> ViewFrustum, ViewFrustumNearFarPlane, ViewCameraToLookAt;
    TypedProperty<bool> DisplaySafeArea, DisplaySafeAreaOnRender;
    TypedProperty<CameraSafeAreaStyle> SafeAreaDisplayStyle;
    TypedProperty<double> SafeAreaAspectRatio;
    TypedProperty<bool> Use2DMagnifierZoom;
    TypedProperty<double> Magnifier2DZoom, Magnifier2DX, Magnifier2DY;

    // Back and front plates
    TypedProperty<CameraPlaneDisplay> ViewFrustumBackPlaneMode, ViewFrustumFrontPlaneMode;
    TypedProperty<CameraPlaneDistanceMode> BackPlaneDistanceMode;
    TypedProperty<CameraBackgroundMode> BackgroundMode;
    TypedProperty<double> BackPlaneDistance, BackgroundAlphaTreshold, FrontPlaneDistance, ForegroundAlpha;
    TypedProperty<bool> FitImage, Crop, Center, KeepRatio;
    TypedProperty<bool> FrontPlateFitImage, FrontPlateCrop, FrontPlateCenter, FrontPlateKeepRatio,
        ShowFrontPlate;

    // Rendering
    TypedProperty<bool> UseMotionBlur, UseRealTimeMotionBlur, UseRealTimeDOFAndAA, UseDepthOfField;
    TypedProperty<bool> UseAntialiasing, UseAccumulationBuffer;
    TypedProperty<double> MotionBlurIntensity, FocusAngle, FocusDistance, AntialiasingIntensity;
    TypedProperty<CameraFocusSource> FocusSource;
    TypedProperty<CameraAntialiasing> AntialiasingMethod;
    TypedProperty<int> FrameSamplingCount;
    TypedProperty<CameraSampling> FrameSamplingType;

    // Each is clamped to [0.001, 600000] and pushes the other plane along rather than cross it.
    void SetNearPlane(double distance);
    void SetFarPlane(double distance);
    double GetNearPlane() const { return NearPlane.Get(); }
    double GetFarPlane() const { return FarPlane.Get(); }

    // Each is at least 0.0001; a change makes the aperture format custom.
    void SetFilmWidth(double width) { SetFilmValue(FilmWidth, width); }
    void SetFilmHeight(double height) { SetFilmValue(FilmHeight, height); }
    void SetFilmSqueezeRatio(double ratio) { SetFilmValue(FilmSqueezeRatio, ratio); }
    double GetFilmWidth() const { return FilmWidth.Get(); }
    double GetFilmHeight() const { return FilmHeight.Get(); }
    double GetFilmSqueezeRatio() const { return FilmSqueezeRatio.Get(); }
    // A named format sets the three values above; anything else counts as custom.
    void SetApertureFormat(CameraApertureFormat format);
    CameraApertureFormat GetApertureFormat() const { return FilmFormatIndex.Get(); }
    void SetApertureMode(CameraApertureMode mode) { ApertureMode.Set(mode); }
    CameraApertureMode GetApertureMode() const { return ApertureMode.Get(); }

    // Across the film's height in the vertical aperture mode, else across its squeezed width. 0 gives 0.
    double ComputeFieldOfView(double focal_length) const;
    double ComputeFocalLength(double field_of_view) const;

    // A named format sets the resolution and the pixel ratio. 128 x 128 has no preset and counts as custom.
    void SetFormat(CameraOutputFormat format);
    CameraOutputFormat GetFormat() const { return CameraFormat.Get(); }
    // The mode says which of the two sizes is in pixels and which a ratio. Makes the format custom.
    void SetAspect(CameraAspectMode mode, double width, double height);
    // A change makes the format custom.
    void SetPixelRatio(double ratio);
    double GetPixelRatio() const { return PixelAspectRatio.Get(); }
    // A size of 0 counts as 1.
    static double ComputePixelRatio(std::uint32_t width, std::uint32_t height, double screen_ratio);

    // A mask of BackgroundPlacement bits.
    void SetBackgroundPlacementOptions(std::uint32_t options);
    std::uint32_t GetBackgroundPlacementOptions() const;
    // The medium as the model file names it, and the file that holds it. The getters answer null for no name.
    void SetBackgroundFileName(TextView name) { background_file_name_ = name; }
    const char* GetBackgroundFileName() const;
    void SetBackgroundTextureName(TextView name) { background_texture_name_ = name; }
    const char* GetBackgroundTextureName() const;
    // Connects the texture or video to the reference property "BackgroundObject", which is made on first use.
    void SetBackgroundObject(KFbxObject* object);

    // Every property back to its default.
    void Reset() { ConstructProperties(true); }
    // Copies the two background names and most settings, but not the lens (field of view, focal length), the
    // film's offset and aspect ratio, the takes or the colour.
    KFbxCamera& Copy(const KFbxCamera& other);
    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;

    AttributeType GetAttributeType() const override { return AttributeType::kCamera; }
    KString GetTypeName() const override { return "Camera"; }
    KStringList GetTypeFlags() const override { return {"Camera"}; }

protected:
    bool ConstructProperties(bool force) override;

private:
    void SetFilmValue(const TypedProperty<double>& property, double value);
    double GetApertureInMillimeters() const;

    KString background_file_name_;
    KString background_texture_name_;
};

}  // namespace zntkit
