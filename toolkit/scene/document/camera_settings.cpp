/*
 * Keeps the table of the seven producer views and answers name lookups, copies, teardown and
 * resets from it. A name leads through the table to a ProducerCamera value, and that value is the
 * index of a weak slot that may be empty. Cameras and the switcher are destroyed by way of their
 * nodes, with the scene's root node spared. The destructor runs that teardown and may ask the
 * scene for its root, so the scene must still be usable then.
 */
#include "toolkit/scene/document/camera_settings.h"

#include "toolkit/scene/attributes/camera.h"
#include "toolkit/scene/attributes/camera_switcher.h"
#include "toolkit/scene/document/scene.h"
#include "toolkit/scene/node/node.h"

namespace zntkit {
namespace {

// Same order as Error: kUnknownCameraName has the value 1 and belongs to the second text.
constexpr const char* kErrorMessages[] = {"Null parameter.", "Unknown camera name."};

struct ProducerView {
    ProducerCamera camera;
    const char* name;
    KFbxDouble3 position;
    KFbxDouble3 up;
};

// The first row is also the default camera of RestoreDefaultSettings. Top and bottom look along
// the Y axis, so their up vector has to be another one, here -Z.
constexpr ProducerView kProducerViews[] = {
    {ProducerCamera::kPerspective, "Producer Perspective", {0, 71.3, 287.5}, {0, 1, 0}},
    {ProducerCamera::kTop, "Producer Top", {0, 4000, 0}, {0, 0, -1}},
    {ProducerCamera::kBottom, "Producer Bottom", {0, -4000, 0}, {0, 0, -1}},
    {ProducerCamera::kFront, "Producer Front", {0, 0, 4000}, {0, 1, 0}},
    {ProducerCamera::kBack, "Producer Back", {0, 0, -4000}, {0, 1, 0}},
    {ProducerCamera::kRight, "Producer Right", {4000, 0, 0}, {0, 1, 0}},
    {ProducerCamera::kLeft, "Producer Left", {-4000, 0, 0}, {0, 1, 0}},
};

void ResetToView(KFbxCamera& camera, const ProducerView& view) {
    constexpr double kFieldOfView = 40.0;
    const bool perspective = view.camera == ProducerCamera::kPerspective;
    camera.Reset();
    camera.FieldOfView.Set(kFieldOfView);
    // Derived from the same angle as the line above, so that lens and field of view agree.
    camera.FocalLength.Set(camera.ComputeFocalLength(kFieldOfView));
    camera.CameraProjectionType.Set(perspective ? CameraProjection::kPerspective
                                                : CameraProjection::kOrthogonal);
    camera.SetNearPlane(perspective ? 10.0 : 1.0);
    camera.SetFarPlane(perspective ? 4000.0 : 30000.0);
    camera.Position.Set(view.position);
    if (!perspective && camera.GetNode()) camera.GetNode()->LclTranslation.Set(view.position);
    camera.UpVector.Set(view.up);
}

}  // namespace

std::optional<ProducerCamera> FindProducerCamera(TextView name) {
    for (const ProducerView& view : kProducerViews) {
        if (name.compare(view.name) == 0) return view.camera;
    }
    return std::nullopt;
}

KFbxSceneCameraSettings::KFbxSceneCameraSettings(KFbxScene& scene) : scene_(scene), error_(kErrorMessages) {}

KFbxSceneCameraSettings& KFbxSceneCameraSettings::operator=(const KFbxSceneCameraSettings& other) {
    if (&other == this) return *this;
    default_camera_ = other.default_camera_;
    default_viewing_mode_ = other.default_viewing_mode_;
    // scene_ is a reference and stays with this object. A slot that is empty on either side makes
    // the copy return false, and the loop goes on.
    for (const ProducerView& view : kProducerViews) {
        CopyProducerCamera(view.name, other.GetProducerCamera(view.camera));
    }
    return *this;
}

bool KFbxSceneCameraSettings::SetDefaultCamera(const char* name) {
    if (!name) {
        error_.SetLastErrorID(Error::kNullParameter);
        return false;
    }
    // Only the name counts: "Producer Top" is accepted even while its slot is empty.
    if (!FindProducerCamera(name) && std::string_view(name) != kCameraSwitcherName &&
        !scene_.FindNodeByName(name)) {
        error_.SetLastErrorID(Error::kUnknownCameraName);
        return false;
    }
    default_camera_ = name;
    return true;
}

KFbxCamera* KFbxSceneCameraSettings::GetProducerCamera(ProducerCamera which) const {
    return producer_cameras_[static_cast<std::size_t>(which)].Get();
}

bool KFbxSceneCameraSettings::CopyProducerCamera(TextView name, const KFbxCamera* camera) {
    const std::optional<ProducerCamera> which = FindProducerCamera(name);
    KFbxCamera* producer = which ? GetProducerCamera(*which) : nullptr;
    if (!producer || !camera) return false;
    producer->Copy(*camera);
    return true;
}

KFbxCameraSwitcher* KFbxSceneCameraSettings::GetCameraSwitcher() const {
    return switcher_.Get();
}

void KFbxSceneCameraSettings::SetCameraSwitcher(KFbxCameraSwitcher* switcher) {
    const KFbxCameraSwitcher* previous = switcher_.Get();
    switcher_ = switcher;
    // A new switcher on the same node would perish with that node, so the node stays. This also
    // covers setting the current switcher again.
    if (previous && !(switcher && switcher->GetNode() == previous->GetNode())) DestroyNodeOf(previous);
}

void KFbxSceneCameraSettings::DestroyNodeOf(const KFbxNodeAttribute* attribute) const {
    KFbxNode* node = attribute ? attribute->GetNode() : nullptr;
    if (node && node != scene_.GetRootNode()) node->Destroy();
}

void KFbxSceneCameraSettings::DestroyProducerCameras() {
    for (WeakObject<KFbxCamera>& slot : producer_cameras_) {
        // Empties the slot before its node is destroyed, so no slot refers to a camera that is
        // being torn down.
        DestroyNodeOf(std::exchange(slot, nullptr).Get());
    }
    SetCameraSwitcher(nullptr);
}

void KFbxSceneCameraSettings::RestoreDefaultSettings() {
    default_camera_ = kProducerViews[0].name;
    default_viewing_mode_ = 0;
    for (const ProducerView& view : kProducerViews) {
        if (KFbxCamera* camera = GetProducerCamera(view.camera)) ResetToView(*camera, view);
    }
}

}  // namespace zntkit
