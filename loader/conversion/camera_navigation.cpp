/*
 * Zooms, orbits and pans a camera by writing its properties. The producer-camera functions look up
 * the scene's default camera and hand it to the general functions, doing nothing when it is not a
 * producer camera. Orbit and pan start from the position and roll that the caller passes, not from
 * the camera's current ones, so repeated calls during a drag don't add up. Zoom does add up: a
 * perspective camera changes its lens, while all other projections share one factor for the whole
 * process.
 */
#include "loader/conversion/camera_navigation.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>

#include "toolkit/scene/attributes/camera.h"
#include "toolkit/scene/document/camera_settings.h"
#include "toolkit/scene/document/scene.h"

namespace zntkit::loader {
namespace {

constexpr double kZoomStepsPerUnit = 400.0;
constexpr double kSmallestFilmWidthRoot = 0.25;
constexpr double kLargestFilmWidth = 179.0;
constexpr double kOrthographicZoomIn = 1.25;
constexpr double kOrthographicZoomOut = 0.8;
constexpr double kHalfTurn = 180.0;

std::atomic<double> orthographic_zoom{1.0};

// Zooming is a change of film size, kept as the lens that would give the same view on the real film.
void ZoomLens(KFbxCamera& camera, double amount) {
    const double width = camera.GetFilmWidth();
    const double height = camera.GetFilmHeight();
    // The step is taken on the square root of the width: width 1.0 with amount 40 gives a root of
    // 1.1 and a width of 1.21. The lower bound also keeps the root positive, as squaring a
    // negative sum would make the film grow again.
    const double root = std::max(std::sqrt(width) + amount / kZoomStepsPerUnit, kSmallestFilmWidthRoot);
    const double zoomed_width = std::min(root * root, kLargestFilmWidth);

    // The focal length has to be taken before the film size changes below. In the other modes it
    // is derived from the field of view, which depends on the real film.
    const bool by_focal_length = camera.GetApertureMode() == CameraApertureMode::kFocalLength;
    const double focal_length =
        by_focal_length ? camera.FocalLength.Get() : camera.ComputeFocalLength(camera.FieldOfView.Get());
    // The film is resized only while the field of view is computed, and put back straight after,
    // so the caller never sees another film size.
    camera.FilmWidth.Set(zoomed_width);
    camera.FilmHeight.Set(height * zoomed_width / width);
    const double field_of_view = camera.ComputeFieldOfView(focal_length);
    camera.FilmWidth.Set(width);
    camera.FilmHeight.Set(height);

    // Both properties are written, so that a later reader finds the same lens whether it goes by
    // angle or by focal length.
    camera.FieldOfView.Set(field_of_view);
    camera.FocalLength.Set(camera.ComputeFocalLength(field_of_view));
}

// About a unit axis.
KFbxVector4 Turned(const KFbxVector4& vector, const KFbxVector4& axis, double degrees) {
    // Rodrigues' formula: the part along the axis stays and the rest turns about it. Turning (1,
    // 0, 0) by 90 degrees about (0, 1, 0) gives (0, 0, -1).
    const double angle = degrees * std::numbers::pi / kHalfTurn;
    return vector * std::cos(angle) + axis.CrossProduct(vector) * std::sin(angle) +
           axis * (axis.DotProduct(vector) * (1.0 - std::cos(angle)));
}

KFbxVector4 GetUp(const KFbxCamera& camera) {
    return KFbxVector4NormalizedXYZ(KFbxVector4{camera.UpVector.Get()});
}

}  // namespace

KFbxCamera* GetProducerCamera(KFbxScene& scene) {
    const KFbxSceneCameraSettings& settings = scene.GetCameraSettings();
    const std::optional<ProducerCamera> which = FindProducerCamera(settings.GetDefaultCamera());
    return which ? settings.GetProducerCamera(*which) : nullptr;
}

bool IsProducerCamera(KFbxScene& scene, const KFbxCamera* camera) {
    // Testing the camera here keeps a null one from matching a slot that holds none. The loop
    // relies on kLeft being the last slot.
    for (int slot = 0; camera && slot <= static_cast<int>(ProducerCamera::kLeft); ++slot) {
        if (scene.GetCameraSettings().GetProducerCamera(static_cast<ProducerCamera>(slot)) == camera)
            return true;
    }
    return false;
}

void ZoomProducerCameraIn(KFbxScene& scene, double amount) {
    if (KFbxCamera* camera = GetProducerCamera(scene)) ZoomCamera(*camera, amount);
}

void ZoomProducerCameraOut(KFbxScene& scene, double amount) {
    ZoomProducerCameraIn(scene, -amount);
}

void OrbitProducerCamera(KFbxScene& scene, const KFbxVector4& position, double roll, double horizontal,
                         double vertical) {
    KFbxCamera* camera = GetProducerCamera(scene);
    if (camera && camera == scene.GetCameraSettings().GetCameraProducerPerspective()) {
        OrbitCamera(*camera, position, roll, horizontal, vertical);
    }
}

void PanProducerCamera(KFbxScene& scene, const KFbxVector4& position, const KFbxVector4& interest,
                       double roll, double horizontal, double vertical) {
    if (KFbxCamera* camera = GetProducerCamera(scene))
        PanCamera(*camera, position, interest, roll, horizontal, vertical);
}

void ZoomCamera(KFbxCamera& camera, double amount) {
    if (camera.CameraProjectionType.Get() == CameraProjection::kPerspective) {
        ZoomLens(camera, amount);
    } else {
        // Only the sign of the amount counts, and 1.25 * 0.8 is 1, so a step in and a step out
        // cancel. A zero amount passed to ZoomProducerCameraOut arrives as -0.0, which signbit
        // takes as a step out.
        orthographic_zoom =
            orthographic_zoom * (std::signbit(amount) ? kOrthographicZoomOut : kOrthographicZoomIn);
    }
}

void OrbitCamera(KFbxCamera& camera, const KFbxVector4& position, double roll, double horizontal,
                 double vertical) {
    if (camera.LockMode.Get() || (horizontal == 0.0 && vertical == 0.0)) return;
    const KFbxVector4 interest{camera.InterestPosition.Get()};
    const KFbxVector4 up = GetUp(camera);
    // The horizontal turn comes first because the side axis of the vertical one is derived from
    // its result. Both are pure rotations, so the distance to the interest stays the same.
    const KFbxVector4 around = Turned(position - interest, up, horizontal);
    const KFbxVector4 side = KFbxVector4NormalizedXYZ(around.CrossProduct(up));
    const KFbxVector4 arm = Turned(around, side, vertical);

    // Past the top the view would flip to stay upright; half a turn of roll keeps the motion smooth.
    const bool over_the_top = arm.CrossProduct(up).DotProduct(side) < 0.0;
    // An arm 60 degrees above the horizon that rises by 50 more passes the up vector, and the
    // cross product changes sign. The remainder keeps the roll within half a turn either way: 90
    // becomes 270 and is stored as -90.
    camera.Roll.Set(over_the_top ? std::remainder(roll + kHalfTurn, 2.0 * kHalfTurn) : roll);
    camera.Position.Set((interest + arm).ToDouble3());
}

void PanCamera(KFbxCamera& camera, const KFbxVector4& position, const KFbxVector4& interest, double roll,
               double horizontal, double vertical) {
    if (camera.LockMode.Get() || (horizontal == 0.0 && vertical == 0.0)) return;
    // Each standard view has an up vector of its own, which gives its axes.
    const KFbxVector4 direction = KFbxVector4NormalizedXYZ(interest - position);
    const KFbxVector4 right =
        Turned(KFbxVector4NormalizedXYZ(direction.CrossProduct(GetUp(camera))), direction, roll);
    // The second cross product is the up direction of the rolled view. Moving both points by one
    // offset keeps the line of sight and the distance.
    const KFbxVector4 offset = right * horizontal + right.CrossProduct(direction) * vertical;
    camera.Position.Set((position + offset).ToDouble3());
    camera.InterestPosition.Set((interest + offset).ToDouble3());
}

double GetOrthographicZoom() {
    return orthographic_zoom;
}

}  // namespace zntkit::loader
