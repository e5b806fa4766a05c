/*
 * Pairs an animatable camera number with a plain list of names, which is no property, so cloning
 * has to hand it over itself.
 */
#include "toolkit/scene/attributes/camera_switcher.h"

#include "toolkit/object/property/property_setup.h"

namespace zntkit {

bool KFbxCameraSwitcher::ConstructProperties(bool force) {
    KFbxNodeAttribute::ConstructProperties(force);
    const PropertySetup setup(*this, force);
    // The default 1 means the first camera, whose name is GetCameraName(0).
    setup.Declare(CameraIndex, "Camera Index", DataType::kInteger, 1, PropertyFlag::kAnimatableChannel);
    return true;
}

const char* KFbxCameraSwitcher::GetCameraName(int index) const {
    return index >= 0 && index < GetCameraNameCount() ? camera_names_[index].CStr() : "";
}

KFbxObject* KFbxCameraSwitcher::Clone(KFbxObject* /*container*/, CloneType type) const {
    return CloneObject(*this, nullptr, type,
                       [this](KFbxCameraSwitcher& clone) { clone.camera_names_ = camera_names_; });
}

}  // namespace zntkit
