/*
 * Fills an S3DCamera from a camera node at a given time. ConvertCamera makes the selected node the
 * default camera, resolves that name to a node, writes the values for the time into the camera's
 * properties and then reads the record from those properties. The order matters, because the view,
 * the aspect and the field of view all depend on what AnimateCameraNode has just written. A
 * conversion therefore changes the scene: its default camera as well as the properties of the
 * camera used.
 */
#include "loader/conversion/cameras.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "loader/conversion/floats.h"
#include "loader/conversion/node_matrices.h"
#include "loader/records/frame.h"
#include "toolkit/animation/curve.h"
#include "toolkit/scene/attributes/camera.h"
#include "toolkit/scene/attributes/camera_switcher.h"
#include "toolkit/scene/document/camera_settings.h"
#include "toolkit/scene/document/scene.h"
#include "toolkit/scene/node/node.h"

namespace zntkit::loader {
namespace {

// Hosts have always received roll computed with this rounded value; exact pi would move their cameras.
constexpr double kRollPi = 3.1416;

constexpr double kAutomaticNearPlane = 1.0;
constexpr double kAutomaticFarPlane = 1000.0;

KFbxNode* FindSwitchedCamera(KFbxScene& scene, KTime time, CameraNodes nodes) {
    const KFbxCameraSwitcher* switcher = scene.GetCameraSettings().GetCameraSwitcher();
    if (!switcher) return nullptr;
    KFCurve* curve = switcher->CameraIndex.GetKFCurve(nullptr, scene.GetRootNode()->GetCurrentTakeNodeName());
    // The curve counts cameras from 1, so a value of 1 picks nodes[0]; without a curve the first
    // node is taken. A value of 0, or of 4 among three nodes, is out of range and gives null.
    // Widening before the subtraction keeps the smallest int from overflowing.
    const std::int64_t index = curve ? std::int64_t{SaturatingCast<int>(curve->Evaluate(time))} - 1 : 0;
    return IsValidIndex(index, nodes.size()) ? nodes[index] : nullptr;
}

void AnimateBothFieldsOfView(KFbxCamera& camera, KTime time) {
    KFCurve* x_curve = camera.FieldOfViewX.GetKFCurveInCurrentTake();
    KFCurve* y_curve = camera.FieldOfViewY.GetKFCurveInCurrentTake();
    // The two angles change only together; with one curve missing, both properties and the squeeze
    // ratio stay as they are.
    if (!x_curve || !y_curve) return;
    const double x = x_curve->Evaluate(time);
    const double y = y_curve->Evaluate(time);
    camera.FieldOfViewX.Set(x);
    camera.FieldOfViewY.Set(y);
    // This ratio makes the aspect that ConvertCamera computes come out as x / y: angles of 40 and
    // 30 give 1.333. With a y of zero the earlier ratio stays.
    if (y != 0.0) camera.SetFilmSqueezeRatio(x * camera.GetFilmHeight() / (y * camera.GetFilmWidth()));
}

// The up vector here need not be square to the line of sight; GetRolledUp makes it so.
struct View {
    KFbxVector4 eye;
    KFbxVector4 target;
    KFbxVector4 up;
};

View GetView(KFbxNode& node, const KFbxCamera& camera, KTime time) {
    // This is the node's global position at the time only because AnimateCameraNode has stored it
    // in the property beforehand.
    const KFbxVector4 eye{camera.Position.Get()};
    if (KFbxNode* target = node.GetTarget()) {
        return {eye, ComputeNodeGlobalMatrix(*target, time).GetT(), KFbxVector4{camera.UpVector.Get()}};
    }
    // A free camera looks along its node's X axis, as far as its interest is away.
    const KFbxAffineMatrix global = ComputeNodeGlobalMatrix(node, time);
    // Only the rotation is kept, so the node's scaling and translation can't distort the axes. An
    // unrotated node at (0, 0, 10) with its interest at the origin is 10 away from it, and so gets
    // the target (10, 0, 10) and the up vector (0, 1, 0).
    const KFbxAffineMatrix rotation{kZeroVector, global.GetR(), kUnitScaling};
    const double distance = (KFbxVector4{camera.InterestPosition.Get()} - global.GetT()).Length();
    return {eye, rotation.MultT({1.0, 0.0, 0.0}) * distance + eye, rotation.MultT({0.0, 1.0, 0.0})};
}

// Square to the line of sight, and turned about it.
KFbxVector4 GetRolledUp(const View& view, double roll_degrees) {
    const KFbxVector4 direction = KFbxVector4NormalizedXYZ(view.target - view.eye);
    const KFbxVector4 right = KFbxVector4NormalizedXYZ(direction.CrossProduct(view.up));
    const KFbxVector4 up = KFbxVector4NormalizedXYZ(right.CrossProduct(direction));
    const double roll = kRollPi * roll_degrees / 180.0;
    // A roll of 0 leaves the up vector alone, and one of 90 degrees lays it along the right
    // vector, but for the small error of the rounded constant.
    return up * std::cos(roll) + right * std::sin(roll);
}

double GetVerticalFieldOfView(const KFbxCamera& camera, double aspect) {
    switch (camera.GetApertureMode()) {
        case CameraApertureMode::kHorizontalAndVertical: return camera.FieldOfViewY.Get();
        case CameraApertureMode::kHorizontal:
            // The record takes a vertical angle, so a horizontal one is converted with the same
            // aspect that the record stores. The focal length case goes through a horizontal angle
            // as well.
            return HorizontalToVerticalFieldOfView(camera.FieldOfView.Get(), aspect);
        case CameraApertureMode::kVertical: return camera.FieldOfView.Get();
        case CameraApertureMode::kFocalLength:
            return HorizontalToVerticalFieldOfView(camera.ComputeFieldOfView(camera.FocalLength.Get()),
                                                   aspect);
    }
    return 0.0;
}

}  // namespace

void SelectCameraNode(KFbxScene& scene, const KFbxNode& node) {
    scene.GetCameraSettings().SetDefaultCamera(node.GetName());
}

KFbxNode& ResolveDefaultCamera(KFbxScene& scene, KTime time, CameraNodes nodes, KFbxNode& selected) {
    const std::string_view name = scene.GetCameraSettings().GetDefaultCamera();
    // The scene keeps its earlier choice when it doesn't know the node.
    if (name != selected.GetName()) return selected;
    // This is reached only when the default name equals the selected node's, so the switcher is
    // followed only if the selected node itself bears its name.
    if (name == kCameraSwitcherName) {
        KFbxNode* switched = FindSwitchedCamera(scene, time, nodes);
        return switched ? *switched : selected;
    }
    const auto named =
        std::find_if(nodes.begin(), nodes.end(), [&](KFbxNode* node) { return name == node->GetName(); });
    return named != nodes.end() ? **named : selected;
}

void AnimateCameraNode(KFbxNode& node, KTime time) {
    KFbxCamera& camera = *node.GetCamera();
    const auto curve_of = [take = node.GetCurrentTakeNodeName()](const KFbxPropertyHandle& property) {
        return property.GetKFCurve(nullptr, take);
    };

    // The global matrix includes the movement of the parent nodes, which the camera's own property
    // doesn't follow. The values below change only where the take has a curve for them.
    camera.Position.Set(ComputeNodeGlobalMatrix(node, time).GetT().ToDouble3());
    if (KFCurve* roll = curve_of(camera.Roll)) camera.Roll.Set(roll->Evaluate(time));

    switch (camera.GetApertureMode()) {
        case CameraApertureMode::kHorizontalAndVertical: AnimateBothFieldsOfView(camera, time); break;
        case CameraApertureMode::kHorizontal:
        case CameraApertureMode::kVertical:
            if (KFCurve* curve = curve_of(camera.FieldOfView)) camera.FieldOfView.Set(curve->Evaluate(time));
            break;
        case CameraApertureMode::kFocalLength:
            if (KFCurve* curve = curve_of(camera.FocalLength)) {
                // A focal length of zero describes no lens, so the earlier value is kept.
                if (const double length = curve->Evaluate(time); length != 0.0)
                    camera.FocalLength.Set(length);
            }
            break;
    }
}

void ConvertCamera(KFbxScene& scene, KTime time, CameraNodes nodes, KFbxNode& selected, S3DCamera& record) {
    SelectCameraNode(scene, selected);
    KFbxNode& node = ResolveDefaultCamera(scene, time, nodes, selected);
    AnimateCameraNode(node, time);

    const KFbxCamera& camera = *node.GetCamera();
    if (camera.CameraProjectionType.Get() != CameraProjection::kPerspective) {
        // For such a camera nothing but this flag is written; the record's other fields stay as
        // the caller passed them.
        record.projectionFlag = S3DProjection::kOther;
        return;
    }

    const View view = GetView(node, camera, time);
    // Read after the animation step, which may have changed the squeeze ratio. A film of 36 by 24
    // with a ratio of 1 gives 1.5.
    const double aspect = camera.GetFilmWidth() * camera.GetFilmSqueezeRatio() / camera.GetFilmHeight();
    const bool automatic_planes = camera.AutoComputeClipPanes.Get();
    SetText(record.name, node.GetName());
    record.projectionFlag = S3DProjection::kPerspective;
    record.fieldOfView = static_cast<float>(GetVerticalFieldOfView(camera, aspect));
    record.aspect = static_cast<float>(aspect);
    record.nearPlane = static_cast<float>(automatic_planes ? kAutomaticNearPlane : camera.GetNearPlane());
    record.farPlane = static_cast<float>(automatic_planes ? kAutomaticFarPlane : camera.GetFarPlane());
    StoreFloats(record.eye, view.eye);
    StoreFloats(record.target, view.target);
    StoreFloats(record.up, GetRolledUp(view, camera.Roll.Get()));
}

double HorizontalToVerticalFieldOfView(double field_of_view, double aspect) {
    constexpr double kHalfAngleRadians = std::numbers::pi / 360.0;
    // The constant turns a full angle in degrees into half of it in radians, and dividing by it
    // turns that back. The aspect applies to the tangents, not the angles: 90 degrees at an aspect
    // of 2 gives atan(0.5) doubled, about 53.13 and not 45.
    return std::atan(std::tan(field_of_view * kHalfAngleRadians) / aspect) / kHalfAngleRadians;
}

}  // namespace zntkit::loader
