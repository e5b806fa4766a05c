/*
 * Clones user interface objects. The two definitions rely on PlainCopyOf, while the camera
 * manipulator brings its own Copy because it holds state outside its properties.
 */
#include "toolkit/geometry/preview/ui_objects.h"

#include "toolkit/object/plain_copy.h"

namespace zntkit {

KFbxObject* KFbxUIDefinition::Clone(KFbxObject* container, CloneType type) const {
    return CloneObject(*this, container, type, PlainCopyOf(*this, type));
}

KFbxObject* KFbxUIWidgetDefinition::Clone(KFbxObject* container, CloneType type) const {
    return CloneObject(*this, container, type, PlainCopyOf(*this, type));
}

KFbxObject* KFbxCameraManipulator::Clone(KFbxObject* container, CloneType type) const {
    return CloneObject(*this, container, type, [&](KFbxCameraManipulator& clone) {
        if (type == CloneType::kCopy) clone.Copy(*this);
    });
}

KFbxCameraManipulator& KFbxCameraManipulator::Copy(const KFbxCameraManipulator& other) {
    if (&other == this) return *this;
    CopyBase(other);
    CopyPropertiesFrom(other);
    // The state is a plain member and not a property, so it needs its own assignment.
    state = other.state;
    return *this;
}

}  // namespace zntkit
