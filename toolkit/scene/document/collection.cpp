/*
 * Sets selection on the members one by one and clones the collection object itself.
 */
#include "toolkit/scene/document/collection.h"

namespace zntkit {

void KFbxCollection::SetSelected(KFbxObject* object, bool selected) {
    if (object) object->SetSelected(selected);
}

void KFbxCollection::SetSelectedAll(bool selected) {
    for (KFbxObject* member : Sources()) {
        SetSelected(member, selected);
    }
}

KFbxObject* KFbxCollection::Clone(KFbxObject* container, CloneType type) const {
    return CloneObject(*this, container, type, [&](KFbxCollection& clone) {
        // Other clone types get nothing from CopyBase, only what CloneObject does for them.
        if (type == CloneType::kCopy) clone.CopyBase(*this);
    });
}

}  // namespace zntkit
