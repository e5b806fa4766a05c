/*
 * Imports Collada cameras and lights as node attributes, stored in the context under the id of
 * their library entry. The common technique is read first and the vendor profile after it, so the
 * profile can add film and intensity values to an attribute that already exists. Parameters with a
 * sid are also registered as animation targets, which is how animation channels find them later.
 * Ambient lights produce no attribute of their own but add to the scene's ambient colour.
 */
#include "toolkit/readers/collada/cameras_and_lights.h"

#include <bit>
#include <cmath>
#include <utility>

#include "toolkit/readers/collada/dom.h"
#include "toolkit/readers/collada/scanners.h"
#include "toolkit/scene/document/scene.h"

namespace zntkit::collada {
namespace {

// The float literal is slightly below 2.54, so quotients come out slightly high. This keeps the
// rounding down in ToFilmInches from losing a step on sizes that are a whole number of steps.
constexpr double kCentimetersPerInch = 2.54f;
constexpr double kFilmStepsPerInch = 100000.0;
constexpr double kVendorFocusDistance = 5.0;
constexpr double kFullIntensity = 100.0;

void AddParameterTarget(Context& context, std::string_view owner_id, XmlNode parameter) {
    if (!parameter.AttributeOr("sid").empty()) context.AddAnimationTarget(owner_id, parameter);
}

// Cameras

// What takes effect only once all parameters of a projection are known.
struct Frustum {
    double x_fov = -1.0;
    double y_fov = -1.0;
    double width = 0.0;
    double height = 0.0;
};

// False for an unknown parameter.
bool ReadProjectionParameter(std::string_view name, double value, Frustum& frustum, KFbxCamera& camera) {
    if (name == "xfov") {
        frustum.x_fov = value;
    } else if (name == "yfov") {
        frustum.y_fov = value;
    } else if (name == "znear") {
        camera.SetNearPlane(value);
    } else if (name == "zfar") {
        camera.SetFarPlane(value);
    } else if (name == "xmag" || name == "ymag") {
        // Both magnifications go to the one zoom property, so if a file has both, the later one
        // stays.
        camera.OrthoZoom.Set(value);
    } else if (name == "aspect_ratio") {
        const double width = camera.AspectWidth.Get();
        // Keeps the width and derives the height: a width of 320 and a ratio of 1.6 give 320 / 1.6
        // = 200. A ratio of 0 is skipped, as it cannot be divided by.
        if (value != 0.0) camera.SetAspect(CameraAspectMode::kWindowSize, width, width / value);
    } else if (name == "BOTTOM" || name == "TOP") {
        // The two edges may come in either order, since each adds its signed share: BOTTOM 480 and
        // TOP 20 give 480 - 20 = 460. The width is RIGHT minus LEFT in the same way.
        frustum.height += name == "BOTTOM" ? value : -value;
    } else if (name == "RIGHT" || name == "LEFT") {
        frustum.width += name == "RIGHT" ? value : -value;
    } else {
        return false;
    }
    return true;
}

// Runs after all parameters, because the aperture mode depends on which of the two angles were
// present. An explicit window size also replaces the one that aspect_ratio set. The mode chosen
// here later decides which properties an animated xfov or yfov drives.
void ApplyFrustum(const Frustum& frustum, KFbxCamera& camera) {
    if (frustum.width != 0.0 && frustum.height != 0.0) {
        camera.SetAspect(CameraAspectMode::kWindowSize, frustum.width, frustum.height);
    }
    const bool has_x = frustum.x_fov >= 0.0;
    const bool has_y = frustum.y_fov >= 0.0;
    if (has_x && has_y) {
        camera.SetApertureMode(CameraApertureMode::kHorizontalAndVertical);
        camera.FieldOfViewX.Set(frustum.x_fov);
        camera.FieldOfViewY.Set(frustum.y_fov);
    } else if (has_x || has_y) {
        camera.SetApertureMode(has_x ? CameraApertureMode::kHorizontal : CameraApertureMode::kVertical);
        camera.FieldOfView.Set(has_x ? frustum.x_fov : frustum.y_fov);
    }
}

void ReadProjection(Context& context, std::string_view id, XmlNode projection, KFbxCamera& camera) {
    const std::string_view type = projection.Name();
    // An unknown type only gives a warning: the camera becomes a perspective one and its
    // parameters are still read.
    if (type != "perspective" && type != "orthographic") {
        context.report.AddWarning("unknown camera type: ", type, ". Camera type will be set to Perspective.");
    }
    camera.CameraProjectionType.Set(type == "orthographic" ? CameraProjection::kOrthogonal
                                                           : CameraProjection::kPerspective);

    Frustum frustum;
    for (const XmlNode parameter : projection.Children()) {
        const std::string_view name = parameter.Name();
        if (!ReadProjectionParameter(name, DaeGetNumber(parameter), frustum, camera)) {
            context.report.AddWarningOnce(name, "Unrecognized camera parameter: ", name);
        }
        // Registered even if the parameter was not recognized, so that a channel aimed at it can
        // still be looked up by its path.
        AddParameterTarget(context, id, parameter);
    }
    ApplyFrustum(frustum, camera);
}

// Converts to inches and rounds down to 1/100000 inch: 2.07264 cm gives about 81600.001 steps,
// which is cut to 81600 and returned as 0.816.
double ToFilmInches(double centimeters) {
    return std::floor(centimeters / kCentimetersPerInch * kFilmStepsPerInch) / kFilmStepsPerInch;
}

void ReadFilmBack(Context& context, std::string_view id, XmlNode technique, KFbxCamera& camera) {
    // These two are set as soon as the profile's technique is present, even if it has no
    // parameters.
    camera.InterestPosition.Set({0.0, 0.0, -1.0});
    camera.FocusDistance.Set(kVendorFocusDistance);
    for (const XmlNode parameter : technique.Children()) {
        const std::string_view name = parameter.Name();
        const double value = DaeGetNumber(parameter);
        if (name == "vertical_aperture") {
            camera.SetFilmHeight(ToFilmInches(value));
        } else if (name == "horizontal_aperture") {
            camera.SetFilmWidth(ToFilmInches(value));
        } else if (name == "lens_squeeze") {
            camera.SetFilmSqueezeRatio(value);
        } else {
            context.report.AddWarningOnce(name, "Unrecognized ", kVendorProfile, " camera parameter: ", name);
        }
        AddParameterTarget(context, id, parameter);
    }
}

// Lights

constexpr std::pair<std::string_view, LightKind> kLightKinds[] = {
    {"directional", LightKind::kInfinite}, {"point", LightKind::kPoint}, {"spot", LightKind::kSpot}};

// Ambient lights drop the light object, and a null light is how the later steps recognize them. An
// unknown type warns and leaves the light as it was.
void StartLight(Context& context, std::string_view type, Owned<KFbxLight>& light) {
    if (type == "ambient") return light.reset();
    for (const auto& [name, kind] : kLightKinds) {
        if (name != type) continue;
        light.reset(&context.Create<KFbxLight>());
        light->LightType.Set(kind);
        return;
    }
    context.report.AddWarning("Unknown light type: ", type);
}

void AddAmbientColor(KFbxSceneLightSettings& settings, const KFbxColor& color) {
    KFbxDouble4 sum = settings.GetAmbientColor().ToDouble4();
    // The loop leaves the fourth component alone. Two lights with a red of 0.6 and 0.7 add up to
    // 1.3, which the bit cast keeps. The cast compiles only while both types have the same size
    // and can be copied byte by byte.
    for (int component = 0; component < 3; ++component)
        sum[component] += color[component];
    // Lights add up to more than white, which the colour's constructors would cut off.
    settings.SetAmbientColor(std::bit_cast<KFbxColor>(sum));
}

void WarnOfUnsupportedLightParameter(Context& context, std::string_view name) {
    context.report.AddWarningOnce(name, "light parameter not supported by FBX: <", name, ">");
}

// `light` is null for an ambient one.
void ReadLightParameter(Context& context, std::string_view id, XmlNode parameter, KFbxLight* light) {
    const std::string_view name = parameter.Name();
    if (name == "color" && light) {
        light->Color.Set(DaeParseVector3(parameter.Text()));
    } else if (name == "color") {
        AddAmbientColor(context.scene.GetLightSettings(), KFbxColor(DaeParseVector3(parameter.Text())));
    } else if (name == "falloff_angle") {
        // An ambient light has no cone, so its angle is dropped without a warning.
        if (light) light->ConeAngle.Set(DaeGetNumber(parameter));
    } else if (IsOneOf(name, {"constant_attenuation", "linear_attenuation", "quadratic_attenuation",
                              "falloff_exponent"})) {
        WarnOfUnsupportedLightParameter(context, name);
    } else {
        context.report.AddWarning("Unknown light parameter <", name, "> on light \"", id, "\"");
    }
    AddParameterTarget(context, id, parameter);
}

}  // namespace

bool ImportCamera(Context& context, XmlNode element) {
    const std::string_view id = element.AttributeOr("id");
    const XmlNode optics = element.Child("optics");
    if (!optics) return context.report.AddError("Camera node ", id, " has no <optics> node.");
    const XmlNode common = DaeFindTechniqueCommon(optics);
    // Unlike for lights, a missing technique is an error here, and no camera is stored.
    if (!common) return context.report.AddError("no <technique> node found for camera node ", id);

    Owned<KFbxCamera> camera(&context.Create<KFbxCamera>());
    for (const XmlNode projection : common.Children())
        ReadProjection(context, id, projection, *camera);
    if (const XmlNode technique = DaeFindTechniqueByProfile(optics, kVendorProfile)) {
        ReadFilmBack(context, id, technique, *camera);
    }
    // An id that is already taken keeps its first attribute; a later camera with the same id does
    // not replace it.
    context.attributes.try_emplace(id, std::move(camera));
    return true;
}

bool ImportLight(Context& context, XmlNode element) {
    const std::string_view id = element.AttributeOr("id");
    Owned<KFbxLight> light;
    // The type element has to start the light before its parameters are read, since they are
    // written straight to it.
    for (const XmlNode type : DaeFindTechniqueCommon(element).Children()) {
        StartLight(context, type.Name(), light);
        for (const XmlNode parameter : type.Children())
            ReadLightParameter(context, id, parameter, light.get());
    }
    for (const XmlNode parameter : DaeFindTechniqueByProfile(element, kVendorProfile).Children()) {
        if (parameter.Name() != "intensity") {
            WarnOfUnsupportedLightParameter(context, parameter.Name());
        } else if (light) {
            // The file gives a fraction, so 0.8 becomes 80. An ambient light has no object to hold
            // it and skips this.
            light->Intensity.Set(DaeGetNumber(parameter) * kFullIntensity);
        }
        AddParameterTarget(context, id, parameter);
    }
    // An ambient light is stored as a null under its id, so the id is still known to the context.
    context.attributes.try_emplace(id, std::move(light));
    return true;
}

void CopyCameraProperties(KFbxCamera& destination, const KFbxCamera& source) {
    destination.Copy(source);
    // The three angles are copied by value after Copy, so these values are the ones that stand.
    // The list holds member pointers of one type, and a property of another type would need a line
    // of its own.
    for (const auto lens : {&KFbxCamera::FieldOfView, &KFbxCamera::FieldOfViewX, &KFbxCamera::FieldOfViewY})
        (destination.*lens).CopyValue(source.*lens);
}

}  // namespace zntkit::collada
