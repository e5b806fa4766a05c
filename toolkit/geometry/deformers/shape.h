#pragma once

#include "toolkit/geometry/geometry_base.h"

namespace zntkit {

// A morph target: the control points and normals that a geometry blends towards.
class KFbxShape : public KFbxGeometryBase {
    ZNT_OBJECT(KFbxShape)

    AttributeType GetAttributeType() const override { return AttributeType::kShape; }
    // An instance starts without points and layers.
    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;
};

}  // namespace zntkit
