/*
 * Clones a morph target, with its points and layers carried over only for CloneType::kCopy.
 */
#include "toolkit/geometry/deformers/shape.h"

namespace zntkit {

KFbxObject* KFbxShape::Clone(KFbxObject* container, CloneType type) const {
    return CloneObject(*this, container, type, [&](KFbxShape& clone) {
        if (type == CloneType::kCopy) clone.Copy(*this);
    });
}

}  // namespace zntkit
