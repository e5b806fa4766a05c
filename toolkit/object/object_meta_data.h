#pragma once

#include "toolkit/object/object.h"

namespace zntkit {

// A plain object whose properties are the user's metadata.
class KFbxObjectMetaData : public KFbxObject {
    ZNT_OBJECT(KFbxObjectMetaData)

    KFbxObject* Clone(KFbxObject* container, CloneType type) const override;
    KString GetTypeName() const override { return "ObjectMetaData"; }
};

}  // namespace zntkit
