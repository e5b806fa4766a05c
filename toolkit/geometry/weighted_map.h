#pragma once

#include "toolkit/core/error.h"
#include "toolkit/object/object.h"

namespace zntkit {

// Says how the control points of one geometry contribute to those of another. It is a source of its geometry,
// and is destroyed with it.
class KFbxGeometryWeightedMap : public KFbxObject {
    ZNT_OBJECT(KFbxGeometryWeightedMap)

    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;

    KError& GetError() { return error_; }

private:
    KError error_{kPlainErrorMessages};
};

}  // namespace zntkit
