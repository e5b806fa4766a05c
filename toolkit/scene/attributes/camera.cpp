/*
 * Keeps the camera's dependent properties in agreement when they are changed through its methods.
 * Named film and output formats are looked up in tables and written out as sizes and ratios, while
 * a change to one of those values turns the format back to custom. The setters therefore call each
 * other in a fixed order, with the format's name written last where it has to survive. Conversions
 * between focal length and angle read the film size and aperture mode as they stand at the time of
 * the call.
 */
#include "toolkit/scene/attributes/camera.h"

#include <algorithm>
#include <cmath>

#include "toolkit/core/math/rotation.h"

namespace zntkit {
namespace {

constexpr double kMillimetersPerInch = 25.4;
constexpr double kMinPlaneDistance = 0.001;
constexpr double kMaxPlaneDistance = 600000.0;
constexpr double kMinFilmValue = 0.0001;
constexpr double kMinAspectRatio = 0.001;
constexpr double kMinAspectPixels = 1.0;

struct FilmPreset {
    CameraApertureFormat format;
    double width;
    double height;
    double squeeze;
};

// Sizes are in inches. There is no row for kCustom, which is how SetApertureFormat knows to leave
// the film's size alone.
constexpr FilmPreset kFilmPresets[] = {
    {CameraApertureFormat::k16mmTheatrical, 0.404, 0.295, 1.0},
    {CameraApertureFormat::kSuper16mm, 0.493, 0.292, 1.0},
    {CameraApertureFormat::k35mmAcademy, 0.864, 0.63, 1.0},
    {CameraApertureFormat::k35mmTvProjection, 0.816, 0.612, 1.0},
    {CameraApertureFormat::k35mmFullAperture, 0.98, 0.735, 1.0},
    {CameraApertureFormat::k35mm185Projection, 0.825, 0.446, 1.0},
    {CameraApertureFormat::k35mmAnamorphic, 0.864, 0.732, 2.0},
    {CameraApertureFormat::k70mmProjection, 2.066, 0.906, 1.0},
    {CameraApertureFormat::kVistaVision, 1.485, 0.991, 1.0},
    {CameraApertureFormat::kDynaVision, 2.08, 1.48, 1.0},
    {CameraApertureFormat::kImax, 2.772, 2.072, 1.0},
};

// The pixel ratio isn't stored here but follows from the resolution and the shape of the whole
// screen.
struct OutputPreset {
    CameraOutputFormat format;
    std::uint32_t width;
    std::uint32_t height;
    double screen_ratio;
};

// Files store pixel ratios that were computed from these rounded values.
constexpr double kStandardScreen = 1.3333333333;
constexpr double kWideScreen = 1.7777777777;

constexpr OutputPreset kOutputPresets[] = {
    {CameraOutputFormat::kD1Ntsc, 720, 486, kStandardScreen},
    {CameraOutputFormat::kNtsc, 640, 480, kStandardScreen},
    {CameraOutputFormat::kPal, 570, 486, kStandardScreen},
    {CameraOutputFormat::kD1Pal, 720, 576, kStandardScreen},
    {CameraOutputFormat::kHd, 1920, 1080, kWideScreen},
    {CameraOutputFormat::k640x480, 640, 480, kStandardScreen},
    {CameraOutputFormat::k320x200, 320, 200, kStandardScreen},
    {CameraOutputFormat::k320x240, 320, 240, kStandardScreen},
    {CameraOutputFormat::kFullScreen, 1280, 1024, kStandardScreen},
};

struct PlacementOption {
    std::uint32_t bit;
    TypedProperty<bool> KFbxCamera::*property;
};

// Setting and reading the mask both go through this table, so a bit can't mean different
// properties in the two directions.
constexpr PlacementOption kPlacementOptions[] = {
    {BackgroundPlacement::kFit, &KFbxCamera::FitImage},
    {BackgroundPlacement::kCenter, &KFbxCamera::Center},
    {BackgroundPlacement::kKeepRatio, &KFbxCamera::KeepRatio},
    {BackgroundPlacement::kCrop, &KFbxCamera::Crop},
};

// Null for a format without a row, which covers the custom one and values outside the enumeration.
template <class Preset, std::size_t kCount, class Format>
const Preset* FindPreset(const Preset (&presets)[kCount], Format format) {
    for (const Preset& preset : presets) {
        if (preset.format == format) return &preset;
    }
    return nullptr;
}

// Unlike std::max, also replaces a NaN.
double AtLeast(double minimum, double value) {
    return value > minimum ? value : minimum;
}

const char* NullIfEmpty(const KString& text) {
    return text.IsEmpty() ? nullptr : text.CStr();
}

}  // namespace

// Pushes the far plane out if need be: with planes at 10 and 4000, a near distance of 5000 puts
// both at 5000. The distance is clamped first, so the far plane receives a value within the range
// too.
void KFbxCamera::SetNearPlane(double distance) {
    distance = std::clamp(distance, kMinPlaneDistance, kMaxPlaneDistance);
    NearPlane.Set(distance);
    FarPlane.Set(std::max(FarPlane.Get(), distance));
}

// The mirror image of SetNearPlane: with the near plane at 10, a far distance of 5 pulls both to
// 5.
void KFbxCamera::SetFarPlane(double distance) {
    distance = std::clamp(distance, kMinPlaneDistance, kMaxPlaneDistance);
    FarPlane.Set(distance);
    NearPlane.Set(std::min(NearPlane.Get(), distance));
}

void KFbxCamera::SetFilmValue(const TypedProperty<double>& property, double value) {
    // Storing the same value again must not cost the camera its named format.
    if (value == property.Get()) return;
    property.Set(AtLeast(kMinFilmValue, value));
    // Besides marking the format custom, this recomputes the film's aspect ratio from the new
    // size, so it has to follow the store.
    SetApertureFormat(CameraApertureFormat::kCustom);
}

void KFbxCamera::SetApertureFormat(CameraApertureFormat format) {
    const FilmPreset* preset = FindPreset(kFilmPresets, format);
    FilmFormatIndex.Set(preset ? format : CameraApertureFormat::kCustom);
    if (preset) {
        FilmWidth.Set(preset->width);
        FilmHeight.Set(preset->height);
        FilmSqueezeRatio.Set(preset->squeeze);
    }
    // Done for custom formats too, from the size already there. The squeeze isn't included: 35mm
    // Anamorphic gives 0.864 / 0.732, about 1.18.
    FilmAspectRatio.Set(FilmWidth.Get() / FilmHeight.Get());
}

double KFbxCamera::GetApertureInMillimeters() const {
    if (GetApertureMode() == CameraApertureMode::kVertical) return GetFilmHeight() * kMillimetersPerInch;
    // Only the width is squeezed. For 35mm Anamorphic this is 0.864 * 25.4 * 2 = 43.89 mm.
    return GetFilmWidth() * kMillimetersPerInch * GetFilmSqueezeRatio();
}

double KFbxCamera::ComputeFieldOfView(double focal_length) const {
    if (focal_length == 0.0) return 0.0;
    // Half the aperture over the focal length is the tangent of half the angle. A film height of
    // 0.612 inches is 15.54 mm, so in vertical mode a focal length of 15.54 mm gives 2 *
    // atan(0.5), about 53.13 degrees.
    return 2.0 * std::atan(GetApertureInMillimeters() / focal_length * 0.5) * kRadiansToDegrees;
}

double KFbxCamera::ComputeFocalLength(double field_of_view) const {
    if (field_of_view == 0.0) return 0.0;
    // The inverse of ComputeFieldOfView under the same film size and aperture mode.
    return GetApertureInMillimeters() / std::tan(field_of_view * kDegreesToRadians * 0.5) * 0.5;
}

void KFbxCamera::SetFormat(CameraOutputFormat format) {
    const OutputPreset* preset = FindPreset(kOutputPresets, format);
    if (!preset) {
        CameraFormat.Set(CameraOutputFormat::kCustom);
        return;
    }

    // Read before SetAspect overwrites it with the fixed resolution.
    const CameraAspectMode mode = AspectRatioMode.Get();
    const double width = preset->width;
    const double height = preset->height;
    SetAspect(CameraAspectMode::kFixedResolution, width, height);
    SetPixelRatio(ComputePixelRatio(preset->width, preset->height, preset->screen_ratio));
    // SetAspect and SetPixelRatio may both reset the format to custom, so the name is stored after
    // them.
    CameraFormat.Set(format);

    // A camera that kept a ratio goes on doing so.
    switch (mode) {
        case CameraAspectMode::kFixedRatio:
            // Width over height counts pixels, and the pixel ratio turns that into the shape of
            // the picture. D1 NTSC has 720 / 486 = 1.4815 and a pixel ratio of 0.9, which gives
            // 1.3333.
            AspectWidth.Set(width / height * GetPixelRatio());
            AspectHeight.Set(1.0);
            break;
        // The other size stays in pixels as SetAspect stored it: HD keeps a width of 1920 and gets
        // a height of 0.5625.
        case CameraAspectMode::kFixedWidth: AspectHeight.Set(height / width); break;
        case CameraAspectMode::kFixedHeight: AspectWidth.Set(width / height); break;
        // A camera that followed the window's size keeps the fixed resolution set above.
        default: return;
    }
    AspectRatioMode.Set(mode);
}

void KFbxCamera::SetAspect(CameraAspectMode mode, double width, double height) {
    const auto store = [this](double aspect_width, double aspect_height) {
        AspectWidth.Set(aspect_width);
        AspectHeight.Set(aspect_height);
    };
    switch (mode) {
        case CameraAspectMode::kWindowSize: store(width, height); break;
        // The ratio is held as width to 1, so the height passed in is ignored.
        case CameraAspectMode::kFixedRatio: store(AtLeast(kMinAspectRatio, width), 1.0); break;
        case CameraAspectMode::kFixedResolution:
            store(AtLeast(kMinAspectPixels, width), AtLeast(kMinAspectPixels, height));
            break;
        case CameraAspectMode::kFixedWidth:
            store(AtLeast(kMinAspectPixels, width), AtLeast(kMinAspectRatio, height));
            break;
        case CameraAspectMode::kFixedHeight:
            store(AtLeast(kMinAspectRatio, width), AtLeast(kMinAspectPixels, height));
            break;
    }
    // A caller that wants a named format must set it after this call, as SetFormat does.
    CameraFormat.Set(CameraOutputFormat::kCustom);
    AspectRatioMode.Set(mode);
}

void KFbxCamera::SetPixelRatio(double ratio) {
    if (ratio == GetPixelRatio()) return;
    PixelAspectRatio.Set(ratio);
    CameraFormat.Set(CameraOutputFormat::kCustom);
}

double KFbxCamera::ComputePixelRatio(std::uint32_t width, std::uint32_t height, double screen_ratio) {
    // The sizes become doubles before they are divided. For 720 x 576 this is 1.3333 / 1.25, about
    // 1.0667.
    return screen_ratio / (AtLeast(1.0, width) / AtLeast(1.0, height));
}

// Writes all four properties, so a bit that is missing from the mask switches its property off.
// Other bits are ignored.
void KFbxCamera::SetBackgroundPlacementOptions(std::uint32_t options) {
    for (const auto& [bit, property] : kPlacementOptions) {
        (this->*property).Set((options & bit) != 0);
    }
}

std::uint32_t KFbxCamera::GetBackgroundPlacementOptions() const {
    std::uint32_t options = 0;
    for (const auto& [bit, property] : kPlacementOptions) {
        if ((this->*property).Get()) options |= bit;
    }
    return options;
}

const char* KFbxCamera::GetBackgroundFileName() const {
    return NullIfEmpty(background_file_name_);
}

const char* KFbxCamera::GetBackgroundTextureName() const {
    return NullIfEmpty(background_texture_name_);
}

void KFbxCamera::SetBackgroundObject(KFbxObject* object) {
    if (!object) return;
    const auto reference = KFbxPropertyHandle::Create(RootProperty, "BackgroundObject", DataType::kObject);
    // The check keeps a second call with the same object from connecting it twice.
    if (!reference.IsConnectedSrcObject(object)) reference.ConnectSrcObject(object);
}

KFbxObject* KFbxCamera::Clone(KFbxObject* container, CloneType type) const {
    return CloneObject(*this, container, type, [&](KFbxCamera& clone) {
        // For other clone types the callback leaves the new camera as CloneObject made it.
        if (type == CloneType::kCopy) clone.Copy(*this);
    });
}

}  // namespace zntkit
