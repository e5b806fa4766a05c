/*
 * Fills a camera from the named fields of a legacy block. ReadLegacyCameraFields reads the version
 * once and passes it to the steps whose fields depend on it, then runs through two tables that
 * pair a field name with a camera property. The steps write straight into the camera and share the
 * file's current block as their source. Where a field is missing, the fallback written beside its
 * name is used, so most properties are overwritten even if the block doesn't mention them.
 */
#include "toolkit/readers/fbx/v5/camera.h"

#include "toolkit/readers/fbx/common/values.h"
#include "toolkit/scene/attributes/camera.h"

namespace zntkit::fbx5 {
namespace {

using Camera = KFbxCamera;

// The versions are compared with >=, so each constant is the first version that counts as new: 117
// reads "AspectW" as a double, 116 still as an integer.
constexpr int kFirstCameraWithRealAspect = 117;
constexpr int kFirstCameraWithMedia = 200;
constexpr int kFirstCameraWithFocalLength = 210;

constexpr fbx::Word<CameraOutputFormat> kOutputFormats[] = {
    {"D1 NTSC", CameraOutputFormat::kD1Ntsc},  {"NTSC", CameraOutputFormat::kNtsc},
    {"PAL", CameraOutputFormat::kPal},         {"D1 PAL", CameraOutputFormat::kD1Pal},
    {"HD", CameraOutputFormat::kHd},           {"640x480", CameraOutputFormat::k640x480},
    {"320x200", CameraOutputFormat::k320x200}, {"320x240", CameraOutputFormat::k320x240},
    {"128x128", CameraOutputFormat::k128x128}, {"Full Screen", CameraOutputFormat::kFullScreen},
};

// Two entries give k35mmTvProjection, so a format can't be turned back into one name with this
// table. ReadFilmBack removes a namespace prefix before it searches here, so the entries are bare
// names.
constexpr fbx::Word<CameraApertureFormat> kApertureFormats[] = {
    {"", CameraApertureFormat::k35mmTvProjection},
    {"16mm Theatrical", CameraApertureFormat::k16mmTheatrical},
    {"Super 16mm", CameraApertureFormat::kSuper16mm},
    {"35mm Academy", CameraApertureFormat::k35mmAcademy},
    {"35mm TV Projection", CameraApertureFormat::k35mmTvProjection},
    {"35mm Full Aperture", CameraApertureFormat::k35mmFullAperture},
    {"35mm 1.85 Projection", CameraApertureFormat::k35mm185Projection},
    {"35mm Anamorphic", CameraApertureFormat::k35mmAnamorphic},
    {"70mm Projection", CameraApertureFormat::k70mmProjection},
    {"VistaVision", CameraApertureFormat::kVistaVision},
    {"Dynavision", CameraApertureFormat::kDynaVision},
    {"Imax", CameraApertureFormat::kImax},
};

// The member pointer lets one loop set unrelated properties. absent is written when the field is
// missing, which replaces whatever the camera held before.
struct SwitchField {
    const char* name;
    TypedProperty<bool> Camera::*property;
    bool absent;
};

// The names are matched against the file's text, so a spelling such as "ShowAzimut" has to stay or
// the field would no longer be found.
constexpr SwitchField kSwitchFields[] = {
    {"CameraLock", &Camera::LockMode, false},
    {"ForegroundTransparent", &Camera::ShowFrontPlate, true},
    {"ViewLookAt", &Camera::ViewCameraToLookAt, true},
    {"ViewFrustum", &Camera::ViewFrustumNearFarPlane, false},
    {"ShowGrid", &Camera::ShowGrid, true},
    {"ShowAzimut", &Camera::ShowAzimut, true},
    {"ShowName", &Camera::ShowName, true},
    {"ShowTimeCode", &Camera::ShowTimeCode, false},
    {"DisplaySafeArea", &Camera::DisplaySafeArea, false},
    {"DisplaySafeAreaOnRender", &Camera::DisplaySafeAreaOnRender, false},
    {"UseFrameColor", &Camera::UseFrameColor, false},
};

struct NumberField {
    const char* name;
    TypedProperty<double> Camera::*property;
    std::optional<double> absent{};  // without one, the property stays as it is
};

// A missing "BackgroundTreshold" sets 0.5, while a missing "TurnTable", which has no fallback
// here, keeps the camera's own value.
constexpr NumberField kNumberFields[] = {
    {"Roll", &Camera::Roll, 0.0},
    {"FieldOfViewXProperty", &Camera::FieldOfViewX},
    {"FieldOfViewYProperty", &Camera::FieldOfViewY},
    {"OpticalCenterXProperty", &Camera::OpticalCenterX},
    {"OpticalCenterYProperty", &Camera::OpticalCenterY},
    {"TurnTable", &Camera::TurnTable},
    {"BackgroundTreshold", &Camera::BackgroundAlphaTreshold, 0.5},
    {"ViewFrustumPlaneDistance", &Camera::BackPlaneDistance, 100.0},
};

// Enum is deduced from the property. A caller that gives no fallback gets the enumerator whose
// value is 0.
template <class Enum>
void ReadChoice(KFbx& file, std::string_view name, const TypedProperty<Enum>& property, Enum absent = {}) {
    property.Set(static_cast<Enum>(file.FieldReadNamedInt(name, static_cast<int>(absent))));
}

// Each step may override those before it.
void ReadOutputFormat(KFbx& file, Camera& camera, int version) {
    // Older versions store the size as integers. Both branches end up as double, so SetAspect is
    // called the same way for either.
    const auto read_size = [&](std::string_view name) -> double {
        return version >= kFirstCameraWithRealAspect ? file.FieldReadNamedDouble(name)
                                                     : file.FieldReadNamedInt(name);
    };
    camera.SetAspect(static_cast<CameraAspectMode>(file.FieldReadNamedInt("AspectType")),
                     read_size("AspectW"), read_size("AspectH"));
    camera.SetPixelRatio(file.FieldReadNamedDouble("PixelRatio", 1.0));
    // A name that isn't in kOutputFormats selects kCustom; the camera's former format is not kept.
    camera.SetFormat(fbx::FindWord(kOutputFormats, file.FieldReadNamedString("FormatName"))
                         .value_or(CameraOutputFormat::kCustom));
}

void ReadFilmBack(KFbx& file, Camera& camera) {
    ReadChoice(file, "ApertureMode", camera.ApertureMode);
    // The two numbers are told apart by position alone, width before height. Without the field the
    // film size stays as it was.
    if (const FieldScope aperture{file, "CameraAperture"}) {
        camera.SetFilmWidth(file.FieldReadDouble());
        camera.SetFilmHeight(file.FieldReadDouble());
    }
    camera.SetFilmSqueezeRatio(file.FieldReadNamedDouble("SqueezeRatio"));
    const KString format = KFbxRemoveNameSpacePrefix(file.FieldReadNamedString("ApertureFormat"));
    camera.SetApertureFormat(fbx::FindWord(kApertureFormats, format).value_or(CameraApertureFormat::kCustom));
}

// The lens comes as a focal length or as an angle, depending on the version, and only the matching
// property is set here. Version 210 without a "FocalLength" gets 35.0; version 209 puts "Aperture"
// into FieldOfView and leaves FocalLength alone.
void ReadLens(KFbx& file, Camera& camera, int version) {
    ReadChoice(file, "Type", camera.CameraProjectionType);
    camera.SetNearPlane(file.FieldReadNamedDouble("NearPlane", 10.0));
    camera.SetFarPlane(file.FieldReadNamedDouble("FarPlane", 4000.0));
    if (version >= kFirstCameraWithFocalLength) {
        camera.FocalLength.Set(file.FieldReadNamedDouble("FocalLength", 35.0));
    } else {
        camera.FieldOfView.Set(file.FieldReadNamedDouble("Aperture"));
    }
}

void ReadBackground(KFbx& file, Camera& camera, int version) {
    if (version >= kFirstCameraWithMedia) {
        // "Media" is treated as the name of a clip. ReadMediaSection later looks it up among the
        // clips and, on a match, stores the clip's path as the background texture name.
        camera.SetBackgroundFileName(file.FieldReadNamedString("Media"));
    } else {
        // "BackgroundTexture" is an argument of the outer read, so it is read first, but it serves
        // only when "VideoClipTexture" is missing.
        camera.SetBackgroundTextureName(
            file.FieldReadNamedString("VideoClipTexture", file.FieldReadNamedString("BackgroundTexture")));
    }
    ReadChoice(file, "ViewFrustumPlane", camera.ViewFrustumBackPlaneMode, CameraPlaneDisplay::kWhenMedia);
    ReadChoice(file, "ViewFrustumPlaneDistanceMode", camera.BackPlaneDistanceMode);
    ReadChoice(file, "BackgroundMode", camera.BackgroundMode);
    // The options are a set of bits, so the fallback joins two of them: centred, with the ratio
    // kept.
    camera.SetBackgroundPlacementOptions(static_cast<std::uint32_t>(file.FieldReadNamedInt(
        "DisplayMode", BackgroundPlacement::kCenter | BackgroundPlacement::kKeepRatio)));
    camera.BackgroundColor.Set(fbx::ReadNamedDouble3(file, "BackGroundColor").value_or(KFbxDouble3{}));
}

void ReadRendering(KFbx& file, Camera& camera) {
    const FieldBlock block{file, "CameraAndLens"};
    // Without the block, the depth of field, antialiasing and sampling properties all keep their
    // values, including the one that has a fallback below.
    if (!block) return;
    // Values inside a field are read by position, so these four reads must stay in this order:
    // switch, source, angle, distance.
    if (const FieldScope field{file, "DepthOfField"}) {
        camera.UseDepthOfField.Set(file.FieldReadInt() != 0);
        camera.FocusSource.Set(static_cast<CameraFocusSource>(file.FieldReadInt()));
        camera.FocusAngle.Set(file.FieldReadDouble());
        camera.FocusDistance.Set(file.FieldReadDouble());
    }
    if (const FieldScope field{file, "Antialiasing"}) {
        // The result is dropped, but the read must stay, because it moves past the first value.
        // Without it, the switch would be taken for the method and the method for the intensity.
        file.FieldReadInt();  // a switch that "UseOverSamplingTime" overrules
        camera.AntialiasingMethod.Set(static_cast<CameraAntialiasing>(file.FieldReadInt()));
        camera.AntialiasingIntensity.Set(file.FieldReadDouble());
    }
    if (const FieldScope field{file, "OverSampling"}) {
        camera.FrameSamplingCount.Set(file.FieldReadInt());
        camera.FrameSamplingType.Set(static_cast<CameraSampling>(file.FieldReadInt()));
        camera.UseAccumulationBuffer.Set(file.FieldReadInt() != 0);
    }
    // The two settings are opposites: "UseOverSamplingTime" true gives false here. A missing field
    // counts as true, so the real-time mode is then off.
    camera.UseRealTimeDOFAndAA.Set(!fbx::ReadNamedBool(file, "UseOverSamplingTime", true));
}

}  // namespace

void ReadLegacyCameraFields(KFbx& file, Camera& camera) {
    // Read once and passed down, so the steps go by the same field even where a block holds more
    // than one "Version".
    const int version = file.FieldReadNamedInt("Version");
    ReadOutputFormat(file, camera, version);
    ReadFilmBack(file, camera);
    ReadLens(file, camera, version);
    ReadBackground(file, camera, version);
    ReadRendering(file, camera);
    for (const auto& [name, property, absent] : kSwitchFields) {
        (camera.*property).Set(fbx::ReadNamedBool(file, name, absent));
    }
    // For an entry without a fallback, the property's current value becomes the fallback: a
    // TurnTable of 5.0 is simply written back as 5.0 when the field is missing.
    for (const auto& [name, property, absent] : kNumberFields) {
        (camera.*property).Set(file.FieldReadNamedDouble(name, absent.value_or((camera.*property).Get())));
    }
    ReadChoice(file, "SafeAreaStyle", camera.SafeAreaDisplayStyle, CameraSafeAreaStyle::kSquare);
    camera.FrameColor.Set(fbx::ReadNamedDouble3(file, "FrameColor").value_or(KFbxDouble3{0.3, 0.3, 0.3}));
}

}  // namespace zntkit::fbx5
